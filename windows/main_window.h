// WdMain on Win32: the one window of the program, with every control as a
// native control, forwarding its events to the window module's handlers.
#pragma once

#include <windows.h>

#include <vector>

#include "accessible_names.h"
#include "gdi_handles.h"
#include "layout.h"
#include "orvalis_main.h"

namespace orvalis::windows_app {

// The controls' identifiers, for GetDlgItem.
enum ControlId : int {
    GroupBox1Id = 100,
    Panel1Id,
    Img1Id,
    EdDateId,
    EdHeureId,
    Label1Id,
    EdMinutesId,
    Label2Id,
    EdSecondesId,
    Label3Id,
    CheckBox1Id,
    CheckBox2Id,
    EdVoxId,
    SpeedButton2Id,
    Label4Id,
};

inline constexpr UINT_PTR Timer1Id = 1;
inline constexpr wchar_t MainWindowClass[] = L"OrvalisMainWindow";

namespace palette {
inline constexpr COLORREF GroupBox = RGB(166, 202, 240);
inline constexpr COLORREF Panel = RGB(194, 219, 245);
inline constexpr COLORREF ReadOnlyEdit = RGB(255, 251, 240);
inline constexpr COLORREF FreeText = RGB(191, 222, 150);
}  // namespace palette

class MainWindow final : public MainView {
  public:
    // Creates the window and its controls, hidden, and runs FormCreate with
    // `createEngine`. An error there is shown in the error dialog; going on
    // leaves the voice empty.
    MainWindow(ModuleState& state, const LocalClock& clock, EngineFactory createEngine);
    // Destroys the window (running FormDestroy) if it still exists.
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND Handle() const { return window_; }
    // Shows the window; the first time, FormShow runs.
    void Show(int showCommand);
    // The natural sizes measured with the window's font, that placed the controls.
    const NaturalSizes& MeasuredSizes() const { return sizes_; }

    void SetDateText(const std::string& text) override;
    void SetHourText(const std::string& text) override;
    void SetMinuteText(const std::string& text) override;
    void SetSecondText(const std::string& text) override;
    bool HourBoxChecked() const override;
    bool MinuteBoxChecked() const override;
    std::string FreeText() const override;
    void FocusFreeText() override;
    void EnableTimer() override;
    void FaceChanged() override;

  private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void CreateControls();
    HWND AddControl(const wchar_t* windowClass, const std::string& text, DWORD style,
                    DWORD extendedStyle, int id);
    NaturalSizes MeasureSizes() const;
    void Arrange();
    HWND Control(int id) const { return GetDlgItem(window_, id); }
    void SetText(int id, const std::string& text) const;

    LRESULT ControlColours(HDC dc, HWND control) const;
    void PaintBackground(HDC dc) const;
    void DrawOwnerDrawn(const DRAWITEMSTRUCT& item);
    void DrawPanel(HDC dc, RECT bounds) const;
    void DrawFace(HDC dc);
    bool SetCursorFor(HWND control, LPARAM hitTest) const;

    ModuleState& state_;
    TWdMain form_;
    EngineFactory createEngine_;
    HWND window_ = nullptr;
    GdiObject<HFONT> font_;
    GdiObject<HBRUSH> groupBoxBrush_{CreateSolidBrush(palette::GroupBox)};
    GdiObject<HBRUSH> panelBrush_{CreateSolidBrush(palette::Panel)};
    GdiObject<HBRUSH> readOnlyBrush_{CreateSolidBrush(palette::ReadOnlyEdit)};
    GdiObject<HBRUSH> freeTextBrush_{CreateSolidBrush(palette::FreeText)};
    GdiObject<HBITMAP> glyph_;
    AccessibleNames names_;
    NaturalSizes sizes_{};
    // Img1's pixels as GDI takes them: blue, green, red, rows top to bottom.
    std::vector<BYTE> facePixels_;
    HWND focused_ = nullptr;  // the control to give the focus back to
    bool shown_ = false;
};

}  // namespace orvalis::windows_app
