// The real Qt window on the offscreen platform: its controls against the
// control table, its start, its tick and its speak button.
#include "linux/window/main_window.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <QWindow>
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "resources/texts.h"
#include "ui/controls.h"
#include "ui/layout.h"
#include "window_fixture.h"

namespace orvalis::linux_app::testing {
namespace {

QString Text(const char* utf8) {
    return QString::fromUtf8(utf8);
}
QRect ToQRect(const Rect& r) {
    return {r.left, r.top, r.width, r.height};
}
QColor ToQColor(Colour c) {
    return {c.red, c.green, c.blue};
}

// Writes where `shown` differs from `canvas` as an image and returns how many
// pixels differ.
int DifferingPixels(const QImage& shown, const FaceCanvas& canvas, const QString& file) {
    // White where the two agree, red where they differ. It is saved only on a difference, and a
    // bare file name puts it in the test's working folder.
    QImage difference(FaceCanvas::Width, FaceCanvas::Height, QImage::Format_RGB888);
    difference.fill(Qt::white);
    int differing = 0;
    for (int y = 0; y < FaceCanvas::Height; ++y) {
        for (int x = 0; x < FaceCanvas::Width; ++x) {
            const QColor expected = ToQColor(canvas.Pixel(x, y));
            // A picture smaller than the canvas fails too: outside it pixelColor gives an invalid
            // colour, which equals none of the canvas's. One that is larger is not noticed, as
            // only the canvas's area is read.
            if (shown.pixelColor(x, y) != expected) {
                ++differing;
                difference.setPixelColor(x, y, Qt::red);
            }
        }
    }
    if (differing > 0) difference.save(file);
    return differing;
}

class MainWindowTest : public WindowTest {
  protected:
    // What the window should have measured, found once on this platform in its
    // font (Liberation Sans, 11 pixels): the labels' text, the check boxes' box,
    // gap and text, the edits' one line in their frame. The edits' widths, the
    // speak button and the face's frame are fixed.
    static NaturalSizes MeasuredSizes() {
        using enum ControlId;
        // Width, then height, in pixels. These are expected values written down by hand, not read
        // from the window, so another font or a changed way of measuring shows up as a wrong place
        // or size.
        NaturalSizes sizes;
        sizes[EdDate] = {70, 22};
        sizes[EdHeure] = {24, 22};
        sizes[Label1] = {6, 12};
        sizes[EdMinutes] = {24, 22};
        sizes[Label2] = {15, 12};
        sizes[EdSecondes] = {24, 22};
        sizes[Label3] = {6, 12};
        sizes[CheckBox1] = {98, 19};
        sizes[CheckBox2] = {101, 19};
        sizes[EdVox] = {172, 22};
        sizes[SpeedButton2] = SpeakButtonSize;
        sizes[Label4] = {50, 12};
        return sizes;
    }

    // The window's picture, less the free text, whose caret blinks.
    QImage WithoutCaret(QImage shown) const {
        const QWidget& freeText = Find<QWidget>("EdVox");
        // The field's corner is mapped to the window because its own position is relative to its
        // parent. The painter is a temporary: it ends with this statement, before the image is
        // returned.
        QPainter(&shown).fillRect(QRect(freeText.mapTo(window.get(), QPoint()), freeText.size()),
                                  Qt::black);
        return shown;
    }

