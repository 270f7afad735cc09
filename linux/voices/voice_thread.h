// A voice that speaks beside the window: each text is said on the voice's own
// thread, and the window's thread, handed the text, returns at once to
// answering the user and screen readers and repainting; the text's end is
// told from the voice's thread (speech/speech.h). A voice whose making waits
// on the desktop's speech service is made the same way, while the window
// opens. The thread lives as long as the voice, so that a text costs no
// thread of its own.
//
// A screen reader asks the window about the seconds field as it changes at
// second 1, just when the clock speaks: a window that waited for the voice
// would keep the screen reader waiting, deaf to every key in every program.
#pragma once

#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "speech/speech.h"

namespace orvalis::linux_app {

class VoiceThread final : public BackgroundVoice {
  public:
    // Speaks with `engine`, already made.
    explicit VoiceThread(std::unique_ptr<SpeechEngine> engine);
    // Makes the engine with `make`, beginning now; the first text waits for
    // it, and fails with what `make` raised. The next text makes it again.
    explicit VoiceThread(EngineFactory make);
    // Silences the text under way and ends the thread: the window is going,
    // and the program ends once it has.
    ~VoiceThread() override;

    VoiceThread(const VoiceThread&) = delete;
    VoiceThread& operator=(const VoiceThread&) = delete;

    void Begin(const std::string& text, SpeechEnded ended) override;

    // The engine, once made (waiting for it, without the window's events);
    // null when its making failed.
    const SpeechEngine* Made();

  private:
    struct Text {
        std::string text;
        SpeechEnded ended;
    };

    // Makes the engine on the voice's thread, where the destructor can
    // silence it, keeping what `make_` raised for the next text.
    void MakeEngine();
    void Serve();

    EngineFactory make_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::unique_ptr<SpeechEngine> engine_;
    std::exception_ptr makingFailed_;  // the voice's thread's, for the next text
    bool making_ = false;
    std::deque<Text> texts_;  // handed over, not yet taken
    bool ending_ = false;
    std::thread thread_;
};

}  // namespace orvalis::linux_app
