// The real Qt window on the offscreen platform: its controls against the
// control table, its start, its tick and its speak button.
#include "main_window.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QDate>
#include <QFontMetrics>
#include <QGroupBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QScreen>
#include <QTest>
#include <QToolButton>
#include <string>
#include <vector>

#include "layout.h"
#include "system_clock.h"
#include "texts.h"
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
    // White where the two agree and red where they differ. Only the canvas's own area is compared.
    QImage difference(FaceCanvas::Width, FaceCanvas::Height, QImage::Format_RGB888);
    difference.fill(Qt::white);
    int differing = 0;
    for (int y = 0; y < FaceCanvas::Height; ++y) {
        for (int x = 0; x < FaceCanvas::Width; ++x) {
            const QColor expected = ToQColor(canvas.Pixel(x, y));
            if (shown.pixelColor(x, y) != expected) {
                ++differing;
                difference.setPixelColor(x, y, Qt::red);
            }
        }
    }
    // Written only when something differs, and the callers' bare file names put it in the working
    // directory. A run without differences leaves an image from an earlier run as it was.
    if (differing > 0) difference.save(file);
    return differing;
}

// Adds to the window fixture the two things that the layout and face tests compare with: sizes
// measured from the live controls, and the face as it is painted.
class MainWindowTest : public WindowTest {
  protected:
    // What the window should have measured, from its controls' own fonts.
    NaturalSizes MeasuredSizes() const {
        // The reference sizes are the starting point, and only the heights of the edits and the
        // sizes of the labels and check boxes are replaced. Everything else, such as the widths of
        // the edits, keeps its reference value.
        NaturalSizes sizes = ReferenceSizes();
        // A label measures as the advance of its text by the height of its font, not as its size
        // hint.
        const auto label = [this](const char* name) {
            const QLabel& l = Find<QLabel>(name);
            const QFontMetrics metrics(l.font());
            return Size{metrics.horizontalAdvance(l.text()), metrics.height()};
        };
        const auto box = [this](const char* name) {
            const QSize hint = Find<QCheckBox>(name).sizeHint();
            return Size{hint.width(), hint.height()};
        };
        const auto editHeight = [this](const char* name) {
            return Find<QLineEdit>(name).sizeHint().height();
        };
        sizes.EdDate.height = editHeight("EdDate");
        sizes.EdHeure.height = editHeight("EdHeure");
        sizes.EdMinutes.height = editHeight("EdMinutes");
        sizes.EdSecondes.height = editHeight("EdSecondes");
        sizes.EdVox.height = editHeight("EdVox");
        sizes.Label1 = label("Label1");
        sizes.Label2 = label("Label2");
        sizes.Label3 = label("Label3");
        sizes.Label4 = label("Label4");
        sizes.CheckBox1 = box("CheckBox1");
        sizes.CheckBox2 = box("CheckBox2");
        return sizes;
    }

    // The widget is rendered afresh into an image. RGB888 has no alpha, so its pixels can equal
    // the opaque colours that ToQColor makes; QColor's comparison takes alpha into account.
    QImage ShownFace() const {
        return Find<QWidget>("Img1").grab().toImage().convertToFormat(QImage::Format_RGB888);
    }
};

TEST_F(MainWindowTest, IsAFixedCentredWindowThatCanBeMinimisedButNotMaximised) {
    Open();

    EXPECT_EQ(window->windowTitle(), Text(texts::Caption));
    EXPECT_EQ(window->size(), QSize(ClientSize.width, ClientSize.height));
    // Equal least and greatest sizes are what keep the user from resizing the window.
    EXPECT_EQ(window->minimumSize(), window->size());
    EXPECT_EQ(window->maximumSize(), window->size());
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);

    const QPoint centre = QGuiApplication::primaryScreen()->availableGeometry().center();
    // A centre is rounded to whole pixels, so the two may lie one pixel apart along one axis.
    EXPECT_LE((window->geometry().center() - centre).manhattanLength(), 1);
}

