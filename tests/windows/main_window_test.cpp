// The Win32 window, created for real under Wine: its controls against the
// control table, its start, its ticks, its clicks and its errors.
#include "main_window.h"

#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>
#include <wrl/client.h>

#include <memory>
#include <string>

#include "error_dialog.h"
#include "gdi_handles.h"
#include "layout.h"
#include "message_loop.h"
#include "speed_button.h"
#include "texts.h"
#include "wide_text.h"
#include "window_fixtures.h"

namespace orvalis::windows_app {
namespace {

using testing::DialogAnswerer;
using testing::Pump;
using testing::RecordingEngine;
using testing::ScreenPixels;
using testing::SettableClock;
using testing::SpeechLog;

std::wstring TextOf(HWND window) {
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
    return text;
}

std::wstring ClassOf(HWND window) {
    wchar_t name[64];
    return std::wstring(name, GetClassNameW(window, name, 64));
}

Colour ColourOf(COLORREF colour) {
    return {GetRValue(colour), GetGValue(colour), GetBValue(colour)};
}

class MainWindowTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitialize(nullptr))); }
    void TearDown() override {
        window_.reset();
        CoUninitialize();
    }

    // Creates the window; `showIt` also shows it, which runs FormShow.
    void Open(bool showIt = true) {
        window_ = std::make_unique<MainWindow>(state_, clock_, factory_);
        if (!showIt) return;
        window_->Show(SW_SHOWNORMAL);
        // The ticks are the test's to give, not the real timer's.
        timerWasEnabled_ = KillTimer(Window(), Timer1Id) != FALSE;
        Pump(Window());
    }

    HWND Window() const { return window_->Handle(); }
    HWND Control(int id) const { return GetDlgItem(Window(), id); }

    void Tick(LocalDateTime at) {
        clock_.now = at;
        SendMessageW(Window(), WM_TIMER, Timer1Id, 0);
        Pump(Window());
    }

    void Click(HWND control) {
        SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
    }

    // Where a control stands in the main window's client area.
    RECT RectOf(int id) const {
        RECT rect;
        GetWindowRect(Control(id), &rect);
        MapWindowPoints(nullptr, Window(), reinterpret_cast<POINT*>(&rect), 2);
        return rect;
    }

    ModuleState state_;
    SettableClock clock_;
    SpeechLog log_;
    EngineFactory factory_ = [this] { return std::make_unique<RecordingEngine>(log_); };
    std::unique_ptr<MainWindow> window_;
    bool timerWasEnabled_ = false;
};

TEST_F(MainWindowTest, IsAFixedSizeWindowCentredOnTheDesktop) {
    Open();
    const LONG style = GetWindowLongW(Window(), GWL_STYLE);
    EXPECT_EQ(style & WS_THICKFRAME, 0);
    EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
    EXPECT_NE(style & WS_MINIMIZEBOX, 0);
    EXPECT_NE(style & WS_SYSMENU, 0);
    EXPECT_EQ(TextOf(Window()), L"Horloge parlante");

    RECT client;
    GetClientRect(Window(), &client);
    EXPECT_EQ(client.right, 340);
    EXPECT_EQ(client.bottom, 419);

    RECT frame;
    GetWindowRect(Window(), &frame);
    EXPECT_LE(std::abs(frame.left + frame.right - GetSystemMetrics(SM_CXSCREEN)), 1);
    EXPECT_LE(std::abs(frame.top + frame.bottom - GetSystemMetrics(SM_CYSCREEN)), 1);
}

struct ControlCase {
    const char* name;
    int id;
    const wchar_t* windowClass;
    std::string text;
    LONG styleSet;    // bits that must be set
    LONG styleClear;  // bits that must not be
    bool clientEdge;
};

void PrintTo(const ControlCase& control, std::ostream* out) {
    *out << control.name;
}

const LONG ReadOnlyEdit = ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP;

class ControlTableTest : public MainWindowTest,
                         public ::testing::WithParamInterface<ControlCase> {};

TEST_P(ControlTableTest, IsTheNativeControlWithItsSettings) {
    Open();
    const ControlCase& expected = GetParam();
    const HWND control = Control(expected.id);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(ClassOf(control), expected.windowClass);
    EXPECT_EQ(TextOf(control), Widen(expected.text));
    const LONG style = GetWindowLongW(control, GWL_STYLE);
    EXPECT_EQ(style & expected.styleSet, expected.styleSet);
    EXPECT_EQ(style & expected.styleClear, 0);
    EXPECT_NE(style & WS_VISIBLE, 0);
    EXPECT_EQ((GetWindowLongW(control, GWL_EXSTYLE) & WS_EX_CLIENTEDGE) != 0, expected.clientEdge);
}

