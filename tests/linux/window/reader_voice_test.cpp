// The screen reader as the voice, with no screen reader listening: the user
// is told once, in the clock's own words, and the window goes on; what the
// clock then hands over is said nowhere, in silence. (A reader listening is
// tested beside the real Orca: tests/linux/desktop/reader_voice_test.py.)
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QtGlobal>

#include "dialog_robot.h"
#include "linux/voices/voice_choice.h"
#include "resources/texts.h"
#include "window_fixture.h"
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
#include "linux/voices/reader_voice.h"
#endif

namespace orvalis::linux_app::testing {
namespace {

using ReaderVoiceTest = WindowTest;

TEST_F(ReaderVoiceTest, WithNoReaderListeningTheUserIsToldOnceAndTheClockGoesOn) {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    // Qt's offscreen platform has no accessibility bridge: nothing listens.
    ASSERT_FALSE(ReaderVoice::ReaderListening());
    DialogRobot robot(QString::fromUtf8(texts::Continue));
    Create(EngineFor(VoiceChoice::ScreenReader));
    Show();
    EXPECT_TRUE(robot.Answered().isEmpty());  // nothing is told before a text

    TickAt(At(14, 5, 0));
    TickAt(At(14, 5, 1));
    const QStringList told = {QString::fromUtf8(
        "Aucun lecteur d'écran n'écoute : l'horloge ne dit rien, ni les annonces ni le texte "
        "libre, tant qu'aucun lecteur d'écran (Orca) n'est lancé.")};
    EXPECT_TRUE(QTest::qWaitFor([&] { return !robot.Answered().isEmpty(); }, 5000));
    EXPECT_EQ(robot.Answered(), told);

    // Told once: the free text and the next minute end in silence.
    QTest::mouseClick(&Find<QToolButton>("SpeedButton2"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    TickAt(At(14, 6, 1));
    TickAt(At(14, 6, 2));
    QTest::qWait(200);
    EXPECT_EQ(robot.Answered(), told);
    EXPECT_EQ(Find<QLineEdit>("EdSecondes").text(), "2");
    EXPECT_FALSE(state.Voice.IsEmpty());
#else
    GTEST_SKIP() << "built with Qt " QT_VERSION_STR
                    ", which cannot hand a screen reader an announcement (Qt 6.8 and later)";
#endif
}

}  // namespace
}  // namespace orvalis::linux_app::testing
