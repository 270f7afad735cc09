// WdMain on Win32: the one window of the program, with every control as a
// native control, forwarding its events to the window module's handlers.
#pragma once

#include <windows.h>

#include <exception>
#include <optional>
#include <string>

#include "accessible_names.h"
#include "error_dialog.h"
#include "face_description.h"
#include "free_text_tip.h"
#include "native_controls.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/orvalis_main.h"
#include "ui/window_turns.h"
#include "windows/support/gdi_handles.h"

namespace orvalis::windows_app {

inline constexpr UINT_PTR Timer1Id = 1;
// Ends the free text's tip (free_text_tip.h).
inline constexpr UINT_PTR FreeTextTipTimerId = 2;
inline constexpr wchar_t MainWindowClass[] = L"OrvalisMainWindow";
// Posted to the window, from any thread, when its turns have work for its
// loop: a text's end, an error to show.
inline constexpr UINT TurnsWakeMessage = WM_APP;
// Sent to the window by a later start of the program in the same session: the
// window comes forward, restored if minimised, and answers BroughtForward. A
// window already hidden by its closing answers 0.
inline constexpr UINT BringForwardMessage = WM_APP + 1;
inline constexpr LRESULT BroughtForward = 1;

class MainWindow final : public MainView {
  public:
    // Creates the window and its controls, hidden, and runs FormCreate with
    // `createVoice`. An error of FormCreate is shown in the error dialog before
    // this returns, and going on leaves the voice empty; a control that cannot
    // be made fails the window's creation, and its error is raised here.
    MainWindow(ModuleState& state, const LocalClock& clock, VoiceFactory createVoice,
               ChildWindowMaker makeChild = MakeChildWindow);
    // Destroys the window (running FormDestroy, which releases the voice
    // without waiting for a text under way) if it still exists.
    ~MainWindow() override;
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    HWND Handle() const { return window_; }
    // Shows the window; the first time, FormShow runs.
    void Show(int showCommand);
    // The natural sizes measured with the window's font, that placed the controls.
    const NaturalSizes& MeasuredSizes() const { return sizes_; }
    // The tip the free text shows when what is put into it does not fit.
    HWND FreeTextTipHandle() const { return freeTextTip_ ? freeTextTip_->Handle() : nullptr; }

  private:
    // What the handlers read and write, through MainView only.
    void SetFieldText(ControlId field, const std::string& text) override;
    bool IsChecked(ControlId box) const override;
    std::string FreeText() const override;
    void FocusFreeText() override;
    void EnableTimer() override;

    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);

    void CreateControls();
    void AddControl(const Control& control);
    NaturalSizes MeasureSizes() const;
    void Arrange();
    HWND Child(ControlId id) const { return GetDlgItem(window_, DialogId(id)); }

    LRESULT ControlColours(HDC dc, HWND control) const;
    // The brush of a control with a background of its own.
    HBRUSH OwnBrush(ControlId id) const;
    void PaintBackground(HDC dc) const;
    void DrawOwnerDrawn(const DRAWITEMSTRUCT& item);
    // That box of Img1 is painted anew from the canvas, at its next WM_PAINT.
    void FaceChanged(const PixelBox& changed) override;
    void DescribeFace(const std::string& text) override;
    bool SetCursorFor(HWND control, LPARAM hitTest) const;

    HWND window_ = nullptr;
    // What escapes a message's handling is shown over the window while it is visible.
    StandardErrorDialog dialog_{window_};
    ModuleState& state_;
    // Every handler runs at once and never waits for the voice; the voice's
    // ends and the errors to show come back through TurnsWakeMessage. The
    // voice tells its ends only while it lives, from WM_CREATE to WM_DESTROY,
    // so the window exists whenever it wakes the turns.
    WindowTurns turns_;
    TWdMain handlers_;
    VoiceFactory createVoice_;
    ChildWindowMaker makeChild_;
    std::exception_ptr creationError_;  // why WM_CREATE failed, for the constructor
    GdiObject<HFONT> font_;
    // One brush for each control with a background of its own.
    PerControl<std::optional<GdiObject<HBRUSH>>> brushes_;
    GdiObject<HBITMAP> glyph_;
    AccessibleNames names_;
    std::optional<FaceDescription> faceDescription_;  // from WM_CREATE to WM_DESTROY
    std::optional<FreeTextTip> freeTextTip_;          // likewise
    NaturalSizes sizes_{};
    HWND focused_ = nullptr;  // the control to give the focus back to
    bool shown_ = false;
};

}  // namespace orvalis::windows_app