INSTANTIATE_TEST_SUITE_P(
    EveryControl, ControlTableTest,
    ::testing::Values(
        ControlCase{"GroupBox1", GroupBox1Id, L"Button", "", BS_GROUPBOX, WS_TABSTOP, false},
        ControlCase{"Panel1", Panel1Id, L"Static", "", SS_OWNERDRAW, WS_TABSTOP, false},
        ControlCase{"Img1", Img1Id, L"Static", texts::FaceName, SS_OWNERDRAW, WS_TABSTOP, false},
        ControlCase{"EdDate", EdDateId, L"Edit", "", ReadOnlyEdit, 0, true},
        ControlCase{"EdHeure", EdHeureId, L"Edit", "", ReadOnlyEdit, 0, true},
        ControlCase{"Label1", Label1Id, L"Static", "h", SS_LEFT, WS_TABSTOP, false},
        ControlCase{"EdMinutes", EdMinutesId, L"Edit", "", ReadOnlyEdit, 0, true},
        ControlCase{"Label2", Label2Id, L"Static", "mn", SS_LEFT, WS_TABSTOP, false},
        ControlCase{"EdSecondes", EdSecondesId, L"Edit", "", ReadOnlyEdit, 0, true},
        ControlCase{"Label3", Label3Id, L"Static", "s", SS_LEFT, WS_TABSTOP, false},
        ControlCase{"CheckBox1", CheckBox1Id, L"Button", "Heures parlent",
                    BS_AUTOCHECKBOX | WS_TABSTOP, 0, false},
        ControlCase{"CheckBox2", CheckBox2Id, L"Button", "Minutes parlent",
                    BS_AUTOCHECKBOX | WS_TABSTOP, 0, false},
        ControlCase{"EdVox", EdVoxId, L"Edit", "Un lapin blanc dans le champs",
                    ES_AUTOHSCROLL | WS_TABSTOP, ES_READONLY, true},
        ControlCase{"SpeedButton2", SpeedButton2Id, SpeedButtonClass, texts::SpeakButtonName, 0,
                    WS_TABSTOP, false},
        ControlCase{"Label4", Label4Id, L"Static", "Texte libre", SS_LEFT, WS_TABSTOP, false}),
    [](const ::testing::TestParamInfo<ControlCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, MeasuresLabelsAndCheckBoxesWithTheWindowsFont) {
    Open();
    const HFONT font = reinterpret_cast<HFONT>(SendMessageW(Control(Label1Id), WM_GETFONT, 0, 0));
    ASSERT_NE(font, nullptr);
    const WindowDc windowDc(Window());
    const HDC dc = windowDc.Get();
    const SelectedObject selected(dc, font);
    const auto extent = [&](const wchar_t* text) {
        SIZE size{};
        GetTextExtentPoint32W(dc, text, static_cast<int>(wcslen(text)), &size);
        return Size{size.cx, size.cy};
    };
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    const NaturalSizes& sizes = window_->MeasuredSizes();
    EXPECT_EQ(sizes.Label1, extent(L"h"));
    EXPECT_EQ(sizes.Label2, extent(L"mn"));
    EXPECT_EQ(sizes.Label3, extent(L"s"));
    EXPECT_EQ(sizes.Label4, extent(L"Texte libre"));
    EXPECT_EQ(sizes.EdDate, (Size{70, metrics.tmHeight + 8}));
    EXPECT_EQ(sizes.EdVox, (Size{172, metrics.tmHeight + 8}));
    // A check box is wider than its text, by its box and the gap after it.
    EXPECT_GT(sizes.CheckBox1.width, extent(L"Heures parlent").width + 10);
    EXPECT_GT(sizes.CheckBox2.width, sizes.CheckBox1.width);
    EXPECT_GE(sizes.CheckBox1.height, metrics.tmHeight);
    EXPECT_EQ(sizes.SpeedButton2, SpeakButtonSize);
}

TEST_F(MainWindowTest, PlacesEveryControlByThePlacementRules) {
    Open();
    const ControlRects rects = PlaceControls(window_->MeasuredSizes());
    const int left = rects.GroupBox1.left + GroupBoxClient.left;
    const int top = rects.GroupBox1.top + GroupBoxClient.top;
    const struct {
        int id;
        Rect rect;
        int left, top;
    } expected[] = {
        {GroupBox1Id, rects.GroupBox1, 0, 0},
        {Panel1Id, rects.Panel1, left, top},
        {Img1Id, rects.Img1, left + rects.Panel1.left, top + rects.Panel1.top},
        {EdDateId, rects.EdDate, left, top},
        {EdHeureId, rects.EdHeure, left, top},
        {Label1Id, rects.Label1, left, top},
        {EdMinutesId, rects.EdMinutes, left, top},
        {Label2Id, rects.Label2, left, top},
        {EdSecondesId, rects.EdSecondes, left, top},
        {Label3Id, rects.Label3, left, top},
        {CheckBox1Id, rects.CheckBox1, left, top},
        {CheckBox2Id, rects.CheckBox2, left, top},
        {EdVoxId, rects.EdVox, left, top},
        {SpeedButton2Id, rects.SpeedButton2, left, top},
        {Label4Id, rects.Label4, left, top},
    };
    for (const auto& control : expected) {
        const RECT actual = RectOf(control.id);
        EXPECT_EQ(
            (Rect{actual.left, actual.top, actual.right - actual.left, actual.bottom - actual.top}),
            (Rect{control.left + control.rect.left, control.top + control.rect.top,
                  control.rect.width, control.rect.height}))
            << "control " << control.id;
    }
    EXPECT_EQ(RectOf(Img1Id).right - RectOf(Img1Id).left, FaceCanvas::Width);
    EXPECT_EQ(RectOf(Img1Id).bottom - RectOf(Img1Id).top, FaceCanvas::Height);
}

struct ColourCase {
    const char* name;
    int id;
    UINT message;
    Colour background;
};

void PrintTo(const ColourCase& colour, std::ostream* out) {
    *out << colour.name;
}

constexpr Colour SkyBlue{166, 202, 240};
constexpr Colour Cream{255, 251, 240};
constexpr Colour FreeTextGreen{191, 222, 150};
constexpr Colour PanelBlue{194, 219, 245};

class ControlColourTest : public MainWindowTest,
                          public ::testing::WithParamInterface<ColourCase> {};

TEST_P(ControlColourTest, GivesTheBackgroundOfTheTable) {
    Open();
    const ColourCase& expected = GetParam();
    const MemoryDc memory(nullptr);
    const HDC dc = memory.Get();
    const auto brush = reinterpret_cast<HBRUSH>(
        SendMessageW(Window(), expected.message, reinterpret_cast<WPARAM>(dc),
                     reinterpret_cast<LPARAM>(Control(expected.id))));
    LOGBRUSH logical{};
    ASSERT_NE(GetObjectW(brush, sizeof logical, &logical), 0);
    EXPECT_EQ(logical.lbStyle, static_cast<UINT>(BS_SOLID));
    EXPECT_EQ(ColourOf(logical.lbColor), expected.background);
    EXPECT_EQ(ColourOf(GetBkColor(dc)), expected.background);
}

INSTANTIATE_TEST_SUITE_P(
    EveryColouredControl, ControlColourTest,
    ::testing::Values(ColourCase{"GroupBox1", GroupBox1Id, WM_CTLCOLORSTATIC, SkyBlue},
                      ColourCase{"EdDate", EdDateId, WM_CTLCOLORSTATIC, Cream},
                      ColourCase{"EdHeure", EdHeureId, WM_CTLCOLORSTATIC, Cream},
                      ColourCase{"EdMinutes", EdMinutesId, WM_CTLCOLORSTATIC, Cream},
                      ColourCase{"EdSecondes", EdSecondesId, WM_CTLCOLORSTATIC, Cream},
                      ColourCase{"EdVox", EdVoxId, WM_CTLCOLOREDIT, FreeTextGreen},
                      ColourCase{"Label1", Label1Id, WM_CTLCOLORSTATIC, SkyBlue},
                      ColourCase{"Label4", Label4Id, WM_CTLCOLORSTATIC, SkyBlue},
                      ColourCase{"CheckBox1", CheckBox1Id, WM_CTLCOLORSTATIC, SkyBlue},
                      ColourCase{"CheckBox2", CheckBox2Id, WM_CTLCOLORBTN, SkyBlue}),
    [](const ::testing::TestParamInfo<ColourCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, TheScreenShowsTheColoursOfTheTable) {
    Open();
    SetWindowTextW(Control(EdVoxId), L"");
    Pump(Window());
    const auto pixelAt = [](HWND control, int x, int y) {
        RECT client;
        GetClientRect(control, &client);
        return ScreenPixels(control)[static_cast<size_t>(y * client.right + x)];
    };
    const auto middleOf = [&](int id) {
        RECT client;
        GetClientRect(Control(id), &client);
        return pixelAt(Control(id), client.right / 2, client.bottom / 2);
    };
    EXPECT_EQ(middleOf(EdDateId), Cream);
    EXPECT_EQ(middleOf(EdSecondesId), Cream);
    EXPECT_EQ(middleOf(EdVoxId), FreeTextGreen);
    // Inside the group box, right of the panel, where no control stands.
    EXPECT_EQ(pixelAt(Window(), GroupBoxRect.Right() - 6, GroupBoxRect.top + 150), SkyBlue);
    // The panel's plain band, then its lowered bevel.
    EXPECT_EQ(pixelAt(Control(Panel1Id), 1, 150), PanelBlue);
    EXPECT_EQ(pixelAt(Control(Panel1Id), 2, 150), ColourOf(GetSysColor(COLOR_BTNSHADOW)));
    EXPECT_EQ(pixelAt(Control(Panel1Id), PanelSize.width - 3, 150),
              ColourOf(GetSysColor(COLOR_BTNHIGHLIGHT)));
}

TEST_F(MainWindowTest, TabFollowsTheTabOrderAndNeverReachesTheSpeakButton) {
    Open();
    const int order[] = {EdDateId,    EdHeureId, EdMinutesId, EdSecondesId,
                         CheckBox1Id, EdVoxId,   CheckBox2Id, EdDateId};
    SetFocus(Control(EdDateId));
    for (size_t i = 1; i < std::size(order); ++i) {
        MSG tab{GetFocus(), WM_KEYDOWN, VK_TAB, 0, 0, {}};
        EXPECT_TRUE(IsDialogMessageW(Window(), &tab));
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), order[i]) << "after " << order[i - 1];
    }
}

