#include "main_window.h"

#include <QFont>
#include <QGuiApplication>
#include <QPalette>
#include <QScreen>
#include <QShowEvent>
#include <QStyle>

#include "control_metrics.h"
#include "handler_dispatch.h"
#include "layout.h"
#include "texts.h"

namespace orvalis::linux_app {
namespace {

constexpr Colour SkyBlue{166, 202, 240};
constexpr Colour PanelBlue{194, 219, 245};
constexpr Colour FreeTextGreen{191, 222, 150};

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}

void Paint(QWidget& widget, QPalette::ColorRole role, Colour colour) {
    QPalette palette = widget.palette();
    palette.setColor(role, QColor(colour.red, colour.green, colour.blue));
    widget.setPalette(palette);
}

void Fill(QWidget& widget, Colour colour) {
    Paint(widget, QPalette::Window, colour);
    widget.setAutoFillBackground(true);
}

void Name(QWidget& widget, const char* objectName, const char* accessibleName) {
    widget.setObjectName(QString::fromLatin1(objectName));
    if (accessibleName != nullptr) widget.setAccessibleName(Text(accessibleName));
}

QRect ToQRect(const Rect& r) {
    return {r.left, r.top, r.width, r.height};
}

// Rectangles of GroupBox1's children are given in its client area.
QRect InGroupBox(const Rect& r) {
    return ToQRect(r).translated(GroupBoxClient.left, GroupBoxClient.top);
}

// A field too narrow for its text shows the beginning, where a date has its day.
void ShowField(QLineEdit& field, const std::string& text) {
    field.setText(QString::fromStdString(text));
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
      Label1(Text(texts::Label1), &GroupBox1),
      EdMinutes(&GroupBox1),
      Label2(Text(texts::Label2), &GroupBox1),
      EdSecondes(&GroupBox1),
      Label3(Text(texts::Label3), &GroupBox1),
      CheckBox1(Text(texts::CheckBox1), &GroupBox1),
      CheckBox2(Text(texts::CheckBox2), &GroupBox1),
      EdVox(Text(texts::EdVox), &GroupBox1),
      SpeedButton2(&GroupBox1),
      Label4(Text(texts::Label4), &GroupBox1),
      Timer1(this),
      handlers_(state, *this, clock) {
    SetUpWindow();
    SetUpControls();
    PlaceControlsByTheirSizes();
    SetTabOrder();
    Connect();
    RunHandlerNow([&] { handlers_.FormCreate(createEngine); });
}

MainWindow::~MainWindow() {
    RunHandlerNow([this] { handlers_.FormDestroy(); });
}

void MainWindow::SetUpWindow() {
    setObjectName(QStringLiteral("WdMain"));
    setWindowTitle(Text(texts::Caption));
    // The window is fixed at 340 x 419: the desktop's usual 9-point sans face is
    // too wide for the check boxes' captions there, this one fits every control.
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPixelSize(11);
    setFont(font);
    // No maximise box and a fixed size; minimising stays possible.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFixedSize(ClientSize.width, ClientSize.height);
    const QScreen* const screen = QGuiApplication::primaryScreen();
    setGeometry(
        QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry()));
}

void MainWindow::SetUpControls() {
    Name(GroupBox1, "GroupBox1", nullptr);
    Fill(GroupBox1, SkyBlue);
    Name(Panel1, "Panel1", nullptr);
    Fill(Panel1, PanelBlue);
    Name(Img1, "Img1", texts::FaceName);

    Name(EdDate, "EdDate", texts::DateName);
    Name(EdHeure, "EdHeure", texts::HourName);
    Name(EdMinutes, "EdMinutes", texts::MinuteName);
    Name(EdSecondes, "EdSecondes", texts::SecondName);
    for (QLineEdit* const field : {&EdDate, &EdHeure, &EdMinutes, &EdSecondes}) {
        field->setReadOnly(true);
        Paint(*field, QPalette::Base, colours::Cream);
    }

    Name(Label1, "Label1", texts::Label1);
    Name(Label2, "Label2", texts::Label2);
    Name(Label3, "Label3", texts::Label3);
    Name(Label4, "Label4", texts::Label4);

    Name(CheckBox1, "CheckBox1", texts::CheckBox1);
    Name(CheckBox2, "CheckBox2", texts::CheckBox2);
    for (QCheckBox* const box : {&CheckBox1, &CheckBox2}) {
        box->setChecked(true);
        box->setCursor(Qt::PointingHandCursor);
    }

    Name(EdVox, "EdVox", texts::FreeTextName);
    Paint(EdVox, QPalette::Base, FreeTextGreen);
    EdVox.setCursor(Qt::PointingHandCursor);

    Name(SpeedButton2, "SpeedButton2", texts::SpeakButtonName);
    SpeedButton2.setCursor(Qt::PointingHandCursor);

    Timer1.setObjectName(QStringLiteral("Timer1"));
    Timer1.setInterval(TimerIntervalMs);
    Timer1.setTimerType(Qt::PreciseTimer);
}

void MainWindow::PlaceControlsByTheirSizes() {
    // The edits keep their designed widths and take their height from the font.
    NaturalSizes sizes = ReferenceSizes();
    sizes.EdDate.height = EditHeight(EdDate);
    sizes.EdHeure.height = EditHeight(EdHeure);
    sizes.EdMinutes.height = EditHeight(EdMinutes);
    sizes.EdSecondes.height = EditHeight(EdSecondes);
    sizes.EdVox.height = EditHeight(EdVox);
    sizes.Label1 = LabelSize(Label1);
    sizes.Label2 = LabelSize(Label2);
    sizes.Label3 = LabelSize(Label3);
    sizes.Label4 = LabelSize(Label4);
    sizes.CheckBox1 = CheckBoxSize(CheckBox1);
    sizes.CheckBox2 = CheckBoxSize(CheckBox2);

    const ControlRects r = PlaceControls(sizes);
    GroupBox1.setGeometry(ToQRect(r.GroupBox1));
    Panel1.setGeometry(InGroupBox(r.Panel1));
    Img1.setGeometry(ToQRect(r.Img1));
    EdDate.setGeometry(InGroupBox(r.EdDate));
    EdHeure.setGeometry(InGroupBox(r.EdHeure));
    Label1.setGeometry(InGroupBox(r.Label1));
    EdMinutes.setGeometry(InGroupBox(r.EdMinutes));
    Label2.setGeometry(InGroupBox(r.Label2));
    EdSecondes.setGeometry(InGroupBox(r.EdSecondes));
    Label3.setGeometry(InGroupBox(r.Label3));
    CheckBox1.setGeometry(InGroupBox(r.CheckBox1));
    CheckBox2.setGeometry(InGroupBox(r.CheckBox2));
    EdVox.setGeometry(InGroupBox(r.EdVox));
    SpeedButton2.setGeometry(InGroupBox(r.SpeedButton2));
    Label4.setGeometry(InGroupBox(r.Label4));
}

void MainWindow::SetTabOrder() {
    // CheckBox2 comes after the free text, not after CheckBox1.
    QWidget* const order[] = {&EdDate,    &EdHeure, &EdMinutes, &EdSecondes,
                              &CheckBox1, &EdVox,   &CheckBox2};
    for (std::size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);
}

void MainWindow::Connect() {
    connect(&Timer1, &QTimer::timeout, this,
            [this] { RunHandler([this] { handlers_.Timer1Timer(); }); });
    connect(&SpeedButton2, &QToolButton::clicked, this,
            [this] { RunHandler([this] { handlers_.SpeedButton2Click(); }); });
}

void MainWindow::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (shown_) return;
    shown_ = true;
    RunHandler([this] { handlers_.FormShow(); });
}

void MainWindow::SetDateText(const std::string& text) {
    ShowField(EdDate, text);
}
void MainWindow::SetHourText(const std::string& text) {
    ShowField(EdHeure, text);
}
void MainWindow::SetMinuteText(const std::string& text) {
    ShowField(EdMinutes, text);
}
void MainWindow::SetSecondText(const std::string& text) {
    ShowField(EdSecondes, text);
}
bool MainWindow::HourBoxChecked() const {
    return CheckBox1.isChecked();
}
bool MainWindow::MinuteBoxChecked() const {
    return CheckBox2.isChecked();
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
    Timer1.start();
}
void MainWindow::FaceChanged() {
    Img1.update();
}

}  // namespace orvalis::linux_app
