#include "main_window.h"

#include <commctrl.h>

#include <algorithm>
#include <exception>
#include <string_view>
#include <system_error>
#include <utility>

#include "error_dialog.h"
#include "resources/texts.h"
#include "speed_button.h"
#include "support/wide_text.h"
#include "support/window_text.h"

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

void RegisterMainWindowClass(WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    if (GetClassInfoExW(GetModuleHandleW(nullptr), MainWindowClass, &windowClass)) return;
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    windowClass.lpszClassName = MainWindowClass;
    RegisterClassExW(&windowClass);
}

// The control a child window is, if it is one of ours.
std::optional<ControlId> ControlIdOf(HWND child) {
    const int index = GetDlgCtrlID(child) - DialogId(ControlId{});
    if (index < 0 || index >= static_cast<int>(ControlCount)) return std::nullopt;
    return static_cast<ControlId>(index);
}

// The window class, style and extended style that make each kind of control.
struct NativeControl {
    const wchar_t* windowClass;
    DWORD style;
    DWORD extendedStyle;
};

NativeControl NativeControlFor(const Control& control) {
    switch (control.kind) {
        case ControlKind::GroupBox:
            return {WC_BUTTONW, BS_GROUPBOX, 0};
        case ControlKind::Panel:
        case ControlKind::Image:
            return {WC_STATICW, SS_OWNERDRAW, 0};
        case ControlKind::Edit:
            return {WC_EDITW, ES_AUTOHSCROLL | (control.readOnly ? ES_READONLY : 0u),
                    WS_EX_CLIENTEDGE};
        case ControlKind::Label:
            return {WC_STATICW, SS_LEFT, 0};
        case ControlKind::CheckBox:
            return {WC_BUTTONW, BS_AUTOCHECKBOX, 0};
        case ControlKind::SpeedButton:
            return {SpeedButtonClass, 0, 0};
    }
    return {WC_STATICW, 0, 0};
}

// The face and the speak button show no text, so their window text is their
// name, which is what the accessibility layer reads for them.
std::string WindowTextFor(const Control& control) {
    const bool pictureOnly =
        control.kind == ControlKind::Image || control.kind == ControlKind::SpeedButton;
    return pictureOnly ? control.accessibleName : control.caption;
}

// Creation order is the Z order and so the tab order: the face above the panel
// it sits in, the tab stops in their order, the other controls, and the group
// box below everything it holds.
std::vector<ControlId> CreationOrder() {
    std::vector<ControlId> order{ControlId::Img1, ControlId::Panel1};
    for (const ControlId id : TabOrder()) order.push_back(id);
    for (const Control& control : Controls) {
        const bool placed = std::find(order.begin(), order.end(), control.id) != order.end();
        if (!placed && control.id != ControlId::GroupBox1) order.push_back(control.id);
    }
    order.push_back(ControlId::GroupBox1);
    return order;
}

void FillBand(HDC dc, int left, int top, int right, int bottom, int colour) {
    const RECT band{left, top, right, bottom};
    FillRect(dc, &band, GetSysColorBrush(colour));
}

}  // namespace

HWND MakeChildWindow(DWORD extendedStyle, const wchar_t* windowClass, const wchar_t* text,
                     DWORD style, HWND parent, int id) {
    return CreateWindowExW(extendedStyle, windowClass, text, style, 0, 0, 0, 0, parent,
                           reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                           GetModuleHandleW(nullptr), nullptr);
}

