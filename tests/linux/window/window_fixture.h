// A fresh module state, a settable clock and a recording voice around the
// real window.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTimer>
#include <QTimerEvent>
#include <memory>

#include "linux/window/main_window.h"
#include "tests/support/doubles.h"

namespace orvalis::linux_app::testing {

// The shared stand-ins for the clock, the voice and the time.
using namespace orvalis::testing;

class WindowTest : public ::testing::Test {
  protected:
    void TearDown() override { window.reset(); }

    // Makes the window, which runs FormCreate.
    void Create(const VoiceFactory& createVoice) {
        window = std::make_unique<MainWindow>(state, clock, createVoice);
    }
    // First show: FormShow.
    void Show() {
        window->show();
        QCoreApplication::sendPostedEvents();
    }
    void Open() {
        Create(RecordingFactory(speech));
        Show();
    }

    template <typename Control>
    Control& Find(const char* name) const {
        auto* const control = window->findChild<Control*>(QString::fromLatin1(name));
        if (control == nullptr) throw std::logic_error(std::string("no control ") + name);
        return *control;
    }

    // One tick of Timer1 at the given time, as its timer event would bring it,
    // and the voice's ends queued meanwhile.
    void TickAt(const LocalDateTime& now) {
        clock.Set(now);
        auto& timer = Find<QTimer>("Timer1");
        QTimerEvent event(timer.timerId());
        QCoreApplication::sendEvent(&timer, &event);
        QCoreApplication::sendPostedEvents();
    }

    ModuleState state;
    SettableClock clock;
    SpeechLog speech;
    std::unique_ptr<MainWindow> window;
};

}  // namespace orvalis::linux_app::testing
