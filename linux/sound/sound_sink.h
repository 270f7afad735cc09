// Where a voice's sound goes: each text's samples handed over chunk by chunk as
// they are made, then the text finished. The program plays them through ALSA;
// tests and benchmarks bring sinks of their own.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

namespace orvalis::linux_app {

class SoundSink {
  public:
    virtual ~SoundSink() = default;

    // Takes the next samples of the text, 16-bit mono; may raise AutomationError.
    virtual void Play(std::span<const std::int16_t> samples) = 0;
    // Returns when the text has been heard to its end; may raise AutomationError.
    virtual void Finish() = 0;
};

// Opens a sink for sound of `sampleRate` samples a second; raises
// AutomationError when it cannot.
using SoundSinkFactory = std::function<std::unique_ptr<SoundSink>(unsigned sampleRate)>;

}  // namespace orvalis::linux_app