TEST_F(MainWindowTest, StartsWithTheFreeTextFocusedAndSelectedAndBothBoxesChecked) {
    Open(false);
    EXPECT_FALSE(KillTimer(Window(), Timer1Id)) << "the timer runs before the window is shown";
    window_->Show(SW_SHOWNORMAL);
    EXPECT_TRUE(KillTimer(Window(), Timer1Id));
    Pump(Window());

    EXPECT_EQ(GetFocus(), Control(EdVoxId));
    DWORD start = 1, end = 0;
    SendMessageW(Control(EdVoxId), EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                 reinterpret_cast<LPARAM>(&end));
    EXPECT_EQ(start, 0u);
    EXPECT_EQ(end, wcslen(L"Un lapin blanc dans le champs"));
    EXPECT_EQ(IsDlgButtonChecked(Window(), CheckBox1Id), BST_CHECKED);
    EXPECT_EQ(IsDlgButtonChecked(Window(), CheckBox2Id), BST_CHECKED);
    for (int id : {EdDateId, EdHeureId, EdMinutesId, EdSecondesId})
        EXPECT_EQ(TextOf(Control(id)), L"");
    EXPECT_EQ(state_.LastHour, 2);
    EXPECT_EQ(state_.LastMinute, 5);
    EXPECT_EQ(state_.LastSecond, 30);
}

