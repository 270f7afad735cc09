// Speech: the French phrase tables, the text value handed to a voice, the voice
// itself, and the errors a voice raises.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>

namespace orvalis {

// A text on its way to a voice: UTF-8 as the program holds it, or UTF-16 once it
// has been spoken. Speaking converts it in place and it stays UTF-16 afterwards.
class SpeechText {
  public:
    SpeechText() = default;
    explicit SpeechText(std::string utf8) : value_(std::move(utf8)) {}
    explicit SpeechText(std::u16string utf16) : value_(std::move(utf16)) {}

    bool IsUtf16() const { return std::holds_alternative<std::u16string>(value_); }
    // Decodes a UTF-8 value into UTF-16 in place; a UTF-16 value is left alone.
    const std::u16string& ConvertToUtf16();
    // The text as UTF-8, whichever form it is held in.
    std::string Utf8() const;

  private:
    std::variant<std::string, std::u16string> value_;
};

// One speech engine. Speak returns when the text has been said.
class SpeechEngine {
  public:
    virtual ~SpeechEngine() = default;
    virtual void Speak(const std::u16string& text) = 0;
    // From the window's thread while Speak waits, the window closed: stops
    // what is being said at once, before the process ends. An engine whose
    // sound ends with the process has nothing to do.
    virtual void Silence() {}
};

// Makes the platform's engine; raises AutomationError when it cannot.
using EngineFactory = std::function<std::unique_ptr<SpeechEngine>()>;

// Empty, or holding one engine.
class SpeechVoice {
  public:
    SpeechVoice() = default;
    explicit SpeechVoice(std::unique_ptr<SpeechEngine> engine) : engine_(std::move(engine)) {}

    bool IsEmpty() const { return engine_ == nullptr; }
    // Releases the engine, if any.
    void Clear() { engine_.reset(); }
    SpeechEngine* Engine() const { return engine_.get(); }

  private:
    std::unique_ptr<SpeechEngine> engine_;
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

// Converts `text` to UTF-16 in place and speaks it. An empty voice raises
// InvalidOperationError before anything else and leaves `text` as it was.
void SpeakText(const SpeechVoice& voice, SpeechText& text);

// What the clock says: one phrase per hour of the day and one per minute.
struct PhraseTables {
    std::array<SpeechText, 24> HourPhrases;
    std::array<SpeechText, 60> MinutePhrases;
};

// (Re)assigns every phrase, hours first, each table in index order.
void FillPhraseTables(PhraseTables& tables);

}  // namespace orvalis
