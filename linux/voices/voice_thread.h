// A voice that speaks beside the window: each text is said on the voice's own
// thread while the window's thread goes on answering the user and screen
// readers and repainting, without running any handler of the program, and the call
// returns once the text has been said, as every speech call does. A voice
// whose making waits on the desktop's speech service is made the same way,
// while the window opens. The thread lives as long as the voice, so that a
// text costs no thread of its own.
//
// A screen reader asks the window about the seconds field as it changes at
// second 1, just when the clock speaks: a window that waited for the voice
// would keep the screen reader waiting, deaf to every key in every program.
#pragma once

#include <atomic>
#include <condition_variable>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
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
    // Waits for the work under way, then ends the thread.
    ~VoiceThread() override;

    VoiceThread(const VoiceThread&) = delete;
    VoiceThread& operator=(const VoiceThread&) = delete;

    void Speak(const std::u16string& text) override;

    // The engine, once made (waiting for it); null when its making failed.
    const SpeechEngine* Made();

    // From the window's thread while a text is said: stops what the engine
    // is saying, before the process ends.
    void Silence() override;

  private:
    // Sets the engine made on the voice's thread, for Silence to see.
    void Keep(std::unique_ptr<SpeechEngine> engine);
    // Hands `work` to the thread.
    void Begin(std::function<void()> work);
    // Returns when the work handed over is done, raising what it raised; the
    // window's events are handled meanwhile.
    void Finish();
    void Serve();

    EngineFactory make_;
    std::unique_ptr<SpeechEngine> engine_;
    // Where the window's thread waits, to be woken when the work is done;
    // none where no event loop was ever made (the engines' own tests).
    QAbstractEventDispatcher* const dispatcher_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::function<void()> work_;  // handed over, not yet taken
    std::atomic<bool> done_ = true;
    std::exception_ptr error_;
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace orvalis::linux_app
