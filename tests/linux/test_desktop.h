// A desktop's sound and speech, made for one test process by the test itself:
// a PulseAudio server with a null sink, the ALSA "default" device pointed at
// it, what reaches the sink recorded from its monitor, and speech-dispatcher
// speaking to that server, each with its own folders, sockets and
// configuration, all stopped at the end.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace orvalis::linux_app::testing {

// How speech-dispatcher is set up.
enum class Service {
    French,         // its espeak-ng module
    EnglishOnly,    // a generic module whose one voice is English
    NotStartable,   // absent, and the library may not start it
    ModuleStopped,  // its espeak-ng module, stopped: the service answers, its module never
};

// A stretch of sound that is not silence, in seconds from the recording's start.
struct Heard {
    double start;
    double end;
    double Seconds() const { return end - start; }
};

class TestDesktop {
  public:
    explicit TestDesktop(Service service);
    ~TestDesktop();
    TestDesktop(const TestDesktop&) = delete;
    TestDesktop& operator=(const TestDesktop&) = delete;

    void StartSoundServer();
    void KillSoundServer();
    void StartSpeechService();
    // Kills speech-dispatcher and whatever it started; with `forGood`, the
    // library may not start it again either.
    void KillSpeechService(bool forGood);
    // Stops the service started here from answering, and lets it go on.
    void FreezeSpeechService();
    void ThawSpeechService();

    // Starts the recording of the sink's monitor; Stop returns what was
    // heard, as stretches of sound parted by at least 150 ms of silence.
    void StartRecording();
    std::vector<Heard> StopRecording();

    static constexpr unsigned SampleRate = 22050;

  private:
    void WriteServiceConfiguration(Service service);

    std::filesystem::path folder_;
    pid_t soundServer_ = -1;
    pid_t service_ = -1;
    pid_t module_ = -1;
    pid_t recorder_ = -1;
};

// The stretches of sound in 16-bit samples at `sampleRate`.
std::vector<Heard> StretchesOfSound(const std::vector<std::int16_t>& samples, unsigned sampleRate);

}  // namespace orvalis::linux_app::testing
