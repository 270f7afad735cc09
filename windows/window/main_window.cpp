#include "main_window.h"

#include <commctrl.h>

#include <exception>
#include <optional>
#include <stdexcept>
#include <string_view>
#include <system_error>
#include <utility>

#include "bevel_panel.h"
#include "control_metrics.h"
#include "face_image.h"
#include "resources/texts.h"
#include "speak_button.h"
#include "windows/support/wide_text.h"
#include "windows/support/window_class.h"
#include "windows/support/window_text.h"

namespace orvalis::windows_app {
namespace {

// Fixed size: a caption with a system menu and a minimise box, no sizing border.
constexpr DWORD WindowStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX;

HFONT CreateMessageFont() {
    NONCLIENTMETRICSW metrics{};
    metrics.cbSize = sizeof metrics;
    SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0);
    return CreateFontIndirectW(&metrics.lfMessageFont);
}

HBITMAP LoadGlyph() {
    return static_cast<HBITMAP>(LoadImageW(GetModuleHandleW(nullptr), L"SPEAK_BUTTON", IMAGE_BITMAP,
                                           0, 0, LR_CREATEDIBSECTION));
}

}  // namespace

MainWindow::MainWindow(ModuleState& state, const LocalClock& clock, VoiceFactory createVoice,
                       ChildWindowMaker makeChild)
    : state_(state),
      turns_(state.Voice, dialog_, [this] { PostMessageW(window_, TurnsWakeMessage, 0, 0); }),
      handlers_(state, *this, clock, turns_),
      createVoice_(std::move(createVoice)),
      makeChild_(makeChild),
      font_(CreateMessageFont()),
      glyph_(LoadGlyph()) {
    // The themed controls of version 6, as the manifest asks for, and the
    // free text's tip.
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX),
                                        ICC_STANDARD_CLASSES | ICC_TAB_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterWindowClass(MainWindowClass, WindowProc);
    RegisterSpeakButtonClass();
    for (const Control& control : Controls) {
        if (control.background) {
            brushes_[control.id].emplace(CreateSolidBrush(ToColorRef(*control.background)));
        }
    }

    RECT frame{0, 0, ClientSize.width, ClientSize.height};
    AdjustWindowRectEx(&frame, WindowStyle, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    CreateWindowExW(0, MainWindowClass, Widen(texts::Caption).c_str(), WindowStyle, left, top,
                    width, height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (creationError_) std::rethrow_exception(creationError_);
    if (window_ == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "CreateWindowExW");
}

MainWindow::~MainWindow() {
    if (window_ != nullptr) DestroyWindow(window_);
}

void MainWindow::Show(int showCommand) {
    ShowWindow(window_, showCommand);
    UpdateWindow(window_);
}

LRESULT CALLBACK MainWindow::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
        auto* self = static_cast<MainWindow*>(created->lpCreateParams);
        self->window_ = window;
        SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    // Nothing may unwind into the system's code that called us: what escapes
    // is shown from the loop, once this message is done.
    LRESULT result = 0;
    self->turns_.Run([&] { result = self->HandleMessage(message, wParam, lParam); });
    return result;
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = window_;
    switch (message) {
        case WM_CREATE:
            // Without its controls there is no window to open: creation fails,
            // and the constructor raises why. An error of FormCreate only
            // leaves the voice empty, so the dialog shows it, before the
            // window shows, and creation goes on.
            try {
                CreateControls();
            } catch (...) {
                creationError_ = std::current_exception();
                return -1;
            }
            turns_.RunNow([this] { handlers_.FormCreate(createVoice_); });
            return 0;
        case WM_SHOWWINDOW:
            if (wParam != FALSE && !shown_) {
                shown_ = true;
                handlers_.FormShow();
            }
            break;
        case WM_ACTIVATE:
            // Remember where the focus was, to give it back on return.
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = GetFocus();
                if (focus != nullptr && IsChild(window, focus)) focused_ = focus;
            }
            break;
        case WM_SETFOCUS:
            if (focused_ != nullptr && IsWindow(focused_)) {
                SetFocus(focused_);
                return 0;
            }
            break;
        case WM_ERASEBKGND:
            PaintBackground(reinterpret_cast<HDC>(wParam));
            return 1;
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORBTN:
            return ControlColours(reinterpret_cast<HDC>(wParam), reinterpret_cast<HWND>(lParam));
        case WM_DRAWITEM:
            DrawOwnerDrawn(*reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
            return TRUE;
        case WM_COMMAND:
            if (LOWORD(wParam) == DialogId(ControlId::SpeedButton2) &&
                HIWORD(wParam) == BN_CLICKED) {
                turns_.Run([this] { handlers_.SpeedButton2Click(); });
                return 0;
            }
            // The edit added what fitted of a text typed or pasted, and
            // tells that the rest was not added.
            if (LOWORD(wParam) == DialogId(ControlId::EdVox) && HIWORD(wParam) == EN_MAXTEXT &&
                freeTextTip_) {
                freeTextTip_->Show(Widen(texts::FreeTextTooLong));
                return 0;
            }
            if (LOWORD(wParam) == DialogId(ControlId::EdVox) && HIWORD(wParam) == EN_KILLFOCUS &&
                freeTextTip_) {
                freeTextTip_->Hide();
            }
            break;
        case WM_TIMER:
            if (wParam == Timer1Id) {
                turns_.Run([this] { handlers_.Timer1Timer(); });
                return 0;
            }
            if (wParam == FreeTextTipTimerId && freeTextTip_) {
                freeTextTip_->Hide();
                return 0;
            }
            break;
        case WM_SETCURSOR:
            if (SetCursorFor(reinterpret_cast<HWND>(wParam), lParam)) return TRUE;
            break;
        case TurnsWakeMessage:
            turns_.RunPosted();
            return 0;
        case BringForwardMessage:
            if (IsWindowVisible(window) == FALSE) return 0;
            if (IsIconic(window) != FALSE) ShowWindow(window, SW_RESTORE);
            // An error dialog open over the window comes forward with it.
            SetForegroundWindow(GetLastActivePopup(window));
            return BroughtForward;
        case WM_CLOSE:
            // Closing ends the loop; the window itself goes when its owner
            // does, and the voice with it, whatever it is saying.
            ShowWindow(window, SW_HIDE);
            PostQuitMessage(0);
            return 0;
        case WM_DESTROY:
            KillTimer(window, Timer1Id);
            names_.Clear();
            faceDescription_.reset();
            freeTextTip_.reset();
            turns_.RunNow([this] { handlers_.FormDestroy(); });
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            window_ = nullptr;
            break;
        default:
            break;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

void MainWindow::AddControl(const Control& control) {
    const NativeControl native = NativeControlFor(control);
    const DWORD tabStop = control.tabPosition != NoTabStop ? WS_TABSTOP : 0;
    const HWND child =
        makeChild_(native.extendedStyle, native.windowClass, Widen(WindowTextFor(control)).c_str(),
                   WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | native.style | tabStop, window_,
                   DialogId(control.id));
    if (child == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                std::string("CreateWindowExW ") + control.objectName);
    SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    if (control.kind == ControlKind::SpeedButton) SetSpeakButtonGlyph(child, glyph_.Get());
    // The free text's length at most, typed or pasted; what the program
    // writes itself (WM_SETTEXT) is not held to it, and the fields are the
    // program's alone.
    if (control.kind == ControlKind::Edit && !control.readOnly)
        SendMessageW(child, EM_SETLIMITTEXT, FreeTextMaxLength, 0);
    if (control.checked) CheckDlgButton(window_, DialogId(control.id), BST_CHECKED);
    // A control whose caption is not its name is named for screen readers
    // through the accessibility layer.
    if (control.accessibleName != nullptr &&
        std::string_view(control.accessibleName) != control.caption)
        names_.Name(child, control.accessibleName);
}

void MainWindow::CreateControls() {
    for (const ControlId id : CreationOrder()) AddControl(ControlOf(id));
    faceDescription_.emplace(Child(ControlId::Img1));
    freeTextTip_.emplace(window_, Child(ControlId::EdVox), FreeTextTipTimerId);
    sizes_ = MeasureSizes();
    Arrange();
}

NaturalSizes MainWindow::MeasureSizes() const {
    NaturalSizes sizes = ReferenceSizes();  // the edits' widths and the button are fixed
    const WindowDc dc(window_);
    const SelectedObject font(dc.Get(), font_.Get());
    for (const Control& control : Controls) {
        Size& size = sizes[control.id];
        if (control.kind == ControlKind::Edit) {
            size.height = EditHeight(dc.Get());
        } else if (control.kind == ControlKind::Label) {
            size = LabelSize(dc.Get(), control.caption);
        } else if (control.kind == ControlKind::CheckBox) {
            size = CheckBoxSize(Child(control.id));
        }
    }
    return sizes;
}

void MainWindow::Arrange() {
    const ControlRects rects = orvalis::PlaceControls(sizes_);
    // The group box is no parent of ours: its contents are the main window's
    // children, offset by where its client area starts, and the face by where
    // it stands in the panel.
    const Rect& groupBox = rects[ControlId::GroupBox1];
    const POINT inGroupBox{groupBox.left + GroupBoxClient.left, groupBox.top + GroupBoxClient.top};
    const Rect& panel = rects[ControlId::Panel1];
    const POINT inPanel{inGroupBox.x + panel.left, inGroupBox.y + panel.top};
    for (const Control& control : Controls) {
        const POINT origin = control.id == ControlId::GroupBox1 ? POINT{0, 0}
                             : control.id == ControlId::Img1    ? inPanel
                                                                : inGroupBox;
        const Rect& rect = rects[control.id];
        MoveWindow(Child(control.id), origin.x + rect.left, origin.y + rect.top, rect.width,
                   rect.height, FALSE);
    }
}

void MainWindow::SetFieldText(ControlId field, const std::string& text) {
    SetWindowTextW(Child(field), Widen(text).c_str());
}

bool MainWindow::IsChecked(ControlId box) const {
    return IsDlgButtonChecked(window_, DialogId(box)) == BST_CHECKED;
}

std::string MainWindow::FreeText() const {
    return Narrow(WindowText(Child(ControlId::EdVox)));
}

void MainWindow::FocusFreeText() {
    focused_ = Child(ControlId::EdVox);
    SetFocus(focused_);
    SendMessageW(focused_, EM_SETSEL, 0, -1);
}

void MainWindow::EnableTimer() {
    SetTimer(window_, Timer1Id, TimerIntervalMs, nullptr);
}

void MainWindow::FaceChanged(const PixelBox& changed) {
    const RECT box{changed.left, changed.top, changed.right, changed.bottom};
    InvalidateRect(Child(ControlId::Img1), &box, FALSE);
}

void MainWindow::DescribeFace(const std::string& text) {
    if (faceDescription_) faceDescription_->Set(text);
}

LRESULT MainWindow::ControlColours(HDC dc, HWND control) const {
    // Labels and check boxes have no colour of their own: they stand on the
    // group box's.
    const std::optional<ControlId> id = ControlIdOf(control);
    ControlId painted = ControlId::GroupBox1;
    if (id && ControlOf(*id).background) painted = *id;
    const std::optional<Colour>& colour = ControlOf(painted).background;
    if (colour) SetBkColor(dc, ToColorRef(*colour));
    return reinterpret_cast<LRESULT>(OwnBrush(painted));
}

HBRUSH MainWindow::OwnBrush(ControlId id) const {
    // The constructor made one for each control with a background.
    const std::optional<GdiObject<HBRUSH>>& brush = brushes_[id];
    if (!brush) throw std::logic_error("a control without a background of its own has no brush");
    return brush->Get();
}

void MainWindow::PaintBackground(HDC dc) const {
    RECT client;
    GetClientRect(window_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const RECT groupBox{GroupBoxRect.left, GroupBoxRect.top, GroupBoxRect.Right(),
                        GroupBoxRect.Bottom()};
    FillRect(dc, &groupBox, OwnBrush(ControlId::GroupBox1));
}

void MainWindow::DrawOwnerDrawn(const DRAWITEMSTRUCT& item) {
    if (item.hwndItem == Child(ControlId::Panel1))
        DrawBevelPanel(item.hDC, item.rcItem, OwnBrush(ControlId::Panel1));
    if (item.hwndItem == Child(ControlId::Img1)) DrawFaceImage(item.hDC, state_.FaceCanvas);
}

bool MainWindow::SetCursorFor(HWND control, LPARAM hitTest) const {
    if (LOWORD(hitTest) != HTCLIENT || !IsChild(window_, control)) return false;
    const std::optional<ControlId> id = ControlIdOf(control);
    if (!id || !ControlOf(*id).handCursor) return false;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
}

}  // namespace orvalis::windows_app