TEST_F(MainWindowTest, PlacesEveryControlByTheRulesWithItsMeasuredSize) {
    Open();
    // The expected places come from the layout rules, fed with sizes measured here from the
    // controls on show, so the test holds whatever font the machine has.
    const ControlRects r = PlaceControls(MeasuredSizes());
    // The rules count from the inside of the group box, while Qt counts a child's geometry from
    // its parent's outer corner. This offset turns the one into the other.
    const QPoint client(GroupBoxClient.left, GroupBoxClient.top);

    struct Case {
        const char* name;
        Rect inParentClient;
        QPoint clientOrigin;
    };
    // The group box lies directly in the window and the face in the panel, so those two take no
    // offset. The others are children of the group box and take its client origin.
    const Case cases[] = {
        {"GroupBox1", r.GroupBox1, {}},
        {"Panel1", r.Panel1, client},
        {"Img1", r.Img1, {}},
        {"EdDate", r.EdDate, client},
        {"EdHeure", r.EdHeure, client},
        {"Label1", r.Label1, client},
        {"EdMinutes", r.EdMinutes, client},
        {"Label2", r.Label2, client},
        {"EdSecondes", r.EdSecondes, client},
        {"Label3", r.Label3, client},
        {"CheckBox1", r.CheckBox1, client},
        {"CheckBox2", r.CheckBox2, client},
        {"EdVox", r.EdVox, client},
        {"SpeedButton2", r.SpeedButton2, client},
        {"Label4", r.Label4, client},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Find<QWidget>(c.name).geometry(),
                  ToQRect(c.inParentClient).translated(c.clientOrigin));
    }

    // The fixed frame of the face does not depend on the font.
    EXPECT_EQ(Find<QWidget>("GroupBox1").geometry(), QRect(8, 8, 324, 403));
    EXPECT_EQ(Find<QWidget>("Panel1").geometry(), QRect(QPoint(8, 0) + client, QSize(304, 304)));
    // The face leaves a rim of 4 pixels on each side of the panel: 4 + 296 + 4 = 304.
    EXPECT_EQ(Find<QWidget>("Img1").geometry(), QRect(4, 4, 296, 296));
    // A geometry is relative to the parent, so the numbers above fix the place of the face only
    // together with its parent.
    EXPECT_EQ(Find<QWidget>("Img1").parentWidget(), &Find<QWidget>("Panel1"));
    EXPECT_EQ(Find<QWidget>("SpeedButton2").size(), QSize(36, 34));
}