    QImage ShownFace() const {
        // Brought to a format without alpha, so that its colours compare with the canvas's opaque
        // ones.
        return Find<QWidget>("Img1").grab().toImage().convertToFormat(QImage::Format_RGB888);
    }
};

TEST_F(MainWindowTest, IsAFixedCentredWindowThatCanBeMinimisedButNotMaximised) {
    Open();

    EXPECT_EQ(window->windowTitle(), Text(texts::Caption));
    EXPECT_EQ(window->size(), QSize(ClientSize.width, ClientSize.height));
    // Equal smallest and largest sizes are what keep the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), window->size());
    EXPECT_EQ(window->maximumSize(), window->size());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);

    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // One pixel is allowed because QRect's centre is rounded to whole pixels when a side is even.
    EXPECT_LE((window->geometry().center() - centre).manhattanLength(), 1);
}

// Maximised or full screen (Qt's own title bar under weston and mutter shows a
// maximise button, which asks the window for the state as here), the window
// takes the size the platform gives, the clock in its middle; restored, it is
// what it was, to the pixel.
TEST_F(MainWindowTest, MaximisedOrFullScreenTakesTheSizeGivenAndRestoredIsFixedAgain) {
    Open();
    // Taken before any change of state, as the reference for both passes. With the caret left in,
    // the comparison would depend on the moment of the blink.
    const QImage normal = WithoutCaret(window->grab().toImage());
    const QRect groupBox(8, 8, 324, 403);
    for (const Qt::WindowState state : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
        SCOPED_TRACE(state);
        // Asked of the QWindow, as the platform's title bar does, and not through showMaximized or
        // showFullScreen, so the window has to react to a state it did not ask for itself.
        window->windowHandle()->setWindowStates(state);
        // Delivers the change of state and the new size before anything is measured.
        QCoreApplication::processEvents();
        // The screen, less the frame the platform leaves around a maximised window.
        const QSize screen = QGuiApplication::primaryScreen()->size();
        EXPECT_GE(window->width(), screen.width() - 8);
        EXPECT_GE(window->height(), screen.height() - 8);
        // QWIDGETSIZE_MAX is Qt's value for no limit: the fixed size has to be lifted, or the
        // window could not fill the screen.
        EXPECT_EQ(window->maximumSize(), QSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        const QRect shown = Find<QWidget>("GroupBox1").geometry();
        // The clock moves to the middle but is not stretched. Its centre may be a pixel off, from
        // rounding.
        EXPECT_EQ(shown.size(), groupBox.size());
        EXPECT_LE((shown.center() - window->rect().center()).manhattanLength(), 1);

        window->windowHandle()->setWindowStates(Qt::WindowNoState);
        QCoreApplication::processEvents();
        EXPECT_EQ(window->size(), QSize(ClientSize.width, ClientSize.height));
        EXPECT_EQ(window->minimumSize(), window->size());
        EXPECT_EQ(window->maximumSize(), window->size());
        // Back at its first place, not merely at its first size: a leftover offset from the
        // centring would show here.
        EXPECT_EQ(Find<QWidget>("GroupBox1").geometry(), groupBox);
        EXPECT_EQ(WithoutCaret(window->grab().toImage()), normal);
    }
}

TEST_F(MainWindowTest, PlacesEveryControlByTheRulesWithItsMeasuredSize) {
    Open();
    // The rules are run on the expected sizes, so this checks two things at once: that the window
    // measured its controls as written above, and that it placed them where PlaceControls says.
    const ControlRects r = PlaceControls(MeasuredSizes());
    const QPoint client(GroupBoxClient.left, GroupBoxClient.top);
    for (const Control& c : Controls) {
        SCOPED_TRACE(c.objectName);
        const QWidget& widget = Find<QWidget>(c.objectName);
        // Only a direct child of the group box is shifted. The table gives its place from the
        // box's client area, while Qt counts from the box's outer corner. The image is a child of
        // the panel, so its place stands as it is.
        const bool inGroupBox = widget.parentWidget() == &Find<QWidget>("GroupBox1");
        EXPECT_EQ(widget.geometry(), ToQRect(r[c.id]).translated(inGroupBox ? client : QPoint()));
    }

    // The fixed frame of the face does not depend on the font.
    EXPECT_EQ(Find<QWidget>("GroupBox1").geometry(), QRect(8, 8, 324, 403));
    EXPECT_EQ(Find<QWidget>("Panel1").geometry(), QRect(QPoint(8, 0) + client, QSize(304, 304)));
    // 4 + 296 + 4 = 304: the image leaves a plain band of 4 pixels on each side of the panel.
    EXPECT_EQ(Find<QWidget>("Img1").geometry(), QRect(4, 4, 296, 296));
    EXPECT_EQ(Find<QWidget>("Img1").parentWidget(), &Find<QWidget>("Panel1"));
    EXPECT_EQ(Find<QWidget>("SpeedButton2").size(), QSize(36, 34));
}

// What a control shows as its text, whatever its kind.
QString ShownText(const QWidget& widget) {
    // Check boxes and the speak button both come under QAbstractButton. A widget of another kind
    // gives a null string, which compares equal to an empty caption.
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) return edit->text();
    if (const auto* label = qobject_cast<const QLabel*>(&widget)) return label->text();
    if (const auto* button = qobject_cast<const QAbstractButton*>(&widget)) return button->text();
    if (const auto* box = qobject_cast<const QGroupBox*>(&widget)) return box->title();
    return {};
}

// One test for each row of the table, each with a fixture and window of its own, so a failure
// names its control and a new row is covered without more code.
class ControlTableTest : public MainWindowTest, public ::testing::WithParamInterface<Control> {};

TEST_P(ControlTableTest, IsTheWidgetTheTableDescribes) {
    const Control& c = GetParam();
    Open();
    const QWidget& widget = Find<QWidget>(c.objectName);

    EXPECT_EQ(ShownText(widget), Text(c.caption));
    if (c.accessibleName != nullptr) {
        // The name is read through Qt's accessibility interface, as a screen reader gets it, and
        // not from the widget's property. The cast is needed because the query takes a pointer
        // that is not const.
        QAccessibleInterface* const accessible =
            QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&widget));
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), Text(c.accessibleName));
    }
    if (c.background) {
        // An edit paints its field with the Base colour. Another widget uses Window, and a child
        // widget fills itself with it only when autoFillBackground is on, so the palette alone
        // would not prove that the colour shows.
        const bool edit = c.kind == ControlKind::Edit;
        EXPECT_EQ(widget.palette().color(edit ? QPalette::Base : QPalette::Window),
                  ToQColor(*c.background));
        EXPECT_EQ(widget.autoFillBackground(), !edit);
    }
    if (const auto* edit = qobject_cast<const QLineEdit*>(&widget)) {
        EXPECT_EQ(edit->isReadOnly(), c.readOnly);
    }
    // The I-beam that Qt gives an editable QLineEdit by default is accepted for no control, the
    // free text included.
    EXPECT_EQ(widget.cursor().shape(), c.handCursor ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // A control without a tab position must refuse the focus altogether, by click as well as by
    // Tab.
    EXPECT_EQ(widget.focusPolicy() != Qt::NoFocus, c.tabPosition != NoTabStop);
    if (const auto* box = qobject_cast<const QCheckBox*>(&widget)) {
        EXPECT_TRUE(box->isChecked());
    }
}