TEST_F(MainWindowTest, TheSpeakButtonSpeaksTheFreeTextAndLeavesTheFocusWhereItWas) {
    Open();
    SetFocus(Control(CheckBox1Id));
    Click(Control(SpeedButton2Id));
    EXPECT_EQ(GetFocus(), Control(CheckBox1Id));
    SetWindowTextW(Control(EdVoxId), L"Caf\u00e9 cr\u00e8me \u00e0 No\u00ebl");
    Click(Control(SpeedButton2Id));
    SetWindowTextW(Control(EdVoxId), L"");
    Click(Control(SpeedButton2Id));
    EXPECT_EQ(log_.spoken,
              (std::vector<std::u16string>{u"Un lapin blanc dans le champs",
                                           u"Caf\u00e9 cr\u00e8me \u00e0 No\u00ebl", u""}));
    EXPECT_EQ(GetFocus(), Control(CheckBox1Id));
}

TEST_F(MainWindowTest, ThePressedSpeakButtonSpeaksOnlyWhenReleasedOverIt) {
    Open();
    SendMessageW(Control(SpeedButton2Id), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
    SendMessageW(Control(SpeedButton2Id), WM_LBUTTONUP, 0, MAKELPARAM(200, 5));
    EXPECT_TRUE(log_.spoken.empty());
}

TEST_F(MainWindowTest, TheSpeakButtonShowsItsGlyphWithMagentaTransparent) {
    Open();
    const std::vector<Colour> pixels = ScreenPixels(Control(SpeedButton2Id));
    const Colour face = ColourOf(GetSysColor(COLOR_BTNFACE));
    // The glyph sits centred: its top-left pixel (magenta) shows the face, and
    // its yellow comes through.
    const int glyphLeft = (SpeakButtonSize.width - SpeakGlyphSize.width) / 2;
    const int glyphTop = (SpeakButtonSize.height - SpeakGlyphSize.height) / 2;
    EXPECT_EQ(pixels[static_cast<size_t>(glyphTop * SpeakButtonSize.width + glyphLeft)], face);
    int yellow = 0;
    for (const Colour& pixel : pixels) yellow += pixel == Colour{255, 214, 0};
    EXPECT_GT(yellow, 100);
    for (const Colour& pixel : pixels) EXPECT_NE(pixel, (Colour{255, 0, 255}));
}

struct CursorCase {
    const char* name;
    int id;
    bool hand;
};

void PrintTo(const CursorCase& cursor, std::ostream* out) {
    *out << cursor.name;
}

class CursorTest : public MainWindowTest, public ::testing::WithParamInterface<CursorCase> {};

TEST_P(CursorTest, ShowsTheHandOnlyWhereTheTableSaysSo) {
    Open();
    SetCursor(LoadCursorW(nullptr, IDC_ARROW));
    const LRESULT handled =
        SendMessageW(Window(), WM_SETCURSOR, reinterpret_cast<WPARAM>(Control(GetParam().id)),
                     MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(handled != FALSE, GetParam().hand);
    if (GetParam().hand) {
        EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, IDC_HAND));
    }
}

