#include "main_window.h"

#include <QCheckBox>
#include <QEvent>
#include <QFont>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMetaObject>
#include <QPalette>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>
#include <QWindow>
#include <algorithm>

#include "bevel_panel.h"
#include "control_metrics.h"
#include "face_image.h"
#include "free_text_edit.h"
#include "group_frame.h"
#include "line_edit_accessible.h"
#include "read_only_field.h"
#include "resources/texts.h"
#include "speak_button.h"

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
    QPalette palette = widget.palette();
    palette.setColor(kind == ControlKind::Edit ? QPalette::Base : QPalette::Window,
                     ToQColor(colour));
    widget.setPalette(palette);
    if (kind != ControlKind::Edit) widget.setAutoFillBackground(true);
}

// The widget that shows a kind of control, made as Qt's widgets are: owned by
// its parent from the start. An edit the user writes in selects its whole text
// when it gets the focus, so that typing replaces what it held.
QWidget* MakeWidget(const Control& control, QWidget& parent, const FaceCanvas& canvas) {
    switch (control.kind) {
        case ControlKind::GroupBox:
            return new GroupFrame(&parent);
        case ControlKind::Panel:
            return new BevelPanel(&parent);
        case ControlKind::Image:
            return new FaceImage(canvas, &parent);
        case ControlKind::Edit:
            if (control.readOnly) return new ReadOnlyField(&parent);
            return new FreeTextEdit(&parent);
        case ControlKind::Label:
            return new QLabel(&parent);
        case ControlKind::CheckBox:
            return new QCheckBox(&parent);
        case ControlKind::SpeedButton:
            return new SpeakButton(&parent);
    }
    return new QWidget(&parent);
}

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

// A field too narrow for its text shows the beginning, where a date has its day;
// screen readers are told of the change quietly (line_edit_accessible.h).
void ShowField(QLineEdit& field, const std::string& text) {
    ShowNewText(field, QString::fromStdString(text));
}

}  // namespace

// The voice tells a text's end from its own thread: the turns are woken by an
// event of the window's, queued for its loop.
MainWindow::MainWindow(ModuleState& state, const LocalClock& clock, const VoiceFactory& createVoice)
    : turns_(state.Voice, dialog_,
             [this] {
                 QMetaObject::invokeMethod(
                     this, [this] { turns_.RunPosted(); }, Qt::QueuedConnection);
             }),
      Timer1(this),
      handlers_(state, *this, clock, turns_) {
    SetUpWindow();
    SetUpControls(state.FaceCanvas);
    PlaceControlsByTheirSizes();
    SetTabOrder();
    Connect();
    turns_.RunNow([&] { handlers_.FormCreate(createVoice); });
}

// The voice goes first, silenced: the window closed mid-phrase ends the
// program at once.
MainWindow::~MainWindow() {
    turns_.RunNow([this] { handlers_.FormDestroy(); });
}

void MainWindow::SetUpWindow() {
    setObjectName(QStringLiteral("WdMain"));
    setWindowTitle(Text(texts::Caption));
    // The window is fixed at 340 x 419: the desktop's usual 9-point sans face is
    // too wide for the check boxes' captions there, this one fits every control.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    setFont(font);
    // No maximise box and a fixed size; minimising stays possible. Under a
    // Wayland compositor that draws no title bars (weston, mutter), Qt 6.4
    // draws its own, with a maximise button whatever these flags say: see
    // changeEvent.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ClientSize.width, ClientSize.height);
    const QScreen* const screen = QGuiApplication::primaryScreen();
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

void MainWindow::SetUpControls(const FaceCanvas& canvas) {
    for (const Control& control : Controls) AddControl(control, canvas);
    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(TimerIntervalMs);
    Timer1.setTimerType(Qt::PreciseTimer);
}

// The group box stands in the window, the face in the panel, and every other
// control in the group box.
QWidget& MainWindow::ParentFor(const Control& control) {
    switch (control.kind) {
        case ControlKind::GroupBox:
            return *this;
        case ControlKind::Image:
            return *widgets_[ControlId::Panel1];
        default:
            return *widgets_[ControlId::GroupBox1];
    }
}

void MainWindow::AddControl(const Control& control, const FaceCanvas& canvas) {
    widgets_[control.id] = MakeWidget(control, ParentFor(control), canvas);
    QWidget& widget = *widgets_[control.id];
    widget.setObjectName(QString::fromLatin1(control.objectName));
    if (control.accessibleName != nullptr) widget.setAccessibleName(Text(control.accessibleName));
    SetCaption(widget, control.kind, Text(control.caption));
    if (control.background) Paint(widget, control.kind, *control.background);
    if (control.readOnly) static_cast<QLineEdit&>(widget).setReadOnly(true);
    if (control.handCursor) widget.setCursor(Qt::PointingHandCursor);
    if (control.checked) static_cast<QCheckBox&>(widget).setChecked(true);
}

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
        if (widget.parentWidget() == widgets_[ControlId::GroupBox1]) {
            rect.translate(GroupBoxClient.left, GroupBoxClient.top);
        }
        widget.setGeometry(rect);
        if (control.id == ControlId::GroupBox1) groupBoxAt_ = rect.topLeft();
    }
}

