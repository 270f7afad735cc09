// A voice that speaks beside the window: the engine lives on a thread of its
// own, in a single-threaded apartment of its own, and is made, called and
// released there. Each call hands its work to that thread and returns once it
// is done, raising what it raised, while the window's thread goes on answering
// (AnswerUntil in windows/support/message_loop.h).
//
// A screen reader asks the window about the seconds field as it changes at
// second 1, just when the clock speaks: a window that waited for the voice
// would keep the screen reader waiting, and the user's keys in every program
// with it.
#pragma once

#include <windows.h>

#include <exception>
#include <memory>
#include <string>
#include <thread>

#include "speech/speech.h"

namespace orvalis::windows_app {

class VoiceThread final : public SpeechEngine {
  public:
    // Starts the thread and makes the engine there with `make`, returning once
    // it is made; raises what `make` raised, the thread ended.
    explicit VoiceThread(const EngineFactory& make);
    // Releases the engine on its thread, which then ends.
    ~VoiceThread() override;
    VoiceThread(const VoiceThread&) = delete;
    VoiceThread& operator=(const VoiceThread&) = delete;

    // Returns once the engine has said `text`.
    void Speak(const std::u16string& text) override;

  private:
    struct Text {
        const std::u16string& text;
        std::exception_ptr error;
    };

    void Serve(const EngineFactory& make, std::exception_ptr& error);

    struct HandleCloser {
        void operator()(HANDLE handle) const { CloseHandle(handle); }
    };
    // Set by the voice's thread each time its work is done.
    const std::unique_ptr<void, HandleCloser> done_;
    DWORD threadId_ = 0;
    std::thread thread_;
};

}  // namespace orvalis::windows_app
