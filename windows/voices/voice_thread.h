// A voice that speaks beside the window: the engine lives on a thread of its
// own, in a single-threaded apartment of its own, and is made, called and
// released there. A text handed over is said there while the window's thread
// goes on with its own messages, and its end is told from there.
//
// A screen reader asks the window about the seconds field as it changes at
// second 1, just when the clock speaks: a window that waited for the voice
// would keep the screen reader waiting, and the user's keys in every program
// with it.
#pragma once

#include <memory>
#include <string>
#include <thread>

#include "speech/speech.h"

namespace orvalis::windows_app {

class VoiceThread final : public BackgroundVoice {
  public:
    // Starts the thread and makes the engine there with `make`, returning once
    // it is made; raises what `make` raised, the thread ended. The caller's
    // messages wait meanwhile: no handler of the window runs before it has its
    // voice, or knows it has none.
    explicit VoiceThread(const EngineFactory& make);
    // Tells the thread to end. An idle thread ends at once, releasing the
    // engine, and is waited for. A text under way is not: the thread is left
    // to end on its own once the text is over, touching only what it shares
    // with this object, which it keeps alive. Either way, no end is told once
    // this returns.
    ~VoiceThread() override;
    VoiceThread(const VoiceThread&) = delete;
    VoiceThread& operator=(const VoiceThread&) = delete;

    // Hands `text` to the thread and returns at once. `ended` is called on the
    // voice's thread once the text is over, with the voice's lock held, so
    // that the destructor cannot return during the call: it must only post,
    // never wait for the thread that destroys the voice, and raise nothing
    // (nothing on the voice's thread could tell what it raised).
    void Begin(const std::string& text, SpeechEnded ended) override;

  private:
    struct Shared;

    static void Serve(const std::shared_ptr<Shared>& shared, const EngineFactory& make);
    static void SayWaitingTexts(Shared& shared, SpeechEngine& engine);

    std::shared_ptr<Shared> shared_;
    std::thread thread_;
};

}  // namespace orvalis::windows_app
