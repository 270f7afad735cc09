// Speech: the French phrase tables, the voice, and the errors a voice raises.
// Texts are UTF-8 all the way to an engine, which converts each once, at its
// own edge, to what its platform takes.
#pragma once

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace orvalis {

// One speech engine: says a text and returns when it has been said. Runs on the
// voice's own thread, never on the window's.
class SpeechEngine {
  public:
    virtual ~SpeechEngine() = default;
    virtual void Speak(const std::string& text) = 0;
    // From another thread, the voice going: the text under way, if any, ends
    // soon, and the engine says nothing more. An engine whose sound ends with
    // its owner has nothing to do.
    virtual void Silence() {}
};

// Makes an engine; raises AutomationError when it cannot.
using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

// Told, on the voice's thread, once a text handed to a voice is over: null
// when it was said, what failed when it was not. A voice with no thread of
// its own, which hands its text to another program, tells it on the window's
// thread. A voice may call it holding
// its own lock: it only posts the end to the window's thread, and raises
// nothing.
using SpeechEnded = std::function<void(std::exception_ptr failure)>;

// A voice speaking beside the window: a text handed over is said on the
// voice's own thread and Begin returns at once. One text at a time: the next
// is handed over once the last has ended. Once the voice is destroyed its
// `ended` is never called again, whatever was under way.
class BackgroundVoice {
  public:
    virtual ~BackgroundVoice() = default;
    virtual void Begin(const std::string& text, SpeechEnded ended) = 0;
};

// Makes the platform's voice; raises AutomationError when it cannot.
using VoiceFactory = std::function<std::unique_ptr<BackgroundVoice>()>;

// Empty, or holding one voice.
class SpeechVoice {
  public:
    SpeechVoice() = default;
    explicit SpeechVoice(std::unique_ptr<BackgroundVoice> voice) : voice_(std::move(voice)) {}

    bool IsEmpty() const { return voice_ == nullptr; }
    // Releases the voice, if any.
    void Clear() { voice_.reset(); }
    BackgroundVoice* Engine() const { return voice_.get(); }

  private:
    std::unique_ptr<BackgroundVoice> voice_;
};

// An operation on an empty voice.
class InvalidOperationError : public std::runtime_error {
  public:
    InvalidOperationError() : std::runtime_error("Invalid variant operation") {}
};

// An error raised by a speech engine: a status code, a message (UTF-8), and the
// source and help file the engine named, if any.
class AutomationError : public std::runtime_error {
  public:
    AutomationError(std::int32_t code, const std::string& message, std::string source = {},
                    std::string helpFile = {})
        : std::runtime_error(message),
          code_(code),
          source_(std::move(source)),
          helpFile_(std::move(helpFile)) {}

    std::int32_t Code() const { return code_; }
    const std::string& Source() const { return source_; }
    const std::string& HelpFile() const { return helpFile_; }

  private:
    std::int32_t code_;
    std::string source_;
    std::string helpFile_;
};

// Hands `text` to the voice, which says it and calls `ended` once it is over.
// An empty voice raises InvalidOperationError at once, and `ended` is not
// called.
void SpeakText(const SpeechVoice& voice, const std::string& text, SpeechEnded ended);

// What the clock says: one phrase per hour of the day and one per minute.
struct PhraseTables {
    std::array<std::string, 24> HourPhrases;
    std::array<std::string, 60> MinutePhrases;
};

// (Re)assigns every phrase, hours first, each table in index order.
void FillPhraseTables(PhraseTables& tables);

}  // namespace orvalis