// The object names end the tests' names, so they must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(EveryControl, ControlTableTest, ::testing::ValuesIn(Controls),
                         [](const auto& info) { return std::string(info.param.objectName); });

TEST_F(MainWindowTest, TheFilledControlsShowTheirColourOnScreen) {
    Open();
    // The spots are inside the group box's frame and in the panel's plain band.
    const std::pair<ControlId, QPoint> spots[] = {{ControlId::GroupBox1, {316, 397}},
                                                  {ControlId::Panel1, {301, 303}}};
    for (const auto& [id, spot] : spots) {
        const Control& c = ControlOf(id);
        SCOPED_TRACE(c.objectName);
        // Checked before the optional is read below. The loop goes on, so that the other control
        // is still tested.
        if (!c.background) {
            ADD_FAILURE() << "no colour of its own in the table";
            continue;
        }
        EXPECT_EQ(Find<QWidget>(c.objectName).grab().toImage().pixelColor(spot),
                  ToQColor(*c.background));
    }
}

TEST_F(MainWindowTest, StartsWithTheWholeFreeTextSelectedAndFocused) {
    Open();
    const auto& edVox = Find<QLineEdit>("EdVox");

    // The window remembers its focus widget even while it is not active. hasFocus, further down,
    // is true only once it is, hence the activation and the wait between the two.
    EXPECT_EQ(window->focusWidget(), &edVox);
    EXPECT_EQ(edVox.selectedText(), Text(texts::EdVox));

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(edVox.hasFocus());
    // Asked again because the focus event that comes with activation could have changed the
    // selection.
    EXPECT_EQ(edVox.selectedText(), Text(texts::EdVox));
}

