// Where the engine's tests send its sound: into memory, or to ALSA devices of an
// ALSA configuration of their own, in a folder of the test process's own, what
// those devices write to each read back here as what was heard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "linux/sound/sound_sink.h"

namespace orvalis::linux_app::testing {

// What a memory sink was given: its rate, and the samples of the last text
// finished, mono.
struct MemoryRecord {
    unsigned sampleRate = 0;
    std::vector<std::int16_t> lastText;
    std::vector<std::int16_t> playing;  // of the text not yet finished

    double Seconds() const;
    int Peak() const;
};

// Opens sinks that keep what they are given in `record`, which must outlive them.
SoundSinkFactory IntoMemory(MemoryRecord& record);

// One open file descriptor, closed when it goes.
class Descriptor {
  public:
    Descriptor() = default;
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() { Close(); }
    Descriptor(Descriptor&& other) noexcept : fd_(other.Release()) {}
    Descriptor& operator=(Descriptor&& other) noexcept;

    int Get() const { return fd_; }
    int Release();
    void Close();

  private:
    int fd_ = -1;
};

// The devices, for this process only (ALSA reads ALSA_CONFIG_PATH, which this
// sets, and reads the file again whenever it has changed):
// - "piped": a file PCM over the null PCM, writing into a pipe held here;
// - "recorded": the same, writing to a FIFO read here.
// The process must ignore SIGPIPE, as the program does.
class TestAudio {
  public:
    TestAudio();
    ~TestAudio();
    TestAudio(const TestAudio&) = delete;
    TestAudio& operator=(const TestAudio&) = delete;

    // What reached the device since the last call, in bytes.
    std::size_t Heard(const std::string& device);

    // "piped": the reader stops; then a new pipe takes the same descriptor.
    void StopPipeReader() { pipeReader_.Close(); }
    void ReplacePipe();
    // "piped" becomes a sound card that is not there, as an unplugged one, and
    // comes back.
    void Unplug() { WriteConfiguration(false); }
    void PlugBack() { WriteConfiguration(true); }

    // "recorded": its FIFO and reader appear; the reader stops; the FIFO gives
    // way to a plain file, created when the device is next opened.
    void MakeRecorder();
    void StopRecorderReader() { recorderReader_.Close(); }
    void LeavePlainFile();
    std::filesystem::path RecordedFile() const;

    // A copy of the library's data folder without `file`, and putting it back.
    std::filesystem::path DataWithout(const std::string& file);
    void PutBack(const std::string& file);

  private:
    void WriteConfiguration(bool piped);

    std::filesystem::path folder_;
    Descriptor pipeReader_;
    Descriptor pipeWriter_;
    Descriptor recorderReader_;
};

}  // namespace orvalis::linux_app::testing
