// A voice that speaks beside the window: each text is said on a thread of its
// own while the window's thread goes on answering screen readers and
// repainting, without running any handler of the program, and the call
// returns once the text has been said, as every speech call does. A voice
// whose making waits on the desktop's speech service is made the same way,
// while the window opens.
//
// A screen reader asks the window about the seconds field as it changes at
// second 1, just when the clock speaks: a window that waited for the voice
// would keep the screen reader waiting, deaf to every key in every program.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <thread>

#include "speech/speech.h"

class QAbstractEventDispatcher;

namespace orvalis::linux_app {

class VoiceThread final : public SpeechEngine {
  public:
    // Speaks with `engine`, already made.
    explicit VoiceThread(std::unique_ptr<SpeechEngine> engine);
    // Makes the engine with `make`, beginning now; the first text waits for
    // it, and raises what `make` raised. The next text makes it again.
    explicit VoiceThread(EngineFactory make);
    // Waits for a making still under way.
    ~VoiceThread() override;

    VoiceThread(const VoiceThread&) = delete;
    VoiceThread& operator=(const VoiceThread&) = delete;

    void Speak(const std::u16string& text) override;

    // The engine, once made (waiting for it); null when its making failed.
    const SpeechEngine* Made();

  private:
    // One piece of work on a thread of its own.
    struct Work {
        std::thread thread;
        std::atomic<bool> done = false;
        std::exception_ptr error;
    };
    void Begin(std::function<void()> work);
    // Returns when the work is done, raising what it raised; the window's
    // events other than the user's input are handled meanwhile.
    void Finish();

    EngineFactory make_;
    std::unique_ptr<SpeechEngine> engine_;
    Work work_;
    QAbstractEventDispatcher* dispatcher_ = nullptr;
};

}  // namespace orvalis::linux_app