TEST_F(MainWindowTest, TabsThroughTheControlsInTheTablesOrderAndNeverToTheSpeakButton) {
    Open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // From the free text (the focus at start) round the whole chain once.
    const auto order = TabOrder();
    const auto start = std::find(order.begin(), order.end(), ControlId::EdVox) - order.begin();
    // Step 1 is the control after the free text, and the modulo wraps past the table's end. The
    // last step, order.size(), lands on the free text again, which proves that the chain is
    // closed.
    for (std::size_t step = 1; step <= order.size(); ++step) {
        const Control& next = ControlOf(order[(start + step) % order.size()]);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Stops the test here, since the next line and the next key press both use this pointer.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(next.objectName));
    }

    // Tabbing into the free text selects it all again, once the focus event is over.
    QCoreApplication::processEvents();
    auto& edVox = Find<QLineEdit>("EdVox");
    EXPECT_EQ(edVox.selectedText(), Text(texts::EdVox));
}

TEST_F(MainWindowTest, TheSpeakButtonIsARaisedPictureButtonWithoutFocusOrShortcut) {
    Open();
    const auto& button = Find<QToolButton>("SpeedButton2");

    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(button.shortcut().isEmpty());
    EXPECT_TRUE(button.text().isEmpty());
    EXPECT_FALSE(button.autoRaise());
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(button.iconSize(), QSize(32, 26));

    // Asked for at the picture's own size, so that no scaling blends the edges and pixels can be
    // compared one to one.
    const QImage glyph = button.icon().pixmap(QSize(32, 26)).toImage();
    const QImage picture(QStringLiteral(":/orvalis/speak_button.bmp"));
    ASSERT_EQ(picture.size(), QSize(32, 26));
    int seeThrough = 0;
    for (int y = 0; y < 26; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool magenta = picture.pixelColor(x, y) == QColor(255, 0, 255);
            if (magenta) ++seeThrough;
            // Checked both ways: a magenta pixel must be fully transparent, and any other must not
            // be.
            EXPECT_EQ(glyph.pixelColor(x, y).alpha() == 0, magenta) << x << "," << y;
        }
    }
    // A picture with no magenta, or with nothing else, could pass the loop without showing that
    // the button has a visible shape on a clear ground.
    EXPECT_GT(seeThrough, 0);
    EXPECT_LT(seeThrough, 32 * 26);
}

