/*
 * Builds the clock's window from the control table, then carries calls both ways between Qt and
 * the handlers. The constructor's steps build on each other: font and captions come first, then
 * the sizes measured from them, then places, tab order and signals, and FormCreate last. From then
 * on timer ticks, button clicks and the first show go through `dispatch_` to `handlers_`, which
 * has this window as its MainView and changes fields, focus, timer and face through the overrides.
 * Both directions find a control by its ControlId in `widgets_`.
 */
#include "main_window.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

#include "control_metrics.h"
#include "resources/texts.h"

namespace orvalis::linux_app {
namespace {

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

QColor ToQColor(Colour colour) {
    return {colour.red, colour.green, colour.blue};
}

// An edit's colour is its text field's; any other control fills its background.
void Paint(QWidget& widget, ControlKind kind, Colour colour) {
    // A changed copy of the widget's own palette, so its other colours stay as they were.
    QPalette palette = widget.palette();
    palette.setColor(kind == ControlKind::Edit ? QPalette::Base : QPalette::Window,
                     ToQColor(colour));
    widget.setPalette(palette);
    // Without this a child widget lets its parent's background show through and the Window colour
    // is not seen; an edit paints its Base itself.
    if (kind != ControlKind::Edit) widget.setAutoFillBackground(true);
}

// The casts are unchecked: `kind` must match the class of the widget that the constructor entered
// under the same id.
void SetCaption(QWidget& widget, ControlKind kind, const QString& caption) {
    switch (kind) {
        case ControlKind::Edit:
            static_cast<QLineEdit&>(widget).setText(caption);
            break;
        case ControlKind::Label:
            static_cast<QLabel&>(widget).setText(caption);
            break;
        case ControlKind::CheckBox:
            static_cast<QCheckBox&>(widget).setText(caption);
            break;
        default:
            break;  // the others show no text
    }
}

QRect ToQRect(const Rect& r) {
    return {r.left, r.top, r.width, r.height};
}

// A field too narrow for its text shows the beginning, where a date has its day.
void ShowField(QLineEdit& field, const std::string& text) {
    field.setText(QString::fromStdString(text));
    // setText leaves the cursor at the end, and the field would scroll to keep it in view.
    field.setCursorPosition(0);
}

}  // namespace

MainWindow::MainWindow(ModuleState& state, const LocalClock& clock,
                       const EngineFactory& createEngine)
    : GroupBox1(this),
      Panel1(&GroupBox1),
      Img1(state.FaceCanvas, &Panel1),
      EdDate(&GroupBox1),
      EdHeure(&GroupBox1),
      Label1(&GroupBox1),
      EdMinutes(&GroupBox1),
      Label2(&GroupBox1),
      EdSecondes(&GroupBox1),
      Label3(&GroupBox1),
      CheckBox1(&GroupBox1),
      CheckBox2(&GroupBox1),
      EdVox(&GroupBox1),
      SpeedButton2(&GroupBox1),
      Label4(&GroupBox1),
      Timer1(this),
      handlers_(state, *this, clock) {
    using enum ControlId;
    // Inside this body `using enum` makes the bare names mean the ids, which hide the members of
    // the same names; hence `this->` for the widgets. The table must be full before SetUpControls,
    // which looks each control up in it.
    for (const auto& [id, widget] : {std::pair<ControlId, QWidget*>{GroupBox1, &this->GroupBox1},
                                     {Panel1, &this->Panel1},
                                     {Img1, &this->Img1},
                                     {EdDate, &this->EdDate},
                                     {EdHeure, &this->EdHeure},
                                     {Label1, &this->Label1},
                                     {EdMinutes, &this->EdMinutes},
                                     {Label2, &this->Label2},
                                     {EdSecondes, &this->EdSecondes},
                                     {Label3, &this->Label3},
                                     {CheckBox1, &this->CheckBox1},
                                     {CheckBox2, &this->CheckBox2},
                                     {EdVox, &this->EdVox},
                                     {SpeedButton2, &this->SpeedButton2},
                                     {Label4, &this->Label4}})
        widgets_[id] = widget;
    SetUpWindow();
    SetUpControls();
    PlaceControlsByTheirSizes();
    SetTabOrder();
    Connect();
    // Last, because FormCreate can already call back through MainView and needs controls that are
    // set up and placed.
    dispatch_.RunNow([&] { handlers_.FormCreate(createEngine); });
}

MainWindow::~MainWindow() {
    // Run in the destructor's body, while the controls and `handlers_` still exist; the members go
    // only after it.
    dispatch_.RunNow([this] { handlers_.FormDestroy(); });
}

void MainWindow::SetUpWindow() {
    setObjectName(QStringLiteral("WdMain"));
    setWindowTitle(Text(texts::Caption));
    // The window is fixed at 340 x 419: the desktop's usual 9-point sans face is
    // too wide for the check boxes' captions there, this one fits every control.
    QFont font(QStringLiteral("Liberation Sans"));
    // In pixels, not points, so that the text keeps its proportion to the fixed window whatever
    // the screen's resolution. The controls inherit this font, and MeasureSizes depends on it.
    font.setPixelSize(11);
    setFont(font);
    // No maximise box and a fixed size; minimising stays possible. Under a
    // Wayland compositor that draws no title bars (weston), Qt 6.4 draws its
    // own, with a maximise button whatever these flags say.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ClientSize.width, ClientSize.height);
    const QScreen* const screen = QGuiApplication::primaryScreen();
    // Needs the size fixed above. On a free area of 1920 x 1040 at (0, 0), the 340 x 419 window
    // goes to x = 960 - 170 = 790 and y = 520 - 209 = 311.
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

void MainWindow::SetUpControls() {
    for (const Control& control : Controls) SetUpControl(control);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(TimerIntervalMs);
    // Qt's default coarse timer may be off by up to 5 % of the interval. The timer is only
    // prepared here; EnableTimer starts it.
    Timer1.setTimerType(Qt::PreciseTimer);
}

void MainWindow::SetUpControl(const Control& control) {
    QWidget& widget = *widgets_[control.id];
    widget.setObjectName(QString::fromLatin1(control.objectName));
    if (control.accessibleName != nullptr) widget.setAccessibleName(Text(control.accessibleName));
    SetCaption(widget, control.kind, Text(control.caption));
    if (control.background) Paint(widget, control.kind, *control.background);
    // The table may mark only edits read-only and only check boxes checked: neither cast is
    // verified.
    if (control.readOnly) static_cast<QLineEdit&>(widget).setReadOnly(true);
    if (control.handCursor) widget.setCursor(Qt::PointingHandCursor);
    if (control.checked) static_cast<QCheckBox&>(widget).setChecked(true);
}

// Starts from the reference sizes and replaces what depends on the font: an edit's height, a
// label's or check box's whole size. Captions must be set before, as they decide the widths.
NaturalSizes MainWindow::MeasureSizes() const {
    // The edits keep their designed widths and take their height from the font.
    NaturalSizes sizes = ReferenceSizes();
    for (const Control& control : Controls) {
        const QWidget& widget = *widgets_[control.id];
        switch (control.kind) {
            case ControlKind::Edit:
                sizes[control.id].height = EditHeight(static_cast<const QLineEdit&>(widget));
                break;
            case ControlKind::Label:
                sizes[control.id] = LabelSize(static_cast<const QLabel&>(widget));
                break;
            case ControlKind::CheckBox:
                sizes[control.id] = CheckBoxSize(static_cast<const QCheckBox&>(widget));
                break;
            default:
                break;  // fixed sizes
        }
    }
    return sizes;
}

void MainWindow::PlaceControlsByTheirSizes() {
    const ControlRects rects = PlaceControls(MeasureSizes());
    for (const Control& control : Controls) {
        QWidget& widget = *widgets_[control.id];
        QRect rect = ToQRect(rects[control.id]);
        // Rectangles of GroupBox1's children are given in its client area.
        if (widget.parentWidget() == &GroupBox1) {
            // With a client area starting at (2, 2), a rectangle at (10, 20) would move to (12,
            // 22). GroupBox1 itself and Img1, a child of Panel1, are not shifted.
            rect.translate(GroupBoxClient.left, GroupBoxClient.top);
        }
        widget.setGeometry(rect);
    }
}

void MainWindow::SetTabOrder() {
    const auto order = TabOrder();
    // Links each control to the one before it, front to back: A, B, C gives A-B, then B-C. With
    // fewer than two entries nothing is linked.
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(widgets_[order[i - 1]], widgets_[order[i]]);
}

void MainWindow::Connect() {
    connect(&Timer1, &QTimer::timeout, this,
            [this] { dispatch_.Run([this] { handlers_.Timer1Timer(); }); });
    connect(&SpeedButton2, &QToolButton::clicked, this,
            [this] { dispatch_.Run([this] { handlers_.SpeedButton2Click(); }); });
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    // Show events come again, for instance after the window was hidden. The flag is set before
    // FormShow runs, so that one arriving meanwhile cannot start it twice.
    shown_ = true;
    dispatch_.Run([this] { handlers_.FormShow(); });
}

// `field` must be the id of an edit, as the cast is not checked.
void MainWindow::SetFieldText(ControlId field, const std::string& text) {
    ShowField(static_cast<QLineEdit&>(*widgets_[field]), text);
}

bool MainWindow::IsChecked(ControlId box) const {
    return static_cast<const QCheckBox&>(*widgets_[box]).isChecked();
}

std::string MainWindow::FreeText() const {
    return EdVox.text().toStdString();
}

void MainWindow::FocusFreeText() {
    // Before the window is active the focus only takes effect later, so the
    // selection is made here as well as on focus.
    EdVox.setFocus(Qt::OtherFocusReason);
    EdVox.selectAll();
}

void MainWindow::EnableTimer() {
    // Uses the interval set in SetUpControls; on a running timer this starts the interval afresh.
    Timer1.start();
}

void MainWindow::FaceChanged(const PixelBox& changed) {
    // `right` and `bottom` lie just outside the box: left 10 and right 14 repaint four columns, 10
    // to 13. The face is drawn at (0, 0), so canvas and widget coordinates agree. update() only
    // asks for a later paint, which can join several boxes.
    Img1.update(changed.left, changed.top, changed.right - changed.left,
                changed.bottom - changed.top);
}

// Qt tells screen readers of the change.
void MainWindow::DescribeFace(const std::string& text) {
    Img1.setAccessibleDescription(QString::fromStdString(text));
}

}  // namespace orvalis::linux_app