void MainWindow::SetTabOrder() {
    const auto order = TabOrder();
    for (std::size_t i = 1; i < order.size(); ++i)
        setTabOrder(widgets_[order[i - 1]], widgets_[order[i]]);
}

void MainWindow::Connect() {
    connect(&Timer1, &QTimer::timeout, this,
            [this] { turns_.Run([this] { handlers_.Timer1Timer(); }); });
    connect(&Child<QToolButton>(ControlId::SpeedButton2), &QToolButton::clicked, this,
            [this] { turns_.Run([this] { handlers_.SpeedButton2Click(); }); });
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    // The window's platform side exists from the first show on.
    connect(windowHandle(), &QWindow::windowStateChanged, this,
            [this](Qt::WindowState state) { LiftSizeLimitsFor(state); });
    turns_.Run([this] { handlers_.FormShow(); });
}

// A compositor that maximises a window, or fills the screen with it, gives it
// that size and expects it taken: weston ends the connection of a window
// that keeps its own ("xdg_surface geometry does not match the configured
// maximized state"), and the program with it. Qt's own title bar asks the
// window for the state, and the compositor's size then comes bounded by the
// window's limits: they are lifted as the state is asked for, before the
// compositor answers.
void MainWindow::LiftSizeLimitsFor(Qt::WindowStates states) {
    if (!(states & (Qt::WindowMaximized | Qt::WindowFullScreen))) return;
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
}

// Back in the normal state, as the compositor reports it once it has given
// the window its size again, the size is fixed again. Fixing it as the state
// is asked for would show the compositor a small window while it still holds
// it maximised.
void MainWindow::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::WindowStateChange) return;
    if (windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized)) {
        LiftSizeLimitsFor(windowState());
    } else {
        setFixedSize(ClientSize.width, ClientSize.height);
    }
}

// In a window larger than its own size the clock stands in the middle; at its
// own size, where the layout put it.
void MainWindow::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const QPoint margin(std::max(0, (width() - ClientSize.width) / 2),
                        std::max(0, (height() - ClientSize.height) / 2));
    widgets_[ControlId::GroupBox1]->move(groupBoxAt_ + margin);
}

void MainWindow::SetFieldText(ControlId field, const std::string& text) {
    ShowField(Child<QLineEdit>(field), text);
}

bool MainWindow::IsChecked(ControlId box) const {
    return Child<QCheckBox>(box).isChecked();
}

std::string MainWindow::FreeText() const {
    return Child<QLineEdit>(ControlId::EdVox).text().toStdString();
}

void MainWindow::FocusFreeText() {
    // Before the window is active the focus only takes effect later, so the
    // selection is made here as well as on focus.
    QLineEdit& freeText = Child<QLineEdit>(ControlId::EdVox);
    freeText.setFocus(Qt::OtherFocusReason);
    freeText.selectAll();
}

void MainWindow::EnableTimer() {
    Timer1.start();
}

void MainWindow::FaceChanged(const PixelBox& changed) {
    widgets_[ControlId::Img1]->update(changed.left, changed.top, changed.right - changed.left,
                                      changed.bottom - changed.top);
}

// Qt tells screen readers of the change.
void MainWindow::DescribeFace(const std::string& text) {
    widgets_[ControlId::Img1]->setAccessibleDescription(QString::fromStdString(text));
}

}  // namespace orvalis::linux_app