TEST_F(MainWindowTest, TheTimerTicksEvery950MsPreciselyOnceShown) {
    // Created but not shown, to catch the timer before its start: it is the first show that starts
    // it, not the constructor.
    Create(RecordingFactory(speech));
    const auto& timer = Find<QTimer>("Timer1");
    EXPECT_FALSE(timer.isActive());

    Show();
    EXPECT_TRUE(timer.isActive());
    EXPECT_EQ(timer.interval(), 950);
    // Qt's default, a coarse timer, may be up to 5 % off, about 47 ms on 950, which could let a
    // second go by without a tick.
    EXPECT_EQ(timer.timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(state.Voice.IsEmpty());
}

TEST_F(MainWindowTest, BeforeTheFirstTickTheFieldsAreEmptyAndTheFaceIsTheCanvas) {
    // Set before the window opens, because the first show is when the state takes its time from
    // the clock.
    clock.Set(At(14, 5, 30));
    Open();

    // The hour is kept on twelve: 14 - 12 = 2. The minute and second are kept as they are.
    EXPECT_EQ(state.LastHour, 2);
    EXPECT_EQ(state.LastMinute, 5);
    EXPECT_EQ(state.LastSecond, 30);
    for (const char* name : {"EdDate", "EdHeure", "EdMinutes", "EdSecondes"}) {
        EXPECT_TRUE(Find<QLineEdit>(name).text().isEmpty()) << name;
    }
    // Compared with the canvas in the state, not with a stored picture: this shows that the window
    // displays what was drawn, not that the drawing is right.
    EXPECT_EQ(DifferingPixels(ShownFace(), state.FaceCanvas, "face-before-tick.png"), 0);
}

TEST_F(MainWindowTest, ATickWritesTheFourFieldsAndShowsTheCanvasPixelForPixel) {
    struct Case {
        const char* name;
        LocalDateTime at;
        const char* date;
        const char* hour;
        const char* minute;
        const char* second;
    };
    const Case cases[] = {
        {"morning", At(7, 5, 9), "15/12/2026", "7", "5", "9"},
        {"afternoon", At(14, 5, 30), "15/12/2026", "14", "5", "30"},
        {"midnight", At(0, 0, 0), "15/12/2026", "0", "0", "0"},
        {"last minute", At(23, 59, 59), "15/12/2026", "23", "59", "59"},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TickAt(c.at);
        EXPECT_EQ(Find<QLineEdit>("EdDate").text(), Text(c.date));
        EXPECT_EQ(Find<QLineEdit>("EdHeure").text(), Text(c.hour));
        EXPECT_EQ(Find<QLineEdit>("EdMinutes").text(), Text(c.minute));
        EXPECT_EQ(Find<QLineEdit>("EdSecondes").text(), Text(c.second));
        // QLineEdit puts its cursor at the end of a text it is given and scrolls to it, which
        // could hide the start of the date in a narrow field.
        EXPECT_EQ(Find<QLineEdit>("EdDate").cursorPosition(), 0);  // the day stays in sight
        EXPECT_EQ(
            DifferingPixels(ShownFace(), state.FaceCanvas, QString("face-%1.png").arg(c.name)), 0);
    }
    // The hands are there: the last tick painted the second hand's pink.
    const QImage face = ShownFace();
    // The comparison above would also hold if no hand were drawn on either side, so one pixel of
    // the second hand's colour is looked for. Both loops stop at the first one found.
    bool pink = false;
    for (int y = 0; y < face.height() && !pink; ++y) {
        for (int x = 0; x < face.width() && !pink; ++x) {
            pink = face.pixelColor(x, y) == ToQColor(colours::SecondPink);
        }
    }
    EXPECT_TRUE(pink);
}

// What each watched widget was asked to paint, by object name.
class PaintLog final : public QObject {
  public:
    // The log receives the widget's events before the widget does. Regions are kept by object
    // name, so watched widgets need different ones.
    void Watch(QWidget& widget) { widget.installEventFilter(this); }
    QRegion Painted(const char* name) const { return painted_.value(QString::fromLatin1(name)); }
    void Clear() { painted_.clear(); }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Paint events are added up, since one tick may repaint a widget in several pieces.
        if (event->type() == QEvent::Paint)
            painted_[watched->objectName()] += static_cast<QPaintEvent*>(event)->region();
        // False lets the event go on to the widget, which still has to paint itself.
        return false;
    }

  private:
    QHash<QString, QRegion> painted_;
};

// The smallest rectangle holding every pixel where the two canvases differ.
QRect ChangedBetween(const FaceCanvas& before, const FaceCanvas& after) {
    QRegion changed;
    for (int y = 0; y < FaceCanvas::Height; ++y) {
        for (int x = 0; x < FaceCanvas::Width; ++x) {
            if (!(before.Pixel(x, y) == after.Pixel(x, y))) changed += QRect(x, y, 1, 1);
        }
    }
    // Two equal canvases give an empty rectangle, the same as a widget that was not painted.
    return changed.boundingRect();
}

