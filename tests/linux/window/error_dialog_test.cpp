// Errors that escape the window's handlers: caught at their dispatch, shown in
// one dialog at a time, and either gone past or ending the program.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <cstdlib>

#include "dialog_robot.h"
#include "resources/texts.h"
#include "window_fixture.h"

namespace orvalis::linux_app::testing {
namespace {

const QString Continue = QString::fromUtf8(texts::Continue);
const QString Quit = QString::fromUtf8(texts::Quit);

using ErrorDialogTest = WindowTest;

TEST_F(ErrorDialogTest, AFailingEngineShowsOneDialogAndGoingOnOpensARunningClock) {
    DialogRobot robot(Continue);
    Create(FailingFactory("Aucune voix n'est installée."));

    EXPECT_EQ(robot.Answered(), QStringList{"Aucune voix n'est installée."});
    EXPECT_TRUE(state.Voice.IsEmpty());

    Show();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Find<QTimer>("Timer1").isActive());
    TickAt(At(14, 5, 30));
    EXPECT_EQ(Find<QLineEdit>("EdSecondes").text(), "30");
    EXPECT_EQ(robot.Answered().size(), 1);
}

TEST_F(ErrorDialogTest, QuittingAfterAFailingEngineEndsTheProgramBeforeTheWindowOpens) {
    EXPECT_EXIT(
        {
            DialogRobot robot(Quit);
            Create(FailingFactory("Aucune voix n'est installée."));
            Show();  // not reached
            std::exit(0);
        },
        ::testing::ExitedWithCode(EXIT_FAILURE), "");
}

TEST_F(ErrorDialogTest, SpeakingWithoutAVoiceShowsTheErrorAndTheWindowGoesOn) {
    DialogRobot robot(Continue);
    Create(FailingFactory("Aucune voix n'est installée."));
    Show();

    QTest::mouseClick(&Find<QToolButton>("SpeedButton2"), Qt::LeftButton);
    QCoreApplication::sendPostedEvents();
    TickAt(At(14, 6, 1));  // the announcement fails the same way

    EXPECT_EQ(robot.Answered(),
              (QStringList{"Aucune voix n'est installée.", "Invalid variant operation",
                           "Invalid variant operation"}));
    EXPECT_TRUE(window->isVisible());
    TickAt(At(14, 6, 2));
    EXPECT_EQ(Find<QLineEdit>("EdSecondes").text(), "2");
}

TEST_F(ErrorDialogTest, AnEngineErrorInATickShowsItsText) {
    DialogRobot robot(Continue);
    Open();
    speech.fail = true;

    TickAt(At(14, 5, 1));

    EXPECT_EQ(robot.Answered(), QStringList{"Le moteur de test refuse de parler."});
    // The hour phrase failed, so the minute phrase was not tried.
    EXPECT_EQ(speech.spoken, std::vector<std::string>{"quatorze heure"});
}

TEST_F(ErrorDialogTest, ATickErrorWhileADialogIsOpenOpensNoSecondOne) {
    DialogRobot robot(Continue);
    Open();
    speech.fail = true;
    robot.WhileFirstIsOpen([this] { TickAt(At(14, 5, 1)); });

    TickAt(At(14, 5, 1));

    EXPECT_EQ(robot.MostOpenAtOnce(), 1);
    EXPECT_EQ(robot.Answered().size(), 1);
    EXPECT_EQ(speech.spoken.size(), 2u);  // both ticks ran and failed
    TickAt(At(14, 5, 1));
    EXPECT_EQ(robot.Answered().size(), 2);  // once closed, the next error is shown
}

// The click kept during an announcement that then fails: the free text is
// said, one dialog shows the error from the loop, and every tick behind it
// shows its seconds.
TEST_F(ErrorDialogTest, TheClockTicksBehindTheDialogOfAnAnnouncementThatFailedWithAClickKept) {
    DialogRobot robot(Continue);
    Open();
    speech.hold = true;
    TickAt(At(14, 5, 1));
    QTest::mouseClick(&Find<QToolButton>("SpeedButton2"), Qt::LeftButton);
    QStringList secondsBehind;
    robot.WhileFirstIsOpen([&] {
        for (int second = 2; second < 6; ++second) {
            TickAt(At(14, 5, second));
            secondsBehind << Find<QLineEdit>("EdSecondes").text();
        }
        speech.End();  // the free text, said behind the dialog
    });
    speech.End(true);
    QCoreApplication::sendPostedEvents();

    EXPECT_EQ(robot.Answered(), QStringList{"Le moteur de test refuse de parler."});
    EXPECT_EQ(secondsBehind, (QStringList{"2", "3", "4", "5"}));
    EXPECT_EQ(speech.spoken,
              (std::vector<std::string>{"quatorze heure", "Un lapin blanc dans le champs"}));
    EXPECT_TRUE(speech.underWay.empty());
}

}  // namespace
}  // namespace orvalis::linux_app::testing
