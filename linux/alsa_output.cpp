#include "alsa_output.h"

#include <alsa/asoundlib.h>

#include <cstddef>
#include <memory>
#include <utility>

#include "speech/speech.h"

namespace orvalis::linux_app {
namespace {

// The library hands out 60 ms at a time: this lets it run a few chunks ahead of
// the sound, and playback starts as soon as that much has been synthesised.
constexpr unsigned BufferMicroseconds = 200'000;

AutomationError AudioError(int error, const std::string& context) {
    return AutomationError(error, context + " (" + snd_strerror(error) + ").", "ALSA");
}

}  // namespace

void AlsaOutput::Closer::operator()(snd_pcm_t* pcm) const {
    snd_pcm_close(pcm);
}

AlsaOutput::AlsaOutput(std::string device, unsigned sampleRate)
    : device_(std::move(device)), sampleRate_(sampleRate), pcm_(Open()) {}

SoundSinkFactory AlsaOutput::Opener(std::string device) {
    return [device = std::move(device)](unsigned sampleRate) -> std::unique_ptr<SoundSink> {
        return std::make_unique<AlsaOutput>(device, sampleRate);
    };
}

AlsaOutput::Opened AlsaOutput::OpenDevice() const {
    // A sound card held by another program would keep a blocking open waiting,
    // and the clock with it: opened without blocking, that is an error instead.
    snd_pcm_t* opened = nullptr;
    const int error =
        snd_pcm_open(&opened, device_.c_str(), SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK);
    if (error < 0) return {nullptr, error};
    Pcm pcm(opened);
    const int blocking = snd_pcm_nonblock(pcm.get(), 0);
    if (blocking < 0) return {nullptr, blocking};
    const int set = snd_pcm_set_params(pcm.get(), SND_PCM_FORMAT_S16, SND_PCM_ACCESS_RW_INTERLEAVED,
                                       1, sampleRate_, 1, BufferMicroseconds);
    if (set < 0) return {nullptr, set};
    return {std::move(pcm), 0};
}

AlsaOutput::Pcm AlsaOutput::Open() const {
    Opened opened = OpenDevice();
    if (!opened.pcm) {
        throw AudioError(opened.error, "La sortie audio « " + device_ +
                                           " » n'a pas pu être ouverte pour la synthèse vocale");
    }
    return std::move(opened.pcm);
}

void AlsaOutput::Play(std::span<const std::int16_t> samples) {
    // A failure closed the device and ended its phrase: this one starts afresh.
    if (!pcm_) {
        pcm_ = Open();
        reopened_ = false;
    }
    while (!samples.empty()) {
        const snd_pcm_sframes_t written =
            snd_pcm_writei(pcm_.get(), samples.data(), samples.size());
        if (written < 0) {
            Recover(static_cast<int>(written));
        } else {
            samples = samples.subspan(static_cast<std::size_t>(written));
        }
    }
}

void AlsaOutput::Finish() {
    reopened_ = false;
    if (!pcm_) return;  // nothing was played since a failure
    const int drained = snd_pcm_drain(pcm_.get());
    // An underrun at the very end leaves nothing unheard.
    if (drained < 0 && snd_pcm_recover(pcm_.get(), drained, 1) < 0) Fail(drained);
    // Draining stops the device, and the next phrase needs one ready. A sound
    // card is prepared again. A sound server's stream (ALSA's external I/O
    // plugins: PulseAudio's, PipeWire's) would end there and another start, and
    // in between the server's sink has no stream of ours: a sink that cannot
    // rewind what it has mixed ahead (a null sink, some cards and network
    // sinks) then mixes its longest span of silence, up to 2 s, which the next
    // phrase waits out. So there the next phrase gets a device of its own,
    // opened while this one still holds the sink.
    if (snd_pcm_type(pcm_.get()) == SND_PCM_TYPE_IOPLUG) {
        if (Opened next = OpenDevice(); next.pcm) {
            pcm_ = std::move(next.pcm);
            return;
        }
    }
    const int prepared = snd_pcm_prepare(pcm_.get());
    if (prepared < 0) Fail(prepared);
}

void AlsaOutput::Recover(int error) {
    // Underruns, suspends and signals are ALSA's to undo.
    if (snd_pcm_recover(pcm_.get(), error, 1) == 0) return;
    // Anything else means the device has gone: a sound server that went away,
    // a headset unplugged. A new one may be there already.
    if (reopened_) Fail(error);
    reopened_ = true;
    pcm_.reset();
    pcm_ = Open();
}

void AlsaOutput::Fail(int error) {
    pcm_.reset();
    throw AudioError(error, "La sortie audio « " + device_ +
                                " » a cessé de fonctionner pendant la synthèse vocale");
}

}  // namespace orvalis::linux_app