INSTANTIATE_TEST_SUITE_P(SomeControls, CursorTest,
                         ::testing::Values(CursorCase{"CheckBox1", CheckBox1Id, true},
                                           CursorCase{"CheckBox2", CheckBox2Id, true},
                                           CursorCase{"EdVox", EdVoxId, true},
                                           CursorCase{"SpeedButton2", SpeedButton2Id, true},
                                           CursorCase{"EdDate", EdDateId, false},
                                           CursorCase{"Label4", Label4Id, false}),
                         [](const ::testing::TestParamInfo<CursorCase>& info) {
                             return std::string(info.param.name);
                         });

struct TickCase {
    const char* name;
    LocalDateTime at;
    bool hourBox, minuteBox;
    const wchar_t* hour;
    const wchar_t* minute;
    const wchar_t* second;
    std::vector<std::u16string> said;
};

void PrintTo(const TickCase& tick, std::ostream* out) {
    *out << tick.name;
}

class TickTest : public MainWindowTest, public ::testing::WithParamInterface<TickCase> {};

TEST_P(TickTest, WritesTheFieldsSpeaksAtSecondOneAndShowsTheCanvas) {
    const TickCase& expected = GetParam();
    Open();
    CheckDlgButton(Window(), CheckBox1Id, expected.hourBox ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(Window(), CheckBox2Id, expected.minuteBox ? BST_CHECKED : BST_UNCHECKED);
    Tick(expected.at);

    EXPECT_EQ(TextOf(Control(EdDateId)), L"31/12/2026");
    EXPECT_EQ(TextOf(Control(EdHeureId)), expected.hour);
    EXPECT_EQ(TextOf(Control(EdMinutesId)), expected.minute);
    EXPECT_EQ(TextOf(Control(EdSecondesId)), expected.second);
    EXPECT_EQ(log_.spoken, expected.said);

    const std::vector<Colour> screen = ScreenPixels(Control(Img1Id));
    ASSERT_EQ(screen.size(), static_cast<size_t>(FaceCanvas::Width * FaceCanvas::Height));
    int different = 0;
    for (int y = 0; y < FaceCanvas::Height; ++y)
        for (int x = 0; x < FaceCanvas::Width; ++x)
            different += screen[static_cast<size_t>(y * FaceCanvas::Width + x)] !=
                         state_.FaceCanvas.Pixel(x, y);
    EXPECT_EQ(different, 0);
}

INSTANTIATE_TEST_SUITE_P(
    SetTimes, TickTest,
    ::testing::Values(
        TickCase{"MinuteChange",
                 {2026, 12, 31, 14, 5, 1, 0},
                 true,
                 true,
                 L"14",
                 L"5",
                 L"1",
                 {u"quatorze heure", u"cinq minute"}},
        TickCase{"Midnight",
                 {2026, 12, 31, 0, 0, 1, 0},
                 true,
                 true,
                 L"0",
                 L"0",
                 L"1",
                 {u"minuit", u"z\u00e9ro minute"}},
        TickCase{"LastMinuteOfTheDay",
                 {2026, 12, 31, 23, 59, 1, 0},
                 true,
                 true,
                 L"23",
                 L"59",
                 L"1",
                 {u"vinte trois heure", u"cinquante neuf minute"}},
        TickCase{"OnlyTheMinute",
                 {2026, 12, 31, 12, 30, 1, 0},
                 false,
                 true,
                 L"12",
                 L"30",
                 L"1",
                 {u"trente minute"}},
        TickCase{"OnlyTheHour",
                 {2026, 12, 31, 12, 30, 1, 0},
                 true,
                 false,
                 L"12",
                 L"30",
                 L"1",
                 {u"douze heure"}},
        TickCase{
            "SecondZeroIsSilent", {2026, 12, 31, 14, 5, 0, 0}, true, true, L"14", L"5", L"0", {}},
        TickCase{
            "SecondTwoIsSilent", {2026, 12, 31, 14, 5, 2, 0}, true, true, L"14", L"5", L"2", {}},
        TickCase{"NoLeadingZeros", {2026, 12, 31, 7, 5, 9, 0}, true, true, L"7", L"5", L"9", {}}),
    [](const ::testing::TestParamInfo<TickCase>& info) { return std::string(info.param.name); });

TEST_F(MainWindowTest, TicksLeakNoGdiOrUserObjects) {
    Open();
    LocalDateTime at{2026, 12, 31, 10, 0, 0, 0};
    const auto advance = [&] {
        at.second = static_cast<std::uint16_t>((at.second + 1) % 60);
        if (at.second == 0) at.minute = static_cast<std::uint16_t>((at.minute + 1) % 60);
        Tick(at);
    };
    for (int i = 0; i < 100; ++i) advance();
    const DWORD gdiBefore = testing::GdiObjectCount();
    const DWORD userBefore = testing::UserObjectCount();
    ASSERT_GT(gdiBefore, 0u);
    ASSERT_GT(userBefore, 0u);
    for (int i = 0; i < 10000; ++i) advance();
    EXPECT_EQ(testing::GdiObjectCount(), gdiBefore);
    EXPECT_EQ(testing::UserObjectCount(), userBefore);
}

std::wstring AccessibleName(HWND control) {
    Microsoft::WRL::ComPtr<IAccessible> accessible;
    if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                          __uuidof(IAccessible),
                                          reinterpret_cast<void**>(accessible.GetAddressOf()))))
        return L"(no accessible object)";
    VARIANT self;
    VariantInit(&self);
    self.vt = VT_I4;
    self.lVal = CHILDID_SELF;
    BSTR name = nullptr;
    accessible->get_accName(self, &name);
    std::wstring text = name != nullptr ? name : L"";
    SysFreeString(name);
    return text;
}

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
    const bool supported = SUCCEEDED(annotations->SetHwndPropStr(
        window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, name, L"essai"));
    MSAAPROPID properties[] = {name};
    annotations->ClearHwndProps(window, static_cast<DWORD>(OBJID_CLIENT), CHILDID_SELF, properties,
                                1);
    return supported;
}

