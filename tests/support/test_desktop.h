// A desktop's sound and speech, made for one test process by the test itself:
// a sound server with a null sink (PulseAudio, or PipeWire with its session
// manager and its pulse server), the ALSA "default" device pointed at it as
// the desktop's packages point it, what reaches the sink recorded from its
// monitor, and speech-dispatcher speaking to that server, each with its own
// folders, sockets and configuration, all stopped at the end. The latency
// benchmark uses it too.
#pragma once

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "child_process.h"

namespace orvalis::testing {

// How speech-dispatcher is set up.
enum class Service {
    French,        // its espeak-ng module, running
    NotRunning,    // its espeak-ng module, not running, and it may be started
    EnglishOnly,   // a generic module whose one voice is English, running
    NotStartable,  // not running, and it may not be started either
};

// The sound server, and the way the ALSA "default" device takes to it.
enum class SoundRoute {
    PulseAudio,     // ALSA's pulse plugin to PulseAudio, its null sink
    PipeWirePulse,  // ALSA's pulse plugin to pipewire-pulse, a null sink made through it
    PipeWireAlsa,   // PipeWire's own ALSA plugin (pipewire-alsa's), a native null sink
};

// What speech-dispatcher writes in its log: its usual lines, or every message
// with its text, its client's commands and its begin, end or stop.
enum class ServiceLog { Usual, EveryMessage };

// A stretch of sound that is not silence, in seconds from the recording's start.
struct Heard {
    double start;
    double end;
    double Seconds() const { return end - start; }
};

class TestDesktop {
  public:
    explicit TestDesktop(Service service, SoundRoute route = SoundRoute::PulseAudio,
                         ServiceLog log = ServiceLog::Usual);
    ~TestDesktop();
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    // The server the route's ALSA device talks to: PulseAudio, pipewire-pulse,
    // or PipeWire itself with every client of its session. Started, it has
    // the sink "heard" as its default, ready to play.
    void StartSoundServer();
    void KillSoundServer();
    void StartSpeechService();
    // Kills speech-dispatcher and whatever it started; with `forGood`, it may
    // not be started again either.
    void KillSpeechService(bool forGood);
    // Stops the service started here from answering, and lets it go on.
    void FreezeSpeechService();
    void ThawSpeechService();
    // The same for its output modules: the service answers, the modules never.
    // Thawed, they have answered again.
    void FreezeSpeechModules();
    void ThawSpeechModules();
    // Whether a speech-dispatcher answers at this desktop's socket.
    bool SpeechServiceAnswers() const;
    std::filesystem::path SpeechServiceSocket() const;
    std::filesystem::path SpeechServiceLog() const;

    // Starts the recording of the sink's monitor, and returns once the
    // recorder records; Stop returns what was heard, as stretches of sound
    // parted by at least 150 ms of silence.
    void StartRecording();
    std::vector<Heard> StopRecording();

    static constexpr unsigned SampleRate = 22050;

  private:
    void WriteServiceConfiguration(Service service);
    void WriteSoundConfiguration();
    std::filesystem::path PulseSocket() const;
    void StartPipeWire();
    void StartPipeWirePulse();
    // Lets the frozen modules go on, without waiting for them.
    void WakeSpeechModules();

    std::filesystem::path folder_;
    const SoundRoute route_;
    const ServiceLog log_;
    ChildProcess sessionBus_;  // PipeWire's session manager wants one
    ChildProcess pipeWire_;
    ChildProcess sessionManager_;
    ChildProcess soundServer_;  // PulseAudio, or pipewire-pulse
    ChildProcess service_;
    std::vector<pid_t> modules_;
    ChildProcess recorder_;
    std::chrono::steady_clock::time_point recordingSince_;
};

// The built-in voice's own sound for `text`, as espeak-ng's command line makes
// it: its stretches of sound, and the length of the whole, silence included.
struct OwnSound {
    std::vector<Heard> heard;
    double seconds = 0;
    // From its first sound to its last.
    double Spoken() const { return heard.empty() ? 0 : heard.back().end - heard.front().start; }
};
OwnSound OwnSoundOf(const std::string& text);

// `text` as one word of the shell.
std::string ShellWord(const std::string& text);

// The recorder of the null sink's monitor, as mono 16-bit samples at
// TestDesktop::SampleRate on its standard output; `latencyMs` asks for
// fragments that short (0: the recorder's own choice).
std::vector<std::string> MonitorRecorder(int latencyMs);

// The stretches of sound in 16-bit samples at `sampleRate`: 10 ms windows,
// sound where one sample is louder than a whisper.
std::vector<Heard> StretchesOfSound(const std::vector<std::int16_t>& samples, unsigned sampleRate);
inline constexpr int Whisper = 300;

}  // namespace orvalis::testing
