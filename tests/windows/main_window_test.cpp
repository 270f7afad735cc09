// The Win32 window, created for real under Wine: its controls against the
// control table, its start, its ticks, its clicks and the errors they raise.
#include "windows/window/main_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>
#include <wrl/client.h>

#include <cstring>
#include <iterator>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

#include "accessible_text.h"
#include "resources/texts.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "window_fixtures.h"
#include "windows/support/gdi_handles.h"
#include "windows/support/message_loop.h"
#include "windows/support/scoped_com.h"
#include "windows/support/wide_text.h"
#include "windows/support/window_text.h"
#include "windows/window/error_dialog.h"
#include "windows/window/speak_button.h"

namespace orvalis::windows_app {
namespace {

using testing::AccessibleText;
using testing::ClassOf;
using testing::DialogAnswerer;
using testing::Pump;
using testing::RecordingFactory;
using testing::ScreenPixels;
using testing::SettableClock;
using testing::SpeechLog;

// A COLORREF keeps red in its lowest byte and blue in its third, so it is taken apart channel by
// channel: 0x0000D6FF becomes {255, 214, 0}. The result can then be compared with the table's
// colours and with pixels read from the screen.
Colour ColourOf(COLORREF colour) {
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

// The colour the table gives a control of its own; one without fails the test.
Colour OwnColour(ControlId id) {
    const std::optional<Colour>& colour = ControlOf(id).background;
    // Thrown rather than defaulted: GoogleTest turns the exception into a failure that names the
    // control, where a made-up colour could match by chance.
    if (!colour) throw std::logic_error(std::string(ControlOf(id).objectName) + " has no colour");
    return *colour;
}

// Each test gets its own state, clock, log and window. A test calls Open first, then drives the
// window by messages sent on its own thread, and reads the outcome from the controls, from state_
// or from log_.
class MainWindowTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so no test meets the accessibility
    // calls without COM.
    void SetUp() override { ASSERT_TRUE(com_.Started()); }
    // The window goes before the members it was given. A test that has already reset it, as the
    // closing test does, loses nothing: resetting an empty pointer does nothing.
    void TearDown() override { window_.reset(); }

    // Creates the window; `showIt` also shows it, which runs FormShow.
    void Open(bool showIt = true) {
        // The window is given factory_ as it stands at this moment, so a test that wants another
        // voice must assign factory_ before it calls Open.
        window_ = std::make_unique<MainWindow>(state_, clock_, factory_);
        if (!showIt) return;
        window_->Show(SW_SHOWNORMAL);
        // The ticks are the test's to give, not the real timer's.
        timerWasEnabled_ = KillTimer(Window(), Timer1Id) != FALSE;
        // Showing the window leaves messages waiting, the painting among them. They are handled
        // here so that the test starts from a settled window.
        Pump(Window());
    }

    HWND Window() const { return window_->Handle(); }
    HWND Child(ControlId id) const { return GetDlgItem(Window(), DialogId(id)); }

    // The clock is set first because the handler takes its time from it. The message is sent, not
    // posted, so the handler has returned before Pump deals with whatever the tick left in the
    // queue.
    void Tick(LocalDateTime at) {
        clock_.now = at;
        SendMessageW(Window(), WM_TIMER, Timer1Id, 0);
        Pump(Window());
    }

    // The two messages go straight to the control, wherever the real pointer is. Nothing is pumped
    // here: a test that expects a result from the message loop must call Pump itself, and can
    // first check what the click alone did.
    void Click(HWND control) {
        SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }

    // Where a control stands in the main window's client area.
    RECT RectOf(ControlId id) const {
        RECT rect;
        GetWindowRect(Child(id), &rect);
        // A RECT is two POINTs in a row, hence the cast and the count of 2. The null source window
        // means that the corners are in screen coordinates, as GetWindowRect gives them.
        MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    const ScopedCom com_;  // first made, last gone: after the window
    // Shared with the window: its ticks and its start write here, and the tests read the voice,
    // the last time and the face's canvas from it.
    ModuleState state_;
    SettableClock clock_;
    // Must stay declared before factory_, whose initialiser takes it. It also outlives the window,
    // which lets a test look at `released` after the window has gone.
    SpeechLog log_;
    VoiceFactory factory_ = RecordingFactory(log_);
    std::unique_ptr<MainWindow> window_;
    // What KillTimer answered in Open: true when showing the window had left its timer running. It
    // stays false after Open(false), which returns before asking.
    bool timerWasEnabled_ = false;
};

TEST_F(MainWindowTest, IsAFixedSizeWindowCentredOnTheDesktop) {
    Open();
    const LONG style = GetWindowLongW(Window(), GWL_STYLE);
    EXPECT_EQ(style & WS_THICKFRAME, 0);
    EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
    EXPECT_NE(style & WS_MINIMIZEBOX, 0);
    EXPECT_NE(style & WS_SYSMENU, 0);
    EXPECT_EQ(WindowText(Window()), L"Horloge parlante");

    RECT client;
    // A client rectangle starts at 0, 0, so its right and bottom are the width and the height.
    GetClientRect(Window(), &client);
    EXPECT_EQ(client.right, 340);
    EXPECT_EQ(client.bottom, 419);

    RECT frame;
    GetWindowRect(Window(), &frame);
    // Left plus right is twice the middle, so it is compared with the whole screen width and
    // nothing is halved. On a screen 1024 wide, a window 346 wide stands from 339 to 685, sum
    // 1024. One 345 wide stands from 339 to 684, sum 1023: the odd pixel is the 1 allowed.
    EXPECT_LE(std::abs(frame.left + frame.right - GetSystemMetrics(SM_CXSCREEN)), 1);
    EXPECT_LE(std::abs(frame.top + frame.bottom - GetSystemMetrics(SM_CYSCREEN)), 1);
}

// What one control must be as a native window. The style is given as two masks, so that bits in
// neither of them are left unchecked.
struct ControlCase {
    const char* name;
    ControlId id;
    const wchar_t* windowClass;
    std::string text;
    LONG styleSet;    // bits that must be set
    LONG styleClear;  // bits that must not be
    bool clientEdge;
};

// GoogleTest finds this overload through the namespace of ControlCase and uses it to name the case
// in a failure. Without it, the message would show the struct's raw bytes.
void PrintTo(const ControlCase& control, std::ostream* out) {
    *out << control.name;
}

// The fields that show the time cannot be typed in, yet they keep their tab stop, so the keyboard
// can reach them.
const LONG ReadOnlyEdit = ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP;

class NativeControlTest : public MainWindowTest,
                          public ::testing::WithParamInterface<ControlCase> {};

TEST_P(NativeControlTest, IsTheNativeControlWithItsSettings) {
    Open();
    const ControlCase& expected = GetParam();
    const HWND control = Child(expected.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(ClassOf(control), expected.windowClass);
    EXPECT_EQ(WindowText(control), Widen(expected.text));
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    // Comparing with the mask itself demands all of its bits. A mere test against zero would
    // accept a read-only edit that had lost its tab stop.
    EXPECT_EQ(style & expected.styleSet, expected.styleSet);
    EXPECT_EQ(style & expected.styleClear, 0);
    EXPECT_NE(style & WS_VISIBLE, 0);
    EXPECT_EQ((GetWindowLongW(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0, expected.clientEdge);
}

// The first member of a case becomes the end of its test's name, so it must be unique in the list
// and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    EveryControl, NativeControlTest,
    ::testing::Values(
        ControlCase{"GroupBox1", ControlId::GroupBox1, L"Button", "", BS_GROUPBOX, WS_TABSTOP,
                    false},
        ControlCase{"Panel1", ControlId::Panel1, L"Static", "", SS_OWNERDRAW, WS_TABSTOP, false},
        ControlCase{"Img1", ControlId::Img1, L"Static", texts::FaceName, SS_OWNERDRAW, WS_TABSTOP,
                    false},
        ControlCase{"EdDate", ControlId::EdDate, L"Edit", "", ReadOnlyEdit, 0, true},
        ControlCase{"EdHeure", ControlId::EdHeure, L"Edit", "", ReadOnlyEdit, 0, true},
        ControlCase{"Label1", ControlId::Label1, L"Static", "h", SS_LEFT, WS_TABSTOP, false},
        ControlCase{"EdMinutes", ControlId::EdMinutes, L"Edit", "", ReadOnlyEdit, 0, true},
        ControlCase{"Label2", ControlId::Label2, L"Static", "mn", SS_LEFT, WS_TABSTOP, false},
        ControlCase{"EdSecondes", ControlId::EdSecondes, L"Edit", "", ReadOnlyEdit, 0, true},
        ControlCase{"Label3", ControlId::Label3, L"Static", "s", SS_LEFT, WS_TABSTOP, false},
        ControlCase{"CheckBox1", ControlId::CheckBox1, L"Button", "Heures parlent",
                    BS_AUTOCHECKBOX | WS_TABSTOP, 0, false},
        ControlCase{"CheckBox2", ControlId::CheckBox2, L"Button", "Minutes parlent",
                    BS_AUTOCHECKBOX | WS_TABSTOP, 0, false},
        ControlCase{"EdVox", ControlId::EdVox, L"Edit", "Un lapin blanc dans le champs",
                    ES_AUTOHSCROLL | WS_TABSTOP, ES_READONLY, true},
        ControlCase{"SpeedButton2", ControlId::SpeedButton2, SpeakButtonClass,
                    texts::SpeakButtonName, 0, WS_TABSTOP, false},
        ControlCase{"Label4", ControlId::Label4, L"Static", "Texte libre", SS_LEFT, WS_TABSTOP,
                    false}),
    [](const ::testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, MeasuresLabelsAndCheckBoxesWithTheWindowsFont) {
    Open();
    // The font is asked of a label rather than built here, so the expected sizes come from the
    // font the controls were really given.
    const HFONT font =
        reinterpret_cast<HFONT>(SendMessageW(Child(ControlId::Label1), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    const WindowDc windowDc(Window());
    const HDC dc = windowDc.Get();
    // A device context starts with the system's font. Without this selection, both the extents and
    // the metrics below would be those of another font.
    const SelectedObject selected(dc, font);
    // The size in pixels of `text` on one line, without its terminating null, in the font selected
    // above.
    const auto extent = [&](const wchar_t* text) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
        return Size{size.cx, size.cy};
    };
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const NaturalSizes& sizes = window_->MeasuredSizes();
    EXPECT_EQ(sizes[ControlId::Label1], extent(L"h"));
    EXPECT_EQ(sizes[ControlId::Label2], extent(L"mn"));
    EXPECT_EQ(sizes[ControlId::Label3], extent(L"s"));
    EXPECT_EQ(sizes[ControlId::Label4], extent(L"Texte libre"));
    // An edit's width is fixed, and its height follows the font with 8 pixels added: a font 13
    // high must give an edit 21 high.
    EXPECT_EQ(sizes[ControlId::EdDate], (Size{70, metrics.tmHeight + 8}));
    EXPECT_EQ(sizes[ControlId::EdVox], (Size{172, metrics.tmHeight + 8}));
    // A check box is wider than its text, by its box and the gap after it.
    EXPECT_GT(sizes[ControlId::CheckBox1].width, extent(L"Heures parlent").width + 10);
    // Both boxes carry the same square and gap, so the longer caption, \"Minutes parlent\", must
    // give the wider control.
    EXPECT_GT(sizes[ControlId::CheckBox2].width, sizes[ControlId::CheckBox1].width);
    EXPECT_GE(sizes[ControlId::CheckBox1].height, metrics.tmHeight);
    EXPECT_EQ(sizes[ControlId::SpeedButton2], SpeakButtonSize);
}

TEST_F(MainWindowTest, PlacesEveryControlByThePlacementRules) {
    Open();
    // The expected places come from the same rules and the same measured sizes that the window
    // has. The test therefore checks that the window obeys the rules, not that the rules
    // themselves are good.
    const ControlRects rects = PlaceControls(window_->MeasuredSizes());
    const Rect& groupBox = rects[ControlId::GroupBox1];
    const Rect& panel = rects[ControlId::Panel1];
    // The rules place a control relative to its parent, while RectOf answers relative to the main
    // window. These two offsets lead from one to the other for what stands directly in the group
    // box.
    const int left = groupBox.left + GroupBoxClient.left;
    const int top = groupBox.top + GroupBoxClient.top;
    for (const Control& c : Controls) {
        const Rect& rect = rects[c.id];
        Rect expected{left + rect.left, top + rect.top, rect.width, rect.height};
        if (c.id == ControlId::GroupBox1) expected = rect;
        // The face stands in the panel, one level deeper, so the panel's own offset is added too.
        // With the group box's client at 10, the panel at 8 and the face at 3, the expected left
        // is 10 + 3 + 8 = 21.
        if (c.id == ControlId::Img1) {
            expected.left += panel.left;
            expected.top += panel.top;
        }
        const RECT actual = RectOf(c.id);
        EXPECT_EQ(
            (Rect{actual.left, actual.top, actual.right - actual.left, actual.bottom - actual.top}),
            expected)
            << c.objectName;
    }
    // The face must be exactly as large as its canvas, for the tests compare the screen with the
    // canvas pixel by pixel.
    EXPECT_EQ(RectOf(ControlId::Img1).right - RectOf(ControlId::Img1).left, FaceCanvas::Width);
    EXPECT_EQ(RectOf(ControlId::Img1).bottom - RectOf(ControlId::Img1).top, FaceCanvas::Height);
}

class ControlTableTest : public MainWindowTest, public ::testing::WithParamInterface<Control> {
  protected:
    // The brush and background colour the window hands `control` to paint with.
    Colour PaintedWith(const Control& c) {
        const bool editable = c.kind == ControlKind::Edit && !c.readOnly;
        // A read-only edit asks its parent for colours with the message of a static, not with that
        // of an edit, so the kind of control alone does not settle which message to send.
        const UINT message = editable                          ? WM_CTLCOLOREDIT
                             : c.kind == ControlKind::CheckBox ? WM_CTLCOLORBTN
                                                               : WM_CTLCOLORSTATIC;
        // The handler returns the brush but leaves the text's background colour in the device
        // context it is handed. This one belongs to the test, so that the colour can be read back
        // without painting the control.
        const MemoryDc memory(nullptr);
        const HDC dc = memory.Get();
        const auto brush =
            reinterpret_cast<HBRUSH>(SendMessageW(Window(), message, reinterpret_cast<WPARAM>(dc),
                                                  reinterpret_cast<LPARAM>(Child(c.id))));
        LOGBRUSH logical{};
        EXPECT_NE(GetObjectW(brush, sizeof logical, &logical), 0);
        EXPECT_EQ(logical.lbStyle, static_cast<UINT>(BS_SOLID));
        // The brush fills the control and the background colour lies behind its letters. If they
        // differed, the text would stand in a band of another colour.
        EXPECT_EQ(ColourOf(logical.lbColor), ColourOf(GetBkColor(dc)));
        return ColourOf(logical.lbColor);
    }
};

// Runs once for each row of the control table and holds the real window against it: tab stop,
// read-only state, caption, colours and cursor.
TEST_P(ControlTableTest, IsTheControlTheTableDescribes) {
    Open();
    const Control& c = GetParam();
    const HWND control = Child(c.id);
    ASSERT_NE(control, nullptr);
    const LONG style = GetWindowLongW(control, GWL_STYLE);

    EXPECT_EQ((style & WS_TABSTOP) != 0, c.tabPosition != NoTabStop);
    if (c.kind == ControlKind::Edit) {
        EXPECT_EQ((style & ES_READONLY) != 0, c.readOnly);
    }
    // The face and the speak button are left out because their window text is a name for screen
    // readers, not a caption.
    if (c.kind != ControlKind::Image && c.kind != ControlKind::SpeedButton) {
        EXPECT_EQ(WindowText(control), Widen(c.caption));
    }
    // What has no colour of its own stands on the group box's.
    if (c.kind != ControlKind::Panel && c.kind != ControlKind::Image &&
        c.kind != ControlKind::SpeedButton) {
        // The argument of value_or is worked out even when the control has a colour of its own.
        // The group box's row must therefore keep its colour, or OwnColour throws for each control
        // that gets here.
        EXPECT_EQ(PaintedWith(c), c.background.value_or(OwnColour(ControlId::GroupBox1)));
    }

    // The cursor starts as the arrow, so a hand found below can only have been set by the message
    // that follows.
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    // wParam names the window under the pointer. The low word of lParam says that the pointer is
    // in a client area, and the high word which mouse message led here.
    const LRESULT handled = SendMessageW(Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(control),
                                         MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // A handler that sets the cursor answers TRUE, which ends the matter. FALSE leaves the choice
    // to the default handling, as must happen for the controls without a hand.
    EXPECT_EQ(handled != FALSE, c.handCursor);
    if (c.handCursor) {
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    }
}

// The cases are the table's own rows, so a control added to the table is tested without a change
// here. Its objectName ends the test's name and must be usable as one.
INSTANTIATE_TEST_SUITE_P(EveryControl, ControlTableTest, ::testing::ValuesIn(Controls),
                         [](const auto& info) { return std::string(info.param.objectName); });

TEST_F(MainWindowTest, TheScreenShowsTheColoursOfTheTable) {
    Open();
    // The field starts with its text in it, all selected. Emptying it makes sure that the pixel in
    // the middle is background, not a letter or the selection.
    SetWindowTextW(Child(ControlId::EdVox), L"");
    Pump(Window());
    // Reads one pixel of a control's client area. The pixels come row by row, so in a window 340
    // wide the pixel at x 5, y 2 is number 2 * 340 + 5 = 685.
    const auto pixelAt = [](HWND control, int x, int y) {
        RECT client;
        GetClientRect(control, &client);
        return ScreenPixels(control)[static_cast<size_t>(y) * client.right + x];
    };
    const auto middleOf = [&](ControlId id) {
        RECT client;
        GetClientRect(Child(id), &client);
        return pixelAt(Child(id), client.right / 2, client.bottom / 2);
    };
    for (const ControlId id : {ControlId::EdDate, ControlId::EdSecondes, ControlId::EdVox}) {
        EXPECT_EQ(middleOf(id), OwnColour(id)) << ControlOf(id).objectName;
    }
    // Inside the group box, right of the panel, where no control stands.
    EXPECT_EQ(pixelAt(Window(), GroupBoxRect.Right() - 6, GroupBoxRect.top + 150),
              OwnColour(ControlId::GroupBox1));
    // The panel's plain band, then its lowered bevel.
    EXPECT_EQ(pixelAt(Child(ControlId::Panel1), 1, 150), OwnColour(ControlId::Panel1));
    EXPECT_EQ(pixelAt(Child(ControlId::Panel1), 2, 150), ColourOf(GetSysColor(COLOR_BTNSHADOW)));
    // The bevel's other side, counted from the right: columns width - 1 and width - 2 are the
    // plain band, as 0 and 1 are on the left. Shadow at the left and highlight at the right make
    // the panel look sunken.
    EXPECT_EQ(pixelAt(Child(ControlId::Panel1), PanelSize.width - 3, 150),
              ColourOf(GetSysColor(COLOR_BTNHIGHLIGHT)));
}

TEST_F(MainWindowTest, TabFollowsTheTabOrderAndNeverReachesTheSpeakButton) {
    Open();
    const auto order = TabOrder();
    SetFocus(Child(order[0]));
    // One step more than there are pairs, on purpose: at i equal to order.size() the remainder is
    // 0, so Tab on the last control must return to the first. A full round in which each stop is
    // the expected one leaves no room for the speak button.
    for (size_t i = 1; i <= order.size(); ++i) {
        // Built by hand and handed to IsDialogMessage as a message loop would do. A WM_KEYDOWN
        // sent to the control itself would not move the focus.
        MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
        EXPECT_TRUE(IsDialogMessageW(Window(), &tab));
        const ControlId next = order[i % order.size()];
        EXPECT_EQ(GetFocus(), Child(next)) << "after " << ControlOf(order[i - 1]).objectName;
    }
}

TEST_F(MainWindowTest, StartsWithTheFreeTextFocusedAndSelectedAndBothBoxesChecked) {
    Open(false);
    // KillTimer fails when there is no such timer, so it serves as the question here. Once the
    // window is shown, the same call both proves that the timer runs and stops it before it can
    // tick.
    EXPECT_FALSE(KillTimer(Window(), Timer1Id)) << "the timer runs before the window is shown";
    window_->Show(SW_SHOWNORMAL);
    EXPECT_TRUE(KillTimer(Window(), Timer1Id));
    Pump(Window());

    EXPECT_EQ(GetFocus(), Child(ControlId::EdVox));
    // Deliberately not the expected values: were the message left unanswered, both checks below
    // would fail.
    DWORD start = 1, end = 0;
    SendMessageW(Child(ControlId::EdVox), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, wcslen(L"Un lapin blanc dans le champs"));
    EXPECT_EQ(IsDlgButtonChecked(Window(), DialogId(ControlId::CheckBox1)), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(Window(), DialogId(ControlId::CheckBox2)), BST_CHECKED);
    for (ControlId id :
         {ControlId::EdDate, ControlId::EdHeure, ControlId::EdMinutes, ControlId::EdSecondes})
        EXPECT_EQ(WindowText(Child(id)), L"");
    // No tick has run, so these are the starting values that the first tick will find.
    EXPECT_EQ(state_.LastHour, 2);
    EXPECT_EQ(state_.LastMinute, 5);
    EXPECT_EQ(state_.LastSecond, 30);
}

// The text of the free text's tip, as its tool holds it.
std::wstring TipText(HWND tip, HWND field) {
    // Starts all zero, so that a tool the tip does not know reads as an empty text rather than as
    // whatever was in memory.
    wchar_t text[256] = {};
    TOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    // The tip finds a tool by its window and its id together. Both must be those under which the
    // window registered it, or no text comes back.
    tool.hwnd = field;
    tool.uId = 1;
    tool.lpszText = text;
    // wParam tells the tip how many characters the buffer holds, so a longer text would be cut
    // rather than written past its end.
    SendMessageW(tip, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    return text;
}

// Replaces the clipboard's content with `text`. The first assertion leaves this function alone:
// the calling test goes on and fails later, on the field's content.
void PutOnTheClipboard(HWND owner, const std::wstring& text) {
    ASSERT_TRUE(OpenClipboard(owner));
    // Emptying also makes `owner` the clipboard's owner, and so has to come between opening it and
    // setting the data.
    EmptyClipboard();
    // The clipboard's text must end with a null, which is counted here: \"ab\" takes 3 * 2 = 6
    // bytes.
    const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
    const HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, bytes);
    std::memcpy(GlobalLock(memory), text.c_str(), bytes);
    GlobalUnlock(memory);
    // From here on the memory belongs to the system, which is why it is not freed. The clipboard
    // takes movable memory, hence the allocation above and the lock around the copy.
    EXPECT_NE(SetClipboardData(CF_UNICODETEXT, memory), nullptr);
    CloseClipboard();
}

// What is typed or pasted beyond the free text's length is not added, and a
// tip under the field says so; what fits is added whole, and nothing is said.
TEST_F(MainWindowTest, TheFreeTextAddsWhatFitsAndSaysWhenTheRestIsNotAdded) {
    constexpr std::size_t Limit = FreeTextMaxLength;
    const std::wstring half(Limit / 2, L'a');
    const std::wstring huge(100000, L'b');
    const std::wstring full(Limit, L'c');
    struct Example {
        const char* name;
        std::optional<std::wstring> before;  // none: the text at start, selected
        bool paste;                          // else typed, a character at a time
        std::wstring added;
        std::size_t kept;  // how much of what was added the field keeps
        bool told;
    };
    // The cases stand on both sides of the limit. Dropping two characters of a full text leaves
    // room for exactly \"de\", and nothing is said; one key more in a full field is refused, and
    // the tip shows.
    const Example examples[] = {
        {"a paste of 100 000 over the selected text", std::nullopt, true, huge, Limit, true},
        {"a paste after half the length", half, true, huge, Limit - half.size(), true},
        {"a paste that fits to the last character", half, true, half, half.size(), false},
        {"a key in a full field", full, false, L"d", 0, true},
        {"keys up to the last character", full.substr(2), false, L"de", 2, false},
    };
    Open();
    const HWND field = Child(ControlId::EdVox);
    const HWND tip = window_->FreeTextTipHandle();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(SendMessageW(field, EM_GETLIMITTEXT, 0, 0), FreeTextMaxLength);
    for (const Example& example : examples) {
        SCOPED_TRACE(example.name);
        // Sends the tip's own timer message, as if its time had run out, so that the tip of the
        // last example is gone before the next one begins.
        SendMessageW(Window(), WM_TIMER, FreeTextTipTimerId, 0);
        Pump(Window());
        ASSERT_FALSE(IsWindowVisible(tip));
        // Zero for the example without a text of its own: there the starting text is selected
        // whole and the paste replaces it, so nothing of it counts in the sums below.
        const std::size_t before = example.before.value_or(L"").size();
        if (example.before) {
            SetWindowTextW(field, example.before.value_or(L"").c_str());
            // An empty selection at the end puts the caret after the text, so what is added is
            // appended and replaces nothing.
            SendMessageW(field, EM_SETSEL, before, static_cast<LPARAM>(before));
        } else {
            SendMessageW(field, EM_SETSEL, 0, -1);
        }
        if (example.paste) {
            PutOnTheClipboard(Window(), example.added);
            SendMessageW(field, WM_PASTE, 0, 0);
        } else {
            for (const wchar_t character : example.added)
                SendMessageW(field, WM_CHAR, character, 1);
        }
        Pump(Window());
        const std::wstring text = WindowText(field);
        EXPECT_EQ(text.size(), before + example.kept);
        // What is kept must be the beginning of what was added, and not merely as many characters:
        // the rest is dropped from the end.
        EXPECT_EQ(text.substr(before), example.added.substr(0, example.kept));
        EXPECT_EQ(IsWindowVisible(tip) != FALSE, example.told);
        if (example.told) {
            EXPECT_EQ(TipText(tip, field), Widen(texts::FreeTextTooLong));
        }
    }
}

// Each click's text is said once the last one's end has reached the window.
TEST_F(MainWindowTest, TheSpeakButtonSpeaksTheFreeTextAndLeavesTheFocusWhereItWas) {
    Open();
    // The focus is put on a control other than the one it starts on, so that a button that took
    // it, or one that gave it back to the free text, would be noticed.
    SetFocus(Child(ControlId::CheckBox1));
    Click(Child(ControlId::SpeedButton2));
    Pump(Window());
    EXPECT_EQ(GetFocus(), Child(ControlId::CheckBox1));
    // Letters beyond ASCII show that the text crosses to the voice as UTF-8: each accented letter
    // is one character in the field and two bytes in the log.
    SetWindowTextW(Child(ControlId::EdVox), L"Caf\u00e9 cr\u00e8me \u00e0 No\u00ebl");
    Click(Child(ControlId::SpeedButton2));
    Pump(Window());
    SetWindowTextW(Child(ControlId::EdVox), L"");
    Click(Child(ControlId::SpeedButton2));
    Pump(Window());
    // The last, empty entry counts: a click with nothing in the field still hands the voice a
    // text.
    EXPECT_EQ(log_.spoken,
              (std::vector<std::string>{"Un lapin blanc dans le champs",
                                        "Caf\xC3\xA9 cr\xC3\xA8me \xC3\xA0 No\xC3\xABl", ""}));
    EXPECT_EQ(GetFocus(), Child(ControlId::CheckBox1));
}

TEST_F(MainWindowTest, ThePressedSpeakButtonSpeaksOnlyWhenReleasedOverIt) {
    Open();
    SendMessageW(Child(ControlId::SpeedButton2), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    // The release reaches the button with a point outside it, as it does when the mouse is dragged
    // off while the button holds it.
    SendMessageW(Child(ControlId::SpeedButton2), WM_LBUTTONUP, 0, MAKELPARAM(200, 5));
    EXPECT_TRUE(log_.spoken.empty());
}

TEST_F(MainWindowTest, TheSpeakButtonShowsItsGlyphWithMagentaTransparent) {
    Open();
    const std::vector<Colour> pixels = ScreenPixels(Child(ControlId::SpeedButton2));
    const Colour face = ColourOf(GetSysColor(COLOR_BTNFACE));
    // The glyph sits centred: its top-left pixel (magenta) shows the face, and
    // its yellow comes through.
    const int glyphLeft = (SpeakButtonSize.width - SpeakGlyphSize.width) / 2;
    const int glyphTop = (SpeakButtonSize.height - SpeakGlyphSize.height) / 2;
    // This pixel proves the transparency only together with the checks below: the yellow shows
    // that the glyph was drawn at all, and the absence of magenta that no part of its background
    // came through.
    EXPECT_EQ(pixels[static_cast<size_t>(glyphTop * SpeakButtonSize.width + glyphLeft)], face);
    int yellow = 0;
    for (const Colour& pixel : pixels) yellow += pixel == Colour{255, 214, 0};
    EXPECT_GT(yellow, 100);
    for (const Colour& pixel : pixels) EXPECT_NE(pixel, (Colour{255, 0, 255}));
}

// What a tick shows and says is the core's (tests/core): here, that the
// window's controls show the fields the tick wrote and the screen the face
// it painted.
TEST_F(MainWindowTest, ATickShowsItsFieldsAndTheFaceOnTheScreen) {
    Open();
    Tick({2026, 12, 31, 14, 5, 1, 0});

    EXPECT_EQ(WindowText(Child(ControlId::EdDate)), L"31/12/2026");
    EXPECT_EQ(WindowText(Child(ControlId::EdHeure)), L"14");
    EXPECT_EQ(WindowText(Child(ControlId::EdMinutes)), L"5");
    EXPECT_EQ(WindowText(Child(ControlId::EdSecondes)), L"1");

    const std::vector<Colour> screen = ScreenPixels(Child(ControlId::Img1));
    // Fatal, because the loop below indexes the vector by the canvas's size and would read past a
    // shorter one.
    ASSERT_EQ(screen.size(), static_cast<size_t>(FaceCanvas::Width * FaceCanvas::Height));
    // Differences are counted and checked once, so a wrong face gives one failure with a number
    // instead of one for each pixel.
    int different = 0;
    for (int y = 0; y < FaceCanvas::Height; ++y)
        for (int x = 0; x < FaceCanvas::Width; ++x)
            different += screen[static_cast<size_t>(y) * FaceCanvas::Width + x] !=
                         state_.FaceCanvas.Pixel(x, y);
    EXPECT_EQ(different, 0);
}

TEST_F(MainWindowTest, TicksLeakNoGdiOrUserObjects) {
    Open();
    LocalDateTime at{2026, 12, 31, 10, 0, 0, 0};
    // A second later, carrying into the minute: 10:00:59 is followed by 10:01:00. The hour never
    // moves, the minute going from 59 back to 0, so the run can be as long as wanted.
    const auto advance = [&] {
        at.second = static_cast<std::uint16_t>((at.second + 1) % 60);
        if (at.second == 0) at.minute = static_cast<std::uint16_t>((at.minute + 1) % 60);
        Tick(at);
    };
    // Lets whatever is made once and then kept come into being before the first count. These ticks
    // include a second 1 and so an announcement; the count is taken at 10:01:40.
    for (int i = 0; i < 100; ++i) advance();
    const DWORD gdiBefore = testing::GdiObjectCount();
    const DWORD userBefore = testing::UserObjectCount();
    // A counter that does not work here would say 0 both times, and the comparisons below would
    // then pass without having measured a thing.
    ASSERT_GT(gdiBefore, 0u);
    ASSERT_GT(userBefore, 0u);
    // These are 166 minutes and 40 seconds of clock time, so the minute's work is repeated as well
    // as each second's. A leak of a single object per announcement would show.
    for (int i = 0; i < 10000; ++i) advance();
    EXPECT_EQ(testing::GdiObjectCount(), gdiBefore);
    // Under Wine the count is every window of the session, and under Wine 10
    // two more sometimes appear during the run, their owner not found. The
    // ticks' leak would add one at least each minute's announcement (166
    // here), or each tick.
    constexpr DWORD WindowsNotOurs = 2;
    EXPECT_LE(testing::UserObjectCount(), userBefore + WindowsNotOurs);
}

std::wstring AccessibleName(HWND control) {
    return AccessibleText(control, &IAccessible::get_accName);
}

std::wstring AccessibleDescription(HWND control) {
    return AccessibleText(control, &IAccessible::get_accDescription);
}

// Hears descriptions as a screen reader does: told by the system that one
// changed, it asks the object the event names for its new description.
class DescriptionListener {
  public:
    // The events are narrowed to this process and this thread. Being out of context, they arrive
    // through the thread's message queue, so `heard` grows only while messages are handled; the
    // Pump within Tick sees to that.
    DescriptionListener()
        : hook_(SetWinEventHook(EVENT_OBJECT_DESCRIPTIONCHANGE, EVENT_OBJECT_DESCRIPTIONCHANGE,
                                nullptr, Heard, GetCurrentProcessId(), GetCurrentThreadId(),
                                WINEVENT_OUTOFCONTEXT)) {
        listening = this;
    }
    ~DescriptionListener() {
        // Unhooked first, so that no further event is on its way when the pointer is cleared.
        UnhookWinEvent(hook_);
        listening = nullptr;
    }
    // A copy would unhook the same hook a second time.
    DescriptionListener(const DescriptionListener&) = delete;
    DescriptionListener& operator=(const DescriptionListener&) = delete;

    std::vector<std::wstring> heard;

  private:
    static void CALLBACK Heard(HWINEVENTHOOK, DWORD, HWND window, LONG object, LONG child, DWORD,
                               DWORD) {
        Microsoft::WRL::ComPtr<IAccessible> accessible;
        VARIANT which;
        VariantInit(&which);
        // The null check comes first, so that an event without a listener asks for no object.
        if (listening == nullptr ||
            FAILED(AccessibleObjectFromEvent(window, static_cast<DWORD>(object),
                                             static_cast<DWORD>(child), accessible.GetAddressOf(),
                                             &which)))
            return;
        BSTR description = nullptr;
        // The call above also filled `which` with the child the event was about. Asking for that
        // child, and not for the object in general, gives the description that changed.
        accessible->get_accDescription(which, &description);
        listening->heard.push_back(description != nullptr ? description : L"");
        // The text belongs to the caller, who frees it once it has been copied. Freeing a null one
        // is allowed.
        SysFreeString(description);
        VariantClear(&which);
    }

    // The system's callback carries no pointer of ours, so the listener is found through this one.
    // Two alive at a time would therefore share it, and the later would hear for both.
    static inline DescriptionListener* listening = nullptr;
    HWINEVENTHOOK hook_;
};

// Whether this system's accessibility layer takes annotations at all.
bool AnnotationsAreSupported(HWND window) {
    // {B5F8350B-0548-48B1-A6EE-88BD00B4A5E7}, {608D3DF8-8128-4AA7-A428-F55E49267291}
    constexpr CLSID services{
        0xb5f8350b, 0x0548, 0x48b1, {0xa6, 0xee, 0x88, 0xbd, 0x00, 0xb4, 0xa5, 0xe7}};
    constexpr GUID name{
        0x608d3df8, 0x8128, 0x4aa7, {0xa4, 0x28, 0xf5, 0x5e, 0x49, 0x26, 0x72, 0x91}};
    Microsoft::WRL::ComPtr<IAccPropServices> annotations;
    if (FAILED(CoCreateInstance(services, nullptr, CLSCTX_INPROC_SERVER, IID_IAccPropServices,
                                reinterpret_cast<void**>(annotations.GetAddressOf()))))
        return false;
    // Support is found out by trying: a name is set on the window and its result kept, then the
    // annotation is cleared so that the trial does not stay on the control.
    const bool supported = SUCCEEDED(annotations->SetHwndPropStr(
        window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, name, L"essai"));
    MSAAPROPID properties[] = {name};
    annotations->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, properties,
                                1);
    return supported;
}

struct NameCase {
    ControlId id;
    const wchar_t* name;
};

TEST_F(MainWindowTest, ControlsWithoutATextOfTheirOwnCarryTheirNameAsWindowText) {
    Open();
    const NameCase expected[] = {
        {ControlId::Img1, L"Cadran de l'horloge"},
        {ControlId::SpeedButton2, L"Dire le texte libre"},
        {ControlId::CheckBox1, L"Heures parlent"},
        {ControlId::CheckBox2, L"Minutes parlent"},
        {ControlId::Label1, L"h"},
        {ControlId::Label4, L"Texte libre"},
    };
    for (const NameCase& control : expected)
        EXPECT_EQ(AccessibleName(Child(control.id)), control.name)
            << ControlOf(control.id).objectName;
}

TEST_F(MainWindowTest, TheEditsAreNamedThroughTheAccessibilityAnnotations) {
    Open();
    // Wine's accessibility layer stubs the annotations: there is nothing to read back.
    if (!AnnotationsAreSupported(Child(ControlId::Label1)))
        GTEST_SKIP() << "this system's accessibility layer takes no annotations";
    // An edit's window text is its content, so it cannot serve as a name as it does for the face
    // and the button. The names have to come from annotations.
    const NameCase expected[] = {
        {ControlId::EdDate, L"Date"},       {ControlId::EdHeure, L"Heure"},
        {ControlId::EdMinutes, L"Minutes"}, {ControlId::EdSecondes, L"Secondes"},
        {ControlId::EdVox, L"Texte libre"},
    };
    for (const NameCase& control : expected)
        EXPECT_EQ(AccessibleName(Child(control.id)), control.name)
            << ControlOf(control.id).objectName;
}

struct DescriptionCase {
    LocalDateTime at;
    const wchar_t* described;
    std::vector<std::wstring> heard;  // every change told so far
};

TEST_F(MainWindowTest, TheFaceDescribesTheTimeItShowsAndTellsScreenReadersOnceAMinute) {
    Open();
    // Made after Open, so that what happens while the window is created does not count, and before
    // the first tick, whose change must be heard.
    const DescriptionListener listener;
    const HWND face = Child(ControlId::Img1);
    EXPECT_EQ(AccessibleDescription(face), L"") << "no hands before the first tick";
    // The hour is written without a leading zero and the minute with two digits. Each row lists
    // all that was heard since the start, so an event too many fails as surely as one that is
    // absent.
    const DescriptionCase ticks[] = {
        {{2026, 12, 31, 14, 5, 1, 0}, L"14 h 05", {L"14 h 05"}},
        // The seconds alone change: nothing new to say.
        {{2026, 12, 31, 14, 5, 2, 0}, L"14 h 05", {L"14 h 05"}},
        {{2026, 12, 31, 14, 6, 0, 0}, L"14 h 06", {L"14 h 05", L"14 h 06"}},
        {{2026, 12, 31, 9, 0, 2, 0}, L"9 h 00", {L"14 h 05", L"14 h 06", L"9 h 00"}},
    };
    for (const DescriptionCase& tick : ticks) {
        Tick(tick.at);
        EXPECT_EQ(AccessibleDescription(face), tick.described);
        EXPECT_EQ(listener.heard, tick.heard) << "after " << Narrow(tick.described);
    }
    EXPECT_EQ(AccessibleName(face), L"Cadran de l'horloge") << "the name stays the window's text";
}

TEST_F(MainWindowTest, AFailedVoiceIsReportedAndTheWindowOpensWithoutIt) {
    factory_ = orvalis::testing::FailingFactory("Classe non enregistr\u00e9e");
    // Must exist before Open: the failure's dialog opens while the window is being made, and
    // without an answer the test would wait in it.
    DialogAnswerer answerer(ContinueButtonId);
    Open();
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].title, L"Erreur");
    EXPECT_NE(answerer.seen[0].text.find(L"Classe non enregistr\u00e9e"), std::wstring::npos);
    EXPECT_EQ(answerer.seen[0].buttons, (std::vector<std::wstring>{L"Continuer", L"Quitter"}));
    EXPECT_TRUE(state_.Voice.IsEmpty());
    EXPECT_TRUE(IsWindowVisible(Window()));
    // The failed voice must not keep the window from starting its timer.
    EXPECT_TRUE(timerWasEnabled_);

    // Each click then fails on the empty voice, shown from the loop, and the
    // clock keeps going.
    Click(Child(ControlId::SpeedButton2));
    EXPECT_EQ(answerer.seen.size(), 1u) << "a dialog opened inside the click";
    Pump(Window());
    ASSERT_EQ(answerer.seen.size(), 2u);
    EXPECT_NE(answerer.seen[1].text.find(L"Invalid variant operation"), std::wstring::npos);
    // Second 1 is when the clock announces the time. The tick thus needs the voice, fails on the
    // empty one and brings the third dialog.
    Tick({2026, 12, 31, 14, 5, 1, 0});
    EXPECT_EQ(answerer.seen.size(), 3u);
    // At second 2 there is nothing to announce: the field is updated, the voice is not touched and
    // the number of dialogs stays at three.
    Tick({2026, 12, 31, 14, 5, 2, 0});
    EXPECT_EQ(WindowText(Child(ControlId::EdSecondes)), L"2");
    EXPECT_EQ(answerer.seen.size(), 3u);
}

TEST_F(MainWindowTest, AtMostOneErrorDialogIsOpenAtATime) {
    // A factory that makes no voice and reports no error: the window opens without a dialog, so no
    // answerer is needed yet, and the failures come from the clicks.
    factory_ = [] { return std::unique_ptr<BackgroundVoice>(); };
    Open();
    int errorsWhileOpen = 0;
    DialogAnswerer answerer(ContinueButtonId, [&] {
        ++errorsWhileOpen;
        Click(Child(ControlId::SpeedButton2));  // fails again while the first dialog is up
    });
    Click(Child(ControlId::SpeedButton2));
    Pump(Window());
    // The callback runs once for each dialog. Had the click inside it opened a second one, that
    // would have been counted here too.
    EXPECT_EQ(errorsWhileOpen, 1);
    EXPECT_EQ(answerer.seen.size(), 1u);
    // Once it is closed, the next error has its own dialog again.
    Click(Child(ControlId::SpeedButton2));
    Pump(Window());
    EXPECT_EQ(answerer.seen.size(), 2u);
}

// The click waits for the announcement, which fails: the free text is still
// said, the failure is shown once, from the loop, and the clock ticks behind
// the dialog, each tick showing its second.
TEST_F(MainWindowTest, AClickDuringAnAnnouncementThatFailsIsSaidAndTheDialogLetsTheClockTick) {
    // Set before the window opens: the voice then leaves what it is given unfinished until the
    // test calls End, which keeps the announcement going for as long as the click needs.
    log_.hold = true;
    Open();
    Tick({2026, 12, 31, 14, 5, 1, 0});
    ASSERT_EQ(log_.spoken, std::vector<std::string>{"quatorze heure"});
    Click(Child(ControlId::SpeedButton2));
    Pump(Window());
    EXPECT_EQ(log_.spoken.size(), 1u) << "the click did not wait for the announcement";

    std::vector<std::wstring> secondsShown;
    std::vector<std::string> saidBeforeTheDialog;
    DialogAnswerer answerer(ContinueButtonId, [&] {
        // Copied while the dialog is open, since only the log as it is at that moment can show
        // that the free text did not wait for the dialog to be answered.
        saidBeforeTheDialog = log_.spoken;
        for (std::uint16_t second = 2; second <= 5; ++second) {
            clock_.now = {2026, 12, 31, 14, 5, second, 0};
            // Sent directly, so the field already shows the tick's second when it is read on the
            // next line, still inside the dialog.
            SendMessageW(Window(), WM_TIMER, Timer1Id, 0);
            secondsShown.push_back(WindowText(Child(ControlId::EdSecondes)));
        }
    });
    // Ends the held announcement as a failure. The later End without an argument finishes the free
    // text, after which no further text and no further dialog may appear.
    log_.End(true);
    Pump(Window());

    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_NE(answerer.seen[0].text.find(Widen(orvalis::testing::TestEngineMessage)),
              std::wstring::npos);
    EXPECT_EQ(saidBeforeTheDialog,
              (std::vector<std::string>{"quatorze heure", "Un lapin blanc dans le champs"}))
        << "the minute is left out and the free text handed over before the dialog";
    EXPECT_EQ(secondsShown, (std::vector<std::wstring>{L"2", L"3", L"4", L"5"}));
    log_.End();
    Pump(Window());
    EXPECT_EQ(log_.spoken.size(), 2u);
    EXPECT_EQ(answerer.seen.size(), 1u);
}

// Makes every control but the speak button, as a system out of window handles would.
HWND AllButTheSpeakButton(DWORD extendedStyle, const wchar_t* windowClass, const wchar_t* text,
                          DWORD style, HWND parent, int id) {
    if (id == DialogId(ControlId::SpeedButton2)) {
        // Leaves the error that a failed window creation would leave. The window has to pick it up
        // for the exception, where the test looks for this same code.
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    return MakeChildWindow(extendedStyle, windowClass, text, style, parent, id);
}

TEST_F(MainWindowTest, AControlThatCannotBeMadeFailsTheWindowAndReachesTheCaller) {
    bool voiceMade = false;
    // Stands in for the usual factory to record whether it was called at all.
    factory_ = [&]() -> std::unique_ptr<BackgroundVoice> {
        voiceMade = true;
        return std::make_unique<orvalis::testing::RecordingVoice>(log_);
    };
    DialogAnswerer answerer(ContinueButtonId);
    try {
        MainWindow window(state_, clock_, factory_, AllButTheSpeakButton);
        ADD_FAILURE() << "the window was made without its speak button";
    } catch (const std::system_error& error) {
        // The exception must carry both the system's code and the control's name, since the caller
        // has nothing else from which to report the failure.
        EXPECT_EQ(error.code().value(), ERROR_NOT_ENOUGH_MEMORY);
        EXPECT_NE(std::string(error.what()).find("SpeedButton2"), std::string::npos);
    }
    EXPECT_TRUE(answerer.seen.empty()) << "no dialog: the entry point reports it";
    EXPECT_FALSE(voiceMade) << "FormCreate runs only once the controls exist";
    // When a constructor throws, the object's own destructor does not run. This checks that the
    // main window, made before its controls, was nevertheless destroyed.
    EXPECT_EQ(FindWindowW(MainWindowClass, nullptr), nullptr);
}

TEST_F(MainWindowTest, ClosingEndsTheLoopAndTheWindowReleasesTheVoiceWhenItGoes) {
    Open();
    // Posted, so that it waits in the queue for the loop on the next line to take it. The loop
    // must then end by itself, or the test would never return.
    PostMessageW(Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(RunMessageLoop(), 0);
    EXPECT_FALSE(IsWindowVisible(Window()));
    // Closing hides the window and ends the loop but destroys nothing. Both the window and the
    // voice last until the MainWindow object goes.
    EXPECT_TRUE(IsWindow(Window()));
    EXPECT_FALSE(log_.released);
    window_.reset();
    EXPECT_TRUE(log_.released);
    EXPECT_TRUE(state_.Voice.IsEmpty());
}

}  // namespace
}  // namespace orvalis::windows_app
