// The sound output of the Linux program: one ALSA playback device, fed 16-bit
// mono samples, every wait for it bounded.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "sound_sink.h"

// ALSA's handle of an open device, as <alsa/asoundlib.h> declares it: the
// reserved name is the library's own.
typedef struct _snd_pcm snd_pcm_t;  // NOLINT(bugprone-reserved-identifier)

namespace orvalis::linux_app {

// Plays phrases, each given chunk by chunk and then finished. Every failure is
// seen, and none is retried without end: an underrun is recovered and the
// phrase goes on; a device that has gone away (or keeps failing however often
// it is recovered, or takes no sound for two seconds) is reopened once a
// phrase and the phrase goes on where it was; past that the call raises
// AutomationError with ALSA's own text, and the next phrase opens the device
// afresh.
class AlsaOutput final : public SoundSink {
  public:
    // Opens `device` at `sampleRate`; raises AutomationError if it cannot.
    AlsaOutput(std::string device, unsigned sampleRate);

    // What opens `device` for a voice, at the voice's rate.
    static SoundSinkFactory Opener(std::string device);

    // Returns when the device has taken every sample.
    void Play(std::span<const std::int16_t> samples) override;
    // Returns when the phrase has been heard to its end.
    void Finish() override;

  private:
    struct Closer {
        void operator()(snd_pcm_t* pcm) const;
    };
    using Pcm = std::unique_ptr<snd_pcm_t, Closer>;

    struct Opened {
        Pcm pcm;    // null when it could not be opened
        int error;  // ALSA's, then
    };
    Opened TryOpen() const;
    // The same, raising AutomationError when it cannot.
    Pcm OpenOrRaise() const;
    // Waits until the device has room, or gets it going again, or raises.
    void AwaitRoom();
    // Gets the device going again after `error`, or raises.
    void Recover(int error);
    // Closes the device and raises the error of a phrase cut short.
    [[noreturn]] void Fail(int error);

    const std::string device_;
    const unsigned sampleRate_;
    Pcm pcm_;
    bool reopened_ = false;
    int recoveriesInARow_ = 0;                         // since the device last took a sample
    std::chrono::steady_clock::time_point lastTaken_;  // the last sample, or the chunk's start
};

}  // namespace orvalis::linux_app
