// The free-text field's caret: it blinks after the focus, stops blinking, lit,
// once the timeout has passed with no key or click, and blinks again at the
// next one. The timeout is the edit's parameter here, a fraction of a second
// instead of the desktop's 10 s, and the blink period is set short to match.
#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QImage>
#include <QTest>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include "linux/window/free_text_edit.h"

namespace orvalis::linux_app {
namespace {

using namespace std::chrono_literals;

constexpr int FlashTimeMs = 100;  // a blink every 50 ms
constexpr auto Timeout = 400ms;

// Counts the edit's repaints: a blinking caret repaints it at each blink.
class PaintCounter final : public QObject {
  public:
    explicit PaintCounter(QWidget& widget) { widget.installEventFilter(this); }
    int count = 0;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++count;
        return QObject::eventFilter(watched, event);
    }
};

class CaretBlinkTest : public ::testing::Test {
  protected:
    void SetUp() override {
        desktopFlashTime = QApplication::cursorFlashTime();
        QApplication::setCursorFlashTime(FlashTimeMs);
        edit = std::make_unique<FreeTextEdit>(nullptr, Timeout);
        edit->setText(QStringLiteral("Bonjour"));
        edit->show();
        edit->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(edit.get()));
        edit->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }));
        counter = std::make_unique<PaintCounter>(*edit);
    }
    void TearDown() override {
        counter.reset();
        edit.reset();
        QApplication::setCursorFlashTime(desktopFlashTime);
    }

    // The repaints over the next `span`, once `after` has passed.
    int RepaintsOver(std::chrono::milliseconds span) {
        counter->count = 0;
        QTest::qWait(static_cast<int>(span.count()));
        return counter->count;
    }
    // What the edit shows, caret and all.
    QImage Shown() { return edit->grab().toImage(); }

    // Waits out the timeout: the caret then stands still.
    void LetItStop() {
        QTest::qWait(static_cast<int>(Timeout.count()) + FlashTimeMs);
        ASSERT_EQ(RepaintsOver(300ms), 0);
    }

    int desktopFlashTime = 0;
    std::unique_ptr<FreeTextEdit> edit;
    std::unique_ptr<PaintCounter> counter;
};

TEST_F(CaretBlinkTest, BlinksAfterTheFocusThenStopsLitOnceTheTimeoutHasPassed) {
    EXPECT_GE(RepaintsOver(250ms), 3);
    // Lit: as the edit shows it right after a key, which lights the caret.
    edit->deselect();
    LetItStop();
    const QImage still = Shown();
    QTest::keyClick(edit.get(), Qt::Key_End);
    EXPECT_EQ(Shown(), still);
    EXPECT_EQ(QApplication::cursorFlashTime(), FlashTimeMs);
}

struct Wake {
    const char* name;
    std::function<void(QLineEdit&)> act;
    friend void PrintTo(const Wake& wake, std::ostream* out) { *out << wake.name; }
};

class CaretWakeTest : public CaretBlinkTest, public ::testing::WithParamInterface<Wake> {};

TEST_P(CaretWakeTest, BlinksAgainForATimeoutAfterAKeyOrAClick) {
    LetItStop();
    GetParam().act(*edit);
    EXPECT_EQ(QApplication::cursorFlashTime(), FlashTimeMs);
    EXPECT_GE(RepaintsOver(250ms), 3);
    LetItStop();
}

INSTANTIATE_TEST_SUITE_P(
    KeysAndClicks, CaretWakeTest,
    ::testing::Values(Wake{"Key", [](QLineEdit& e) { QTest::keyClick(&e, Qt::Key_Left); }},
                      Wake{"Typing", [](QLineEdit& e) { QTest::keyClicks(&e, "a"); }},
                      Wake{"Click", [](QLineEdit& e) { QTest::mouseClick(&e, Qt::LeftButton); }},
                      Wake{"Refocus",
                           [](QLineEdit& e) {
                               e.clearFocus();
                               e.setFocus();
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CaretBlinkTest, WhenTheDesktopDoesNotBlinkNeitherDoesTheEdit) {
    edit.reset();
    QApplication::setCursorFlashTime(0);
    FreeTextEdit still(nullptr, Timeout);
    still.show();
    still.setFocus();
    QTest::keyClick(&still, Qt::Key_Left);
    EXPECT_EQ(QApplication::cursorFlashTime(), 0);
}

}  // namespace
}  // namespace orvalis::linux_app