struct NameCase {
    int id;
    const wchar_t* name;
};

TEST_F(MainWindowTest, ControlsWithoutATextOfTheirOwnCarryTheirNameAsWindowText) {
    Open();
    const NameCase expected[] = {
        {Img1Id, L"Cadran de l'horloge"},
        {SpeedButton2Id, L"Dire le texte libre"},
        {CheckBox1Id, L"Heures parlent"},
        {CheckBox2Id, L"Minutes parlent"},
        {Label1Id, L"h"},
        {Label4Id, L"Texte libre"},
    };
    for (const NameCase& control : expected)
        EXPECT_EQ(AccessibleName(Control(control.id)), control.name) << "control " << control.id;
}

TEST_F(MainWindowTest, TheEditsAreNamedThroughTheAccessibilityAnnotations) {
    Open();
    // Wine's accessibility layer stubs the annotations: there is nothing to read back.
    if (!AnnotationsAreSupported(Control(Label1Id)))
        GTEST_SKIP() << "this system's accessibility layer takes no annotations";
    const NameCase expected[] = {
        {EdDateId, L"Date"},         {EdHeureId, L"Heure"},     {EdMinutesId, L"Minutes"},
        {EdSecondesId, L"Secondes"}, {EdVoxId, L"Texte libre"},
    };
    for (const NameCase& control : expected)
        EXPECT_EQ(AccessibleName(Control(control.id)), control.name) << "control " << control.id;
}