TEST_F(MainWindowTest, ShowsTheControlTablesTextsColoursCursorsAndStates) {
    Open();
    struct Case {
        const char* name;
        QString text;
        QPalette::ColorRole role;
        Colour colour;
        bool readOnly;
        Qt::CursorShape cursor;
    };
    const Case edits[] = {
        {"EdDate", "", QPalette::Base, colours::Cream, true, Qt::ArrowCursor},
        {"EdHeure", "", QPalette::Base, colours::Cream, true, Qt::ArrowCursor},
        {"EdMinutes", "", QPalette::Base, colours::Cream, true, Qt::ArrowCursor},
        {"EdSecondes", "", QPalette::Base, colours::Cream, true, Qt::ArrowCursor},
        {"EdVox",
         Text(texts::EdVox),
         QPalette::Base,
         {191, 222, 150},
         false,
         Qt::PointingHandCursor},
    };
    for (const Case& c : edits) {
        SCOPED_TRACE(c.name);
        const auto& edit = Find<QLineEdit>(c.name);
        EXPECT_EQ(edit.text(), c.text);
        EXPECT_EQ(edit.palette().color(c.role), ToQColor(c.colour));
        EXPECT_EQ(edit.isReadOnly(), c.readOnly);
        EXPECT_EQ(edit.cursor().shape(), c.cursor);
    }

    // The spots are inside the group box's frame and in the panel's plain band.
    const Case fills[] = {
        {"GroupBox1", "", QPalette::Window, {166, 202, 240}, false, Qt::ArrowCursor},
        {"Panel1", "", QPalette::Window, {194, 219, 245}, false, Qt::ArrowCursor},
    };
    // The group box is 324 by 403, so its spot lies 7 pixels in from the last column and 5 up from
    // the last row. The face ends at column 4 + 296 - 1 = 299 of the panel, so column 301 is clear
    // of it.
    const QPoint spots[] = {{316, 397}, {301, 303}};
    // Of these cases only the name, the role and the colour are read; the other members just fill
    // the struct.
    for (std::size_t i = 0; i < std::size(fills); ++i) {
        const Case& c = fills[i];
        SCOPED_TRACE(c.name);
        auto& widget = Find<QWidget>(c.name);
        // A child widget does not paint its palette's window colour by itself unless this is set.
        // The palette and a painted pixel are then checked separately, since a right palette does
        // not prove a right picture.
        EXPECT_TRUE(widget.autoFillBackground());
        EXPECT_EQ(widget.palette().color(c.role), ToQColor(c.colour));
        EXPECT_EQ(widget.grab().toImage().pixelColor(spots[i]), ToQColor(c.colour));
    }
    EXPECT_TRUE(Find<QGroupBox>("GroupBox1").title().isEmpty());

    const std::pair<const char*, const char*> labels[] = {
        {"Label1", texts::Label1},
        {"Label2", texts::Label2},
        {"Label3", texts::Label3},
        {"Label4", texts::Label4},
    };
    for (const auto& [name, text] : labels) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Find<QLabel>(name).text(), Text(text));
    }

    const std::pair<const char*, const char*> boxes[] = {
        {"CheckBox1", texts::CheckBox1},
        {"CheckBox2", texts::CheckBox2},
    };
    for (const auto& [name, text] : boxes) {
        SCOPED_TRACE(name);
        const auto& box = Find<QCheckBox>(name);
        EXPECT_EQ(box.text(), Text(text));
        EXPECT_TRUE(box.isChecked());
        EXPECT_EQ(box.cursor().shape(), Qt::PointingHandCursor);
    }
}

TEST_F(MainWindowTest, GivesEveryControlANameForScreenReaders) {
    Open();
    const std::pair<const char*, const char*> cases[] = {
        {"Img1", texts::FaceName},
        {"EdDate", texts::DateName},
        {"EdHeure", texts::HourName},
        {"EdMinutes", texts::MinuteName},
        {"EdSecondes", texts::SecondName},
        {"EdVox", texts::FreeTextName},
        {"SpeedButton2", texts::SpeakButtonName},
        {"Label1", texts::Label1},
        {"Label2", texts::Label2},
        {"Label3", texts::Label3},
        {"Label4", texts::Label4},
        {"CheckBox1", texts::CheckBox1},
        {"CheckBox2", texts::CheckBox2},
    };
    for (const auto& [name, accessibleName] : cases) {
        SCOPED_TRACE(name);
        // The name is asked for through Qt's accessibility interface, the way a screen reader gets
        // it, and not read from a property of the widget.
        QAccessibleInterface* const accessible =
            QAccessible::queryAccessibleInterface(&Find<QWidget>(name));
        // Fatal, because the next line goes through the pointer.
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), Text(accessibleName));
    }
}

TEST_F(MainWindowTest, StartsWithTheWholeFreeTextSelectedAndFocused) {
    Open();
    const auto& edVox = Find<QLineEdit>("EdVox");

    // The window remembers which child is to have the focus even while it is inactive. hasFocus()
    // is true only in the active window, so that is checked after the activation below.
    EXPECT_EQ(window->focusWidget(), &edVox);
    EXPECT_EQ(edVox.selectedText(), Text(texts::EdVox));

    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    EXPECT_TRUE(edVox.hasFocus());
    // Checked a second time because gaining the focus could change the selection.
    EXPECT_EQ(edVox.selectedText(), Text(texts::EdVox));
}

