#include "alsa_output.h"

#include <alsa/asoundlib.h>

#include <cerrno>
#include <chrono>
#include <cstddef>
#include <memory>
#include <utility>

#include "linux/messages/messages.h"
#include "speech/speech.h"

namespace orvalis::linux_app {
namespace {

// The library hands out 60 ms at a time: this lets it run a few chunks ahead of
// the sound, and playback starts as soon as that much has been synthesised.
constexpr unsigned BufferMicroseconds = 200'000;
// A device that takes no sound for this long, ten times its buffer, has
// stopped: a sound server that hangs, or one whose plugin waits for it in vain.
constexpr int StalledMilliseconds = 2000;
// Recovered this many times in a row without taking a sample, a device is not
// having underruns: PipeWire's plugin, its server gone, reports one at every
// write however often it is prepared again.
constexpr int RecoveriesInARow = 3;

AutomationError AudioError(int error, const std::string& message) {
    return AutomationError(error, message, "ALSA");
}

}  // namespace

void AlsaOutput::Closer::operator()(snd_pcm_t* pcm) const {
    snd_pcm_close(pcm);
}

AlsaOutput::AlsaOutput(std::string device, unsigned sampleRate)
    : device_(std::move(device)), sampleRate_(sampleRate), pcm_(OpenOrRaise()) {}

SoundSinkFactory AlsaOutput::Opener(std::string device) {
    return [device = std::move(device)](unsigned sampleRate) -> std::unique_ptr<SoundSink> {
        return std::make_unique<AlsaOutput>(device, sampleRate);
    };
}

AlsaOutput::Opened AlsaOutput::TryOpen() const {
    // Opened without blocking, and kept so: a sound card held by another
    // program is an error instead of an open that waits, and a device that
    // stops taking sound is seen within a bound instead of a write that waits
    // for ever, and the clock with it.
    snd_pcm_t* opened = nullptr;
    const int error =
        snd_pcm_open(&opened, device_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (error < 0) return {nullptr, error};
    Pcm pcm(opened);
    const int set = snd_pcm_set_params(pcm.get(), SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                                       1, sampleRate_, 1, BufferMicroseconds);
    if (set < 0) return {nullptr, set};
    return {std::move(pcm), 0};
}

AlsaOutput::Pcm AlsaOutput::OpenOrRaise() const {
    Opened opened = TryOpen();
    if (!opened.pcm) {
        throw AudioError(opened.error,
                         messages::OutputNotOpened(device_, snd_strerror(opened.error)));
    }
    return std::move(opened.pcm);
}

void AlsaOutput::Play(std::span<const std::int16_t> samples) {
    // A failure closed the device and ended its phrase, or the device for this
    // phrase could not be opened ahead of it: this one opens it afresh, and
    // says why when it cannot.
    if (!pcm_) {
        pcm_ = OpenOrRaise();
        reopened_ = false;
    }
    lastTaken_ = std::chrono::steady_clock::now();
    while (!samples.empty()) {
        const snd_pcm_sframes_t written =
            snd_pcm_writei(pcm_.get(), samples.data(), samples.size());
        if (written == -EAGAIN) {
            AwaitRoom();
        } else if (written < 0) {
            Recover(static_cast<int>(written));
        } else {
            samples = samples.subspan(static_cast<std::size_t>(written));
            recoveriesInARow_ = 0;
            lastTaken_ = std::chrono::steady_clock::now();
        }
    }
}

void AlsaOutput::AwaitRoom() {
    // A deadline rather than a wait per call: a device that keeps saying it
    // has room and then takes nothing has stopped all the same.
    const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - lastTaken_);
    const auto left = StalledMilliseconds - waited.count();
    const int ready = left > 0 ? snd_pcm_wait(pcm_.get(), static_cast<int>(left)) : 0;
    if (ready == 0) Recover(-ETIMEDOUT);
    if (ready < 0) Recover(ready);
}

void AlsaOutput::Finish() {
    reopened_ = false;
    recoveriesInARow_ = 0;
    if (!pcm_) return;  // nothing was played since a failure
    // Draining is the one wait left to the device, which ends it when its
    // server goes (PulseAudio's plugin and PipeWire's both do).
    snd_pcm_nonblock(pcm_.get(), 0);
    const int drained = snd_pcm_drain(pcm_.get());
    snd_pcm_nonblock(pcm_.get(), 1);
    // An underrun at the very end leaves nothing unheard.
    if (drained < 0 && snd_pcm_recover(pcm_.get(), drained, 1) < 0) Fail(drained);
    // Draining stops the device, and the next phrase needs one ready. A sound
    // card is prepared again. A sound server's stream (ALSA's external I/O
    // plugins: PulseAudio's, PipeWire's) would end there and another start, and
    // in between the server's sink has no stream of ours: a sink that cannot
    // rewind what it has mixed ahead (a null sink, some cards and network
    // sinks) then mixes its longest span of silence, up to 2 s, which the next
    // phrase waits out. So there the next phrase gets a device of its own,
    // opened while this one still holds the sink. When that open fails, the
    // server has gone: the next phrase opens the device afresh, and says so if
    // it still cannot.
    if (snd_pcm_type(pcm_.get()) == SND_PCM_TYPE_IOPLUG) {
        pcm_ = TryOpen().pcm;
        return;
    }
    const int prepared = snd_pcm_prepare(pcm_.get());
    if (prepared < 0) Fail(prepared);
}

void AlsaOutput::Recover(int error) {
    // Underruns, suspends and signals are ALSA's to undo, a few times in a row.
    if (++recoveriesInARow_ <= RecoveriesInARow && snd_pcm_recover(pcm_.get(), error, 1) == 0) {
        return;
    }
    // Anything else means the device has gone: a sound server that went away,
    // a headset unplugged. A new one may be there already.
    if (reopened_) Fail(error);
    reopened_ = true;
    recoveriesInARow_ = 0;
    pcm_.reset();
    pcm_ = OpenOrRaise();
    lastTaken_ = std::chrono::steady_clock::now();
}

void AlsaOutput::Fail(int error) {
    pcm_.reset();
    throw AudioError(error, messages::OutputStopped(device_, snd_strerror(error)));
}

}  // namespace orvalis::linux_app