TEST_F(MainWindowTest, AFailedVoiceIsReportedAndTheWindowOpensWithoutIt) {
    factory_ = []() -> std::unique_ptr<SpeechEngine> {
        throw AutomationError(REGDB_E_CLASSNOTREG, "Classe non enregistr\u00e9e");
    };
    DialogAnswerer answerer(ContinueButtonId);
    Open();
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].title, L"Erreur");
    EXPECT_NE(answerer.seen[0].text.find(L"Classe non enregistr\u00e9e"), std::wstring::npos);
    EXPECT_EQ(answerer.seen[0].buttons, (std::vector<std::wstring>{L"Continuer", L"Quitter"}));
    EXPECT_TRUE(state_.Voice.IsEmpty());
    EXPECT_TRUE(IsWindowVisible(Window()));
    EXPECT_TRUE(timerWasEnabled_);

    // Each click then fails on the empty voice, and the clock keeps going.
    Click(Control(SpeedButton2Id));
    ASSERT_EQ(answerer.seen.size(), 2u);
    EXPECT_NE(answerer.seen[1].text.find(L"Invalid variant operation"), std::wstring::npos);
    Tick({2026, 12, 31, 14, 5, 1, 0});
    EXPECT_EQ(answerer.seen.size(), 3u);
    Tick({2026, 12, 31, 14, 5, 2, 0});
    EXPECT_EQ(TextOf(Control(EdSecondesId)), L"2");
    EXPECT_EQ(answerer.seen.size(), 3u);
}

TEST_F(MainWindowTest, AtMostOneErrorDialogIsOpenAtATime) {
    factory_ = [] { return std::unique_ptr<SpeechEngine>(); };
    Open();
    int errorsWhileOpen = 0;
    DialogAnswerer answerer(ContinueButtonId, [&] {
        ++errorsWhileOpen;
        Click(Control(SpeedButton2Id));  // fails again while the first dialog is up
    });
    Click(Control(SpeedButton2Id));
    EXPECT_EQ(errorsWhileOpen, 1);
    EXPECT_EQ(answerer.seen.size(), 1u);
    // Once it is closed, the next error has its own dialog again.
    Click(Control(SpeedButton2Id));
    EXPECT_EQ(answerer.seen.size(), 2u);
}

TEST_F(MainWindowTest, QuitInTheErrorDialogEndsTheProgramAtOnce) {
    EXPECT_EXIT(
        {
            DialogAnswerer answerer(QuitButtonId);
            ShowErrorDialog(nullptr, "Adieu");
            ExitProcess(0);  // not reached when the dialog quits
        },
        ::testing::ExitedWithCode(static_cast<int>(QuitExitCode)), "");
}

TEST_F(MainWindowTest, ClosingEndsTheLoopAndTheWindowReleasesTheVoiceWhenItGoes) {
    Open();
    PostMessageW(Window(), WM_CLOSE, 0, 0);
    EXPECT_EQ(RunMessageLoop(Window()), 0);
    EXPECT_FALSE(IsWindowVisible(Window()));
    EXPECT_TRUE(IsWindow(Window()));
    EXPECT_FALSE(log_.released);
    window_.reset();
    EXPECT_TRUE(log_.released);
    EXPECT_TRUE(state_.Voice.IsEmpty());
}

}  // namespace
}  // namespace orvalis::windows_app
