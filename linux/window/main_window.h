// WdMain, the clock's one window: creates the controls, places them with the
// layout rules, and forwards its events to the handlers of TWdMain.
#pragma once

#include <QPoint>
#include <QTimer>
#include <QWidget>

#include "error_dialog.h"
#include "face/face.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/orvalis_main.h"
#include "ui/window_turns.h"

namespace orvalis::linux_app {

class MainWindow final : public QWidget, public MainView {
  public:
    // Runs FormCreate; an error there is shown before this returns, and the
    // window is still made if the user goes on.
    MainWindow(ModuleState& state, const LocalClock& clock, const VoiceFactory& createVoice);
    // Runs FormDestroy.
    ~MainWindow() override;

    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    void SetFieldText(ControlId field, const std::string& text) override;
    bool IsChecked(ControlId box) const override;
    std::string FreeText() const override;
    void FocusFreeText() override;
    void EnableTimer() override;
    void FaceChanged(const PixelBox& changed) override;
    void DescribeFace(const std::string& text) override;

  protected:
    // The first show runs FormShow.
    void showEvent(QShowEvent* event) override;
    // Maximised or full screen, the window takes the size it is given and
    // shows the clock in its middle; back to normal, its size is fixed again.
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

  private:
    void SetUpWindow();
    void LiftSizeLimitsFor(Qt::WindowStates states);
    void SetUpControls(const FaceCanvas& canvas);
    void AddControl(const Control& control, const FaceCanvas& canvas);
    QWidget& ParentFor(const Control& control);
    template <typename Widget>
    Widget& Child(ControlId id) const {
        return static_cast<Widget&>(*widgets_[id]);
    }
    NaturalSizes MeasureSizes() const;
    void PlaceControlsByTheirSizes();
    void SetTabOrder();
    void Connect();

    // First made, last gone: they report what FormCreate and FormDestroy raise.
    StandardErrorDialog dialog_;
    WindowTurns turns_;
    // The controls of the table, by their id. Each is its Qt parent's, the
    // window's, the group box's or the panel's, which deletes it with itself.
    PerControl<QWidget*> widgets_;
    QTimer Timer1;

    TWdMain handlers_;
    bool shown_ = false;
    // Where the layout puts GroupBox1 in the window at its own size.
    QPoint groupBoxAt_;
};

}  // namespace orvalis::linux_app
