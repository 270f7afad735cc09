// WdMain, the clock's one window: creates the controls, places them with the
// layout rules, and forwards its events to the handlers of TWdMain.
#pragma once

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>
#include <QWidget>

#include "bevel_panel.h"
#include "face_image.h"
#include "free_text_edit.h"
#include "group_frame.h"
#include "handler_dispatch.h"
#include "read_only_field.h"
#include "speak_button.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "ui/orvalis_main.h"

namespace orvalis::linux_app {

class MainWindow final : public QWidget, public MainView {
  public:
    // Runs FormCreate; an error there is shown before this returns, and the
    // window is still made if the user goes on.
    MainWindow(ModuleState& state, const LocalClock& clock, const EngineFactory& createEngine);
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

  private:
    void SetUpWindow();
    void SetUpControls();
    void SetUpControl(const Control& control);
    NaturalSizes MeasureSizes() const;
    void PlaceControlsByTheirSizes();
    void SetTabOrder();
    void Connect();

    // First made, last gone: it reports what FormCreate and FormDestroy raise.
    HandlerDispatch dispatch_;
    // Declared parents first: members go in reverse, children before parents.
    GroupFrame GroupBox1;
    BevelPanel Panel1;
    FaceImage Img1;
    ReadOnlyField EdDate;
    ReadOnlyField EdHeure;
    QLabel Label1;
    ReadOnlyField EdMinutes;
    QLabel Label2;
    ReadOnlyField EdSecondes;
    QLabel Label3;
    QCheckBox CheckBox1;
    QCheckBox CheckBox2;
    FreeTextEdit EdVox;
    SpeakButton SpeedButton2;
    QLabel Label4;
    QTimer Timer1;
    // The same controls, looked up by their id in the control table.
    PerControl<QWidget*> widgets_;

    TWdMain handlers_;
    bool shown_ = false;
};

}  // namespace orvalis::linux_app