MainWindow::MainWindow(ModuleState& state, const LocalClock& clock, EngineFactory createEngine,
                       ChildWindowMaker makeChild)
    : state_(state),
      form_(state, *this, clock),
      createEngine_(std::move(createEngine)),
      makeChild_(makeChild),
      font_(CreateMessageFont()),
      glyph_(LoadGlyph()) {
    // The themed controls of version 6, as the manifest asks for.
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterMainWindowClass(WindowProc);
    RegisterSpeedButtonClass();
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
    // Nothing may unwind into the system's code that called us.
    LRESULT result = 0;
    self->errors_.Run([&] { result = self->HandleMessage(message, wParam, lParam); });
    return result;
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = window_;
    switch (message) {
        case WM_CREATE:
            // Without its controls there is no window to open: creation fails,
            // and the constructor raises why. An error of FormCreate only
            // leaves the voice empty, so the dialog shows it and creation goes on.
            try {
                CreateControls();
            } catch (...) {
                creationError_ = std::current_exception();
                return -1;
            }
            form_.FormCreate(createEngine_);
            return 0;
        case WM_SHOWWINDOW:
            if (wParam != FALSE && !shown_) {
                shown_ = true;
                form_.FormShow();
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
                form_.SpeedButton2Click();
                return 0;
            }
            break;
        case WM_TIMER:
            if (wParam == Timer1Id) {
                form_.Timer1Timer();
                return 0;
            }
            break;
        case WM_SETCURSOR:
            if (SetCursorFor(reinterpret_cast<HWND>(wParam), lParam)) return TRUE;
            break;
        case WM_CLOSE:
            // Closing ends the loop; the window itself goes when its owner does.
            ShowWindow(window, SW_HIDE);
            PostQuitMessage(0);
            return 0;
        case WM_DESTROY:
            KillTimer(window, Timer1Id);
            names_.Clear();
            form_.FormDestroy();
            return 0;
        case WM_NCDESTROY:
            SetWindowLongPtrW(window, GWLP_USERDATA, 0);
            window_ = nullptr;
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
    if (control.kind == ControlKind::SpeedButton) SetSpeedButtonGlyph(child, glyph_.Get());
    if (control.checked) CheckDlgButton(window_, DialogId(control.id), BST_CHECKED);
    // A control whose caption is not its name is named for screen readers
    // through the accessibility layer.
    if (control.accessibleName != nullptr &&
        std::string_view(control.accessibleName) != control.caption)
        names_.Name(child, control.accessibleName);
}

void MainWindow::CreateControls() {
    for (const ControlId id : CreationOrder()) AddControl(ControlOf(id));
    sizes_ = MeasureSizes();
    Arrange();
}

NaturalSizes MainWindow::MeasureSizes() const {
    NaturalSizes sizes = ReferenceSizes();  // the edits' widths and the button are fixed
    const WindowDc dc(window_);
    const SelectedObject font(dc.Get(), font_.Get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);

    for (const Control& control : Controls) {
        Size& size = sizes[control.id];
        if (control.kind == ControlKind::Edit) {
            // A one-line edit is its font's height, with a two-pixel border and
            // a two-pixel margin above and below.
            size.height = metrics.tmHeight + 8;
        } else if (control.kind == ControlKind::Label) {
            const std::wstring text = Widen(control.caption);
            SIZE extent{};
            GetTextExtentPoint32W(dc.Get(), text.c_str(), static_cast<int>(text.size()), &extent);
            size = {extent.cx, extent.cy};
        } else if (control.kind == ControlKind::CheckBox) {
            SIZE ideal{};
            SendMessageW(Child(control.id), BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
            size = {ideal.cx, ideal.cy};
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
    names_.Describe(Child(ControlId::Img1), text);
}

LRESULT MainWindow::ControlColours(HDC dc, HWND control) const {
    // Labels and check boxes have no colour of their own: they stand on the
    // group box's.
    const std::optional<ControlId> id = ControlIdOf(control);
    const ControlId painted = id && ControlOf(*id).background ? *id : ControlId::GroupBox1;
    SetBkColor(dc, ToColorRef(*ControlOf(painted).background));
    return reinterpret_cast<LRESULT>(brushes_[painted]->Get());
}

void MainWindow::PaintBackground(HDC dc) const {
    RECT client;
    GetClientRect(window_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const RECT groupBox{GroupBoxRect.left, GroupBoxRect.top, GroupBoxRect.Right(),
                        GroupBoxRect.Bottom()};
    FillRect(dc, &groupBox, brushes_[ControlId::GroupBox1]->Get());
}

void MainWindow::DrawOwnerDrawn(const DRAWITEMSTRUCT& item) {
    if (item.hwndItem == Child(ControlId::Panel1)) DrawPanel(item.hDC, item.rcItem);
    if (item.hwndItem == Child(ControlId::Img1)) DrawFace(item.hDC);
}

void MainWindow::DrawPanel(HDC dc, RECT bounds) const {
    FillRect(dc, &bounds, brushes_[ControlId::Panel1]->Get());
    // A plain band of two pixels in the panel's colour, then a lowered bevel of two.
    for (int ring = 2; ring < PanelBorder; ++ring) {
        const int left = bounds.left + ring;
        const int top = bounds.top + ring;
        const int right = bounds.right - ring;
        const int bottom = bounds.bottom - ring;
        FillBand(dc, left, top, right - 1, top + 1, COLOR_BTNSHADOW);
        FillBand(dc, left, top, left + 1, bottom - 1, COLOR_BTNSHADOW);
        FillBand(dc, left, bottom - 1, right, bottom, COLOR_BTNHIGHLIGHT);
        FillBand(dc, right - 1, top, right, bottom, COLOR_BTNHIGHLIGHT);
    }
}

void MainWindow::DrawFace(HDC dc) const {
    // The canvas's words are what a 32-bit DIB holds: blue, green, red, unused.
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = FaceCanvas::Width;
    info.bmiHeader.biHeight = -FaceCanvas::Height;  // top-down, as the canvas is
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    SetDIBitsToDevice(dc, 0, 0, FaceCanvas::Width, FaceCanvas::Height, 0, 0, 0, FaceCanvas::Height,
                      state_.FaceCanvas.Pixels(), &info, DIB_RGB_COLORS);
}

bool MainWindow::SetCursorFor(HWND control, LPARAM hitTest) const {
    if (LOWORD(hitTest) != HTCLIENT || !IsChild(window_, control)) return false;
    const std::optional<ControlId> id = ControlIdOf(control);
    if (!id || !ControlOf(*id).handCursor) return false;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
}

}  // namespace orvalis::windows_app