TEST_F(MainWindowTest, TabsThroughTheControlsInTheTablesOrderAndNeverToTheSpeakButton) {
    Open();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));

    // From the free text (the focus at start) round the whole chain once.
    const char* const expected[] = {"CheckBox2",  "EdDate",    "EdHeure", "EdMinutes",
                                    "EdSecondes", "CheckBox1", "EdVox"};
    for (const char* name : expected) {
        // Each key goes to whichever control has the focus now, so the loop follows the real
        // chain. One stop too many, such as the speak button, would shift each name after it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // Fatal, since the name is read through this pointer and the next key is sent to it.
        ASSERT_NE(QApplication::focusWidget(), nullptr);
        EXPECT_EQ(QApplication::focusWidget()->objectName(), QString::fromLatin1(name));
    }

    // Tabbing into the free text selects it all again.
    auto& edVox = Find<QLineEdit>("EdVox");
    EXPECT_EQ(edVox.selectedText(), Text(texts::EdVox));
}

TEST_F(MainWindowTest, TheSpeakButtonIsARaisedPictureButtonWithoutFocusOrShortcut) {
    Open();
    const auto& button = Find<QToolButton>("SpeedButton2");

    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(button.shortcut().isEmpty());
    EXPECT_TRUE(button.text().isEmpty());
    // With autoRaise the button would look raised only under the pointer; without it the edge is
    // drawn all the time.
    EXPECT_FALSE(button.autoRaise());
    EXPECT_EQ(button.cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(button.iconSize(), QSize(32, 26));

    // The icon has to be transparent exactly where the bitmap is pure magenta (255, 0, 255): a
    // magenta pixel that shows fails, and so does a picture pixel that is lost.
    const QImage glyph = button.icon().pixmap(QSize(32, 26)).toImage();
    const QImage picture(QStringLiteral(":/orvalis/speak_button.bmp"));
    // A bitmap that could not be loaded has the size 0 by 0, so the test ends here before reading
    // its pixels.
    ASSERT_EQ(picture.size(), QSize(32, 26));
    int seeThrough = 0;
    for (int y = 0; y < 26; ++y) {
        for (int x = 0; x < 32; ++x) {
            const bool magenta = picture.pixelColor(x, y) == QColor(255, 0, 255);
            if (magenta) ++seeThrough;
            EXPECT_EQ(glyph.pixelColor(x, y).alpha() == 0, magenta) << x << "," << y;
        }
    }
    // Both kinds of pixel must occur, otherwise the loop would have checked only one side of the
    // rule.
    EXPECT_GT(seeThrough, 0);
    EXPECT_LT(seeThrough, 32 * 26);
}

TEST_F(MainWindowTest, TheTimerTicksEvery950MsPreciselyOnceShown) {
    // Created without being shown, unlike Open() in the other tests, so that the timer can be seen
    // at rest first.
    Create(RecordingFactory(speech));
    const auto& timer = Find<QTimer>("Timer1");
    EXPECT_FALSE(timer.isActive());

    Show();
    EXPECT_TRUE(timer.isActive());
    // Shorter than a second, so ticks that come on time miss no second, though one may be met
    // twice: ticks at 0.00, 0.95, 1.90 and 2.85 s fall in seconds 0, 0, 1 and 2.
    EXPECT_EQ(timer.interval(), 950);
    EXPECT_EQ(timer.timerType(), Qt::PreciseTimer);
    EXPECT_FALSE(state.Voice.IsEmpty());
}

TEST_F(MainWindowTest, BeforeTheFirstTickTheFieldsAreEmptyAndTheFaceIsTheCanvas) {
    // Set before the window opens, because the first show takes its starting time from the clock.
    clock.Set(At(14, 5, 30));
    Open();

    // The hour is kept as on a twelve-hour dial: 14 - 12 = 2.
    EXPECT_EQ(state.LastHour, 2);
    EXPECT_EQ(state.LastMinute, 5);
    EXPECT_EQ(state.LastSecond, 30);
    for (const char* name : {"EdDate", "EdHeure", "EdMinutes", "EdSecondes"}) {
        EXPECT_TRUE(Find<QLineEdit>(name).text().isEmpty()) << name;
    }
    // No tick has come yet, so the face must already show the canvas as the start left it.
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
    // The numbers are written without leading zeros, and the hour field counts to 23, unlike the
    // hour kept for the dial.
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
        EXPECT_EQ(Find<QLineEdit>("EdDate").cursorPosition(), 0);  // the day stays in sight
        EXPECT_EQ(
            DifferingPixels(ShownFace(), state.FaceCanvas, QString("face-%1.png").arg(c.name)), 0);
    }
    // The hands are there: the last tick painted the second hand's pink.
    const QImage face = ShownFace();
    // Equality with the canvas would also hold if neither had any hands, so one colour that only a
    // painted hand brings is looked for. The search stops at the first such pixel.
    bool pink = false;
    for (int y = 0; y < face.height() && !pink; ++y) {
        for (int x = 0; x < face.width() && !pink; ++x) {
            pink = face.pixelColor(x, y) == ToQColor(colours::SecondPink);
        }
    }
    EXPECT_TRUE(pink);
}

