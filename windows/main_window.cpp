#include "main_window.h"

#include <commctrl.h>

#include <exception>
#include <system_error>
#include <utility>

#include "error_dialog.h"
#include "speed_button.h"
#include "texts.h"
#include "wide_text.h"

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

bool IsReadOnlyEdit(int id) {
    return id == EdDateId || id == EdHeureId || id == EdMinutesId || id == EdSecondesId;
}

bool ShowsHandCursor(int id) {
    return id == CheckBox1Id || id == CheckBox2Id || id == EdVoxId || id == SpeedButton2Id;
}

void FillBand(HDC dc, int left, int top, int right, int bottom, int colour) {
    const RECT band{left, top, right, bottom};
    FillRect(dc, &band, GetSysColorBrush(colour));
}

}  // namespace

MainWindow::MainWindow(ModuleState& state, const LocalClock& clock, EngineFactory createEngine)
    : state_(state),
      form_(state, *this, clock),
      createEngine_(std::move(createEngine)),
      font_(CreateMessageFont()),
      glyph_(LoadGlyph()),
      facePixels_(static_cast<size_t>(FaceCanvas::Width) * FaceCanvas::Height * 3) {
    // The themed controls of version 6, as the manifest asks for.
    const INITCOMMONCONTROLSEX controls{sizeof(INITCOMMONCONTROLSEX), ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    RegisterMainWindowClass(WindowProc);
    RegisterSpeedButtonClass();

    RECT frame{0, 0, ClientSize.width, ClientSize.height};
    AdjustWindowRectEx(&frame, WindowStyle, FALSE, 0);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    const int left = (GetSystemMetrics(SM_CXSCREEN) - width) / 2;
    const int top = (GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    CreateWindowExW(0, MainWindowClass, Widen(texts::Caption).c_str(), WindowStyle, left, top,
                    width, height, nullptr, nullptr, GetModuleHandleW(nullptr), this);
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
    try {
        return self->HandleMessage(message, wParam, lParam);
    } catch (const std::exception& error) {
        ShowErrorDialog(IsWindowVisible(window) ? window : nullptr, error.what());
    } catch (...) {
        ShowErrorDialog(IsWindowVisible(window) ? window : nullptr, texts::UnknownError);
    }
    return 0;
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND window = window_;
    switch (message) {
        case WM_CREATE:
            CreateControls();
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
            if (LOWORD(wParam) == SpeedButton2Id && HIWORD(wParam) == BN_CLICKED) {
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

HWND MainWindow::AddControl(const wchar_t* windowClass, const std::string& text, DWORD style,
                            DWORD extendedStyle, int id) {
    const HWND control = CreateWindowExW(
        extendedStyle, windowClass, Widen(text).c_str(),
        WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | style, 0, 0, 0, 0, window_,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
    if (control == nullptr)
        throw std::system_error(static_cast<int>(GetLastError()), std::system_category(),
                                "CreateWindowExW");
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font_.Get()), FALSE);
    return control;
}

void MainWindow::CreateControls() {
    // Creation order is the Z order and so the tab order. Img1 lies above the
    // panel it sits in; the group box lies below everything it holds.
    AddControl(WC_STATICW, texts::FaceName, SS_OWNERDRAW, 0, Img1Id);
    AddControl(WC_STATICW, "", SS_OWNERDRAW, 0, Panel1Id);
    constexpr DWORD readOnly = ES_READONLY | ES_AUTOHSCROLL | WS_TABSTOP;
    AddControl(WC_EDITW, "", readOnly, WS_EX_CLIENTEDGE, EdDateId);
    AddControl(WC_EDITW, "", readOnly, WS_EX_CLIENTEDGE, EdHeureId);
    AddControl(WC_EDITW, "", readOnly, WS_EX_CLIENTEDGE, EdMinutesId);
    AddControl(WC_EDITW, "", readOnly, WS_EX_CLIENTEDGE, EdSecondesId);
    AddControl(WC_BUTTONW, texts::CheckBox1, BS_AUTOCHECKBOX | WS_TABSTOP, 0, CheckBox1Id);
    AddControl(WC_EDITW, texts::EdVox, ES_AUTOHSCROLL | WS_TABSTOP, WS_EX_CLIENTEDGE, EdVoxId);
    AddControl(WC_BUTTONW, texts::CheckBox2, BS_AUTOCHECKBOX | WS_TABSTOP, 0, CheckBox2Id);
    AddControl(WC_STATICW, texts::Label1, SS_LEFT, 0, Label1Id);
    AddControl(WC_STATICW, texts::Label2, SS_LEFT, 0, Label2Id);
    AddControl(WC_STATICW, texts::Label3, SS_LEFT, 0, Label3Id);
    const HWND speak = AddControl(SpeedButtonClass, texts::SpeakButtonName, 0, 0, SpeedButton2Id);
    AddControl(WC_STATICW, texts::Label4, SS_LEFT, 0, Label4Id);
    AddControl(WC_BUTTONW, "", BS_GROUPBOX, 0, GroupBox1Id);

    SetSpeedButtonGlyph(speak, glyph_.Get());
    CheckDlgButton(window_, CheckBox1Id, BST_CHECKED);
    CheckDlgButton(window_, CheckBox2Id, BST_CHECKED);

    names_.Name(Control(Img1Id), texts::FaceName);
    names_.Name(Control(EdDateId), texts::DateName);
    names_.Name(Control(EdHeureId), texts::HourName);
    names_.Name(Control(EdMinutesId), texts::MinuteName);
    names_.Name(Control(EdSecondesId), texts::SecondName);
    names_.Name(Control(EdVoxId), texts::FreeTextName);
    names_.Name(speak, texts::SpeakButtonName);

    sizes_ = MeasureSizes();
    Arrange();
}

NaturalSizes MainWindow::MeasureSizes() const {
    NaturalSizes sizes = ReferenceSizes();  // the edits' widths and the button are fixed
    const WindowDc dc(window_);
    const SelectedObject font(dc.Get(), font_.Get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc.Get(), &metrics);

    // A one-line edit is its font's height, with a two-pixel border and a
    // two-pixel margin above and below.
    const int editHeight = metrics.tmHeight + 8;
    for (Size* edit :
         {&sizes.EdDate, &sizes.EdHeure, &sizes.EdMinutes, &sizes.EdSecondes, &sizes.EdVox})
        edit->height = editHeight;

    const auto label = [&](const char* text) {
        const std::wstring wide = Widen(text);
        SIZE extent{};
        GetTextExtentPoint32W(dc.Get(), wide.c_str(), static_cast<int>(wide.size()), &extent);
        return Size{extent.cx, extent.cy};
    };
    sizes.Label1 = label(texts::Label1);
    sizes.Label2 = label(texts::Label2);
    sizes.Label3 = label(texts::Label3);
    sizes.Label4 = label(texts::Label4);

    const auto checkBox = [&](int id) {
        SIZE ideal{};
        SendMessageW(Control(id), BCM_GETIDEALSIZE, 0, reinterpret_cast<LPARAM>(&ideal));
        return Size{ideal.cx, ideal.cy};
    };
    sizes.CheckBox1 = checkBox(CheckBox1Id);
    sizes.CheckBox2 = checkBox(CheckBox2Id);
    return sizes;
}

void MainWindow::Arrange() {
    const ControlRects rects = orvalis::PlaceControls(sizes_);
    // The group box is no parent of ours: its contents are the main window's
    // children, offset by where its client area starts.
    const int insideLeft = rects.GroupBox1.left + GroupBoxClient.left;
    const int insideTop = rects.GroupBox1.top + GroupBoxClient.top;
    const auto place = [&](int id, const Rect& rect, int left, int top) {
        MoveWindow(Control(id), left + rect.left, top + rect.top, rect.width, rect.height, FALSE);
    };
    place(GroupBox1Id, rects.GroupBox1, 0, 0);
    place(Panel1Id, rects.Panel1, insideLeft, insideTop);
    place(Img1Id, rects.Img1, insideLeft + rects.Panel1.left, insideTop + rects.Panel1.top);
    const std::pair<int, const Rect&> inside[] = {{EdDateId, rects.EdDate},
                                                  {EdHeureId, rects.EdHeure},
                                                  {Label1Id, rects.Label1},
                                                  {EdMinutesId, rects.EdMinutes},
                                                  {Label2Id, rects.Label2},
                                                  {EdSecondesId, rects.EdSecondes},
                                                  {Label3Id, rects.Label3},
                                                  {CheckBox1Id, rects.CheckBox1},
                                                  {CheckBox2Id, rects.CheckBox2},
                                                  {EdVoxId, rects.EdVox},
                                                  {SpeedButton2Id, rects.SpeedButton2},
                                                  {Label4Id, rects.Label4}};
    for (const auto& [id, rect] : inside) place(id, rect, insideLeft, insideTop);
}

void MainWindow::SetText(int id, const std::string& text) const {
    SetWindowTextW(Control(id), Widen(text).c_str());
}

void MainWindow::SetDateText(const std::string& text) {
    SetText(EdDateId, text);
}
void MainWindow::SetHourText(const std::string& text) {
    SetText(EdHeureId, text);
}
void MainWindow::SetMinuteText(const std::string& text) {
    SetText(EdMinutesId, text);
}
void MainWindow::SetSecondText(const std::string& text) {
    SetText(EdSecondesId, text);
}

bool MainWindow::HourBoxChecked() const {
    return IsDlgButtonChecked(window_, CheckBox1Id) == BST_CHECKED;
}

bool MainWindow::MinuteBoxChecked() const {
    return IsDlgButtonChecked(window_, CheckBox2Id) == BST_CHECKED;
}

std::string MainWindow::FreeText() const {
    const HWND edit = Control(EdVoxId);
    std::wstring text(static_cast<size_t>(GetWindowTextLengthW(edit)) + 1, L'\0');
    text.resize(
        static_cast<size_t>(GetWindowTextW(edit, text.data(), static_cast<int>(text.size()))));
    return Narrow(text);
}

void MainWindow::FocusFreeText() {
    focused_ = Control(EdVoxId);
    SetFocus(focused_);
    SendMessageW(focused_, EM_SETSEL, 0, -1);
}

void MainWindow::EnableTimer() {
    SetTimer(window_, Timer1Id, TimerIntervalMs, nullptr);
}

void MainWindow::FaceChanged() {
    InvalidateRect(Control(Img1Id), nullptr, FALSE);
}

LRESULT MainWindow::ControlColours(HDC dc, HWND control) const {
    const int id = GetDlgCtrlID(control);
    if (IsReadOnlyEdit(id)) {
        SetBkColor(dc, palette::ReadOnlyEdit);
        return reinterpret_cast<LRESULT>(readOnlyBrush_.Get());
    }
    if (id == EdVoxId) {
        SetBkColor(dc, palette::FreeText);
        return reinterpret_cast<LRESULT>(freeTextBrush_.Get());
    }
    // Labels, check boxes and the group box itself stand on the group box's blue.
    SetBkColor(dc, palette::GroupBox);
    return reinterpret_cast<LRESULT>(groupBoxBrush_.Get());
}

void MainWindow::PaintBackground(HDC dc) const {
    RECT client;
    GetClientRect(window_, &client);
    FillRect(dc, &client, GetSysColorBrush(COLOR_BTNFACE));
    const RECT groupBox{GroupBoxRect.left, GroupBoxRect.top, GroupBoxRect.Right(),
                        GroupBoxRect.Bottom()};
    FillRect(dc, &groupBox, groupBoxBrush_.Get());
}

void MainWindow::DrawOwnerDrawn(const DRAWITEMSTRUCT& item) {
    if (item.CtlID == Panel1Id) DrawPanel(item.hDC, item.rcItem);
    if (item.CtlID == Img1Id) DrawFace(item.hDC);
}

void MainWindow::DrawPanel(HDC dc, RECT bounds) const {
    FillRect(dc, &bounds, panelBrush_.Get());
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

void MainWindow::DrawFace(HDC dc) {
    // GDI wants blue, green, red; the canvas holds red, green, blue.
    const BYTE* rgb = state_.FaceCanvas.Rgb();
    for (size_t i = 0; i < facePixels_.size(); i += 3) {
        facePixels_[i] = rgb[i + 2];
        facePixels_[i + 1] = rgb[i + 1];
        facePixels_[i + 2] = rgb[i];
    }
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = FaceCanvas::Width;
    info.bmiHeader.biHeight = -FaceCanvas::Height;  // top-down, as the canvas is
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    // The canvas's rows are 888 bytes, already a multiple of four as GDI wants.
    SetDIBitsToDevice(dc, 0, 0, FaceCanvas::Width, FaceCanvas::Height, 0, 0, 0, FaceCanvas::Height,
                      facePixels_.data(), &info, DIB_RGB_COLORS);
}

bool MainWindow::SetCursorFor(HWND control, LPARAM hitTest) const {
    if (LOWORD(hitTest) != HTCLIENT || !IsChild(window_, control)) return false;
    if (!ShowsHandCursor(GetDlgCtrlID(control))) return false;
    SetCursor(LoadCursorW(nullptr, IDC_HAND));
    return true;
}

}  // namespace orvalis::windows_app