TEST_F(MainWindowTest, ATickRepaintsOnlyWhatChangedOfTheFaceAndOfTheFields) {
    struct Case {
        const char* name;
        LocalDateTime at;
        std::vector<const char*> fields;  // those whose text changes
    };
    // Each case starts from the time the one before left, so the order matters. From 14:05:12 to
    // 14:06:00 both minute and second change. From there to 15:00:00 the second stays at 0, so
    // only hour and minute are listed. The last one is midnight of the next day: the hour goes
    // from 15 to 0 and the minute stays at 0.
    const Case cases[] = {
        {"a second", At(14, 5, 12), {"EdSecondes"}},
        {"the same second again", At(14, 5, 12), {}},
        {"a minute", At(14, 6, 0), {"EdMinutes", "EdSecondes"}},
        {"an hour", At(15, 0, 0), {"EdHeure", "EdMinutes"}},
        {"a day", {.year = 2026, .month = 12, .day = 16}, {"EdDate", "EdHeure"}},
    };
    const char* const allFields[] = {"EdDate", "EdHeure", "EdMinutes", "EdSecondes"};
    clock.Set(At(14, 5, 10));
    Open();
    QCoreApplication::processEvents();  // the window is exposed: painting starts
    // A first tick fills the fields, which are empty until then. Otherwise the first case would
    // see all four change.
    TickAt(At(14, 5, 11));
    PaintLog log;
    log.Watch(Find<QWidget>("Img1"));
    for (const char* field : allFields) log.Watch(Find<QWidget>(field));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A copy, because the tick draws on the state's own canvas.
        const FaceCanvas before = state.FaceCanvas;
        // Also drops the paints that ShownFace caused at the end of the previous case, since
        // grabbing a widget makes it paint.
        log.Clear();
        TickAt(c.at);
        // Rectangles are compared, not exact shapes: repainting unchanged pixels between the
        // changed ones is accepted, but nothing outside them is.
        EXPECT_EQ(log.Painted("Img1").boundingRect(), ChangedBetween(before, state.FaceCanvas));
        for (const char* field : allFields) {
            // The string_view makes this compare the characters. Two plain pointers would compare
            // addresses.
            const bool changed = std::find(c.fields.begin(), c.fields.end(),
                                           std::string_view(field)) != c.fields.end();
            EXPECT_EQ(!log.Painted(field).isEmpty(), changed) << field;
        }
        EXPECT_EQ(
            DifferingPixels(ShownFace(), state.FaceCanvas, QString("face-%1.png").arg(c.name)), 0);
    }
}

TEST_F(MainWindowTest, AtSecondOneSaysWhatTheCheckedBoxesSelect) {
    struct Case {
        const char* name;
        bool hours;
        bool minutes;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {"both", true, true, {"quatorze heure", "cinq minute"}},
        {"hours only", true, false, {"quatorze heure"}},
        {"minutes only", false, true, {"cinq minute"}},
        {"neither", false, false, {}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Find<QCheckBox>("CheckBox1").setChecked(c.hours);
        Find<QCheckBox>("CheckBox2").setChecked(c.minutes);
        speech.spoken.clear();
        // The seconds before and after are ticked as well: speech at 0 or 2 would add phrases to
        // the list and fail the comparison, so this proves that second one alone speaks, and once.
        TickAt(At(14, 5, 0));
        TickAt(At(14, 5, 1));
        TickAt(At(14, 5, 2));
        EXPECT_EQ(speech.spoken, c.said);
    }
}

TEST_F(MainWindowTest, ClickingTheSpeakButtonSaysTheFreeTextAsItStands) {
    struct Case {
        const char* name;
        QString typed;
        std::string said;  // UTF-8
    };
    const Case cases[] = {
        {"initial", Text(texts::EdVox), "Un lapin blanc dans le champs"},
        {"empty", QString(), ""},
        {"accented", QStringLiteral("Où est l'été ? À Noël, ça."),
         "O\xC3\xB9 est l'\xC3\xA9t\xC3\xA9 ? \xC3\x80 No\xC3\xABl, \xC3\xA7"
         "a."},
        {"markup", QStringLiteral("<b>gras</b> & co"), "<b>gras</b> & co"},
    };
    Open();
    auto& edVox = Find<QLineEdit>("EdVox");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edVox.setText(c.typed);
        speech.spoken.clear();
        QTest::mouseClick(&Find<QToolButton>("SpeedButton2"), Qt::LeftButton);
        // Delivers what the click may have queued before the result is read and the next case
        // begins.
        QCoreApplication::sendPostedEvents();
        // Exactly one request for each click. An empty field still makes one, with an empty text,
        // and tags reach the engine as typed.
        EXPECT_EQ(speech.spoken, std::vector<std::string>{c.said});
    }
}