TEST_F(MainWindowTest, AtSecondOneSaysWhatTheCheckedBoxesSelect) {
    struct Case {
        const char* name;
        bool hours;
        bool minutes;
        std::vector<std::u16string> said;
    };
    const Case cases[] = {
        {"both", true, true, {u"quatorze heure", u"cinq minute"}},
        {"hours only", true, false, {u"quatorze heure"}},
        {"minutes only", false, true, {u"cinq minute"}},
        {"neither", false, false, {}},
    };
    Open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Find<QCheckBox>("CheckBox1").setChecked(c.hours);
        Find<QCheckBox>("CheckBox2").setChecked(c.minutes);
        // The recorder gathers what is said from case to case, so it is emptied before the ticks
        // that count.
        speech.spoken.clear();
        // Seconds 0, 1 and 2 in turn: only the middle one may speak. A phrase said at 0 or 2 as
        // well would make the list longer than expected.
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
        std::u16string said;
    };
    // The empty text is still passed to the voice, as one empty phrase and not as silence without
    // a call. Markup characters arrive unchanged.
    const Case cases[] = {
        {"initial", Text(texts::EdVox), u"Un lapin blanc dans le champs"},
        {"empty", QString(), u""},
        {"accented", QStringLiteral("Où est l'été ? À Noël, ça."),
         u"O\u00f9 est l'\u00e9t\u00e9 ? \u00c0 No\u00ebl, \u00e7a."},
        {"markup", QStringLiteral("<b>gras</b> & co"), u"<b>gras</b> & co"},
    };
    Open();
    auto& edVox = Find<QLineEdit>("EdVox");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edVox.setText(c.typed);
        speech.spoken.clear();
        QTest::mouseClick(&Find<QToolButton>("SpeedButton2"), Qt::LeftButton);
        // A list of exactly one phrase, so a click that spoke twice would fail too.
        EXPECT_EQ(speech.spoken, std::vector<std::u16string>{c.said});
    }
}

TEST_F(MainWindowTest, ShowingAgainDoesNotRestartAndOnlyDestroyingReleasesTheVoice) {
    clock.Set(At(14, 5, 30));
    Open();

    // A time unlike the first one, so that a second start would show: LastMinute would become 10
    // instead of 5.
    clock.Set(At(15, 10, 20));
    // Minimising, restoring, hiding and showing again each bring the window back without counting
    // as a first show.
    window->showMinimized();
    window->showNormal();
    window->hide();
    window->show();
    EXPECT_EQ(state.LastMinute, 5);  // FormShow ran once, at the first show

    window->close();  // ends the event loop, but the window lives on
    EXPECT_FALSE(state.Voice.IsEmpty());
    // The state belongs to the fixture and not to the window, so it can still be read after the
    // window is destroyed.
    window.reset();
    EXPECT_TRUE(state.Voice.IsEmpty());
}

TEST(SystemClock, WritesTheDateInTheUsersShortFormat) {
    const LocalDateTime when = At(14, 5, 30);
    // The expected date is made by Qt from the machine's own locale, so the test holds in any
    // country's format.
    EXPECT_EQ(QString::fromStdString(SystemClock().ShortDate(when)),
              QLocale::system().toString(QDate(2026, 12, 15), QLocale::ShortFormat));
    // The real time cannot be known beforehand, so only the range is checked: months count from 1
    // and hours end at 23.
    const LocalDateTime now = SystemClock().Now();
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.hour, 23);
}

}  // namespace
}  // namespace orvalis::linux_app::testing