// A free text longer than a minute: every tick shows its time, the face and
// its description with it; the minute falling in the text is not said; fifty
// clicks meanwhile add nothing.
TEST_F(MainWindowTest, WhileALongFreeTextIsSaidEveryTickShowsItsTime) {
    Open();
    TickAt(At(14, 5, 30));
    // From here a phrase stays under way until speech.End is called, which stands in for a text
    // that takes long to say.
    speech.hold = true;
    auto& button = Find<QToolButton>("SpeedButton2");
    QTest::mouseClick(&button, Qt::LeftButton);
    // Counts on past the minute: 59 is 14:05:59, 60 becomes 14:06:00 and the last, 89, is
    // 14:06:29. So 61 is 14:06:01, when an announcement would be due.
    for (int second = 31; second < 60 + 30; ++second) {
        TickAt(At(14, 5 + second / 60, second % 60));
        ASSERT_EQ(Find<QLineEdit>("EdSecondes").text(), QString::number(second % 60));
        // Clicks at 40, 50, 60, 70 and 80, between ticks, to show that they neither queue a second
        // reading nor stop the display.
        if (second % 10 == 0) QTest::mouseClick(&button, Qt::LeftButton);
    }
    for (int i = 0; i < 50; ++i) QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(Find<QLineEdit>("EdMinutes").text(), "6");
    // The description pads the minute to two digits, while the field just above shows 6.
    EXPECT_EQ(Find<QWidget>("Img1").accessibleDescription(), "14 h 06");
    EXPECT_EQ(DifferingPixels(ShownFace(), state.FaceCanvas, "face-during-free-text.png"), 0);

    speech.End();
    QCoreApplication::sendPostedEvents();
    // One entry in all: neither the clicks nor the minute passed meanwhile were kept for later.
    EXPECT_EQ(speech.spoken, std::vector<std::string>{"Un lapin blanc dans le champs"});
    // Announcements work again at the next minute. The hold is still on, so the hour phrase does
    // not end and is the last one asked for.
    TickAt(At(14, 7, 1));
    EXPECT_EQ(speech.spoken.back(), "quatorze heure");
}

TEST_F(MainWindowTest, ShowingAgainDoesNotRestartAndOnlyDestroyingReleasesTheVoice) {
    clock.Set(At(14, 5, 30));
    Open();

    // Moved on so that a second start would be seen: it would set the last minute to 10 instead of
    // leaving it at 5.
    clock.Set(At(15, 10, 20));
    window->showMinimized();
    window->showNormal();
    window->hide();
    window->show();
    EXPECT_EQ(state.LastMinute, 5);  // FormShow ran once, at the first show

    window->close();  // ends the event loop, but the window lives on
    EXPECT_FALSE(state.Voice.IsEmpty());
    // The state belongs to the fixture and outlives the window, so it can still be read after
    // this.
    window.reset();
    EXPECT_TRUE(state.Voice.IsEmpty());
}

}  // namespace
}  // namespace orvalis::linux_app::testing
