/*
 * Collects the sound of the engine's tests so that they can measure it. Memory sinks gather
 * samples until the text is finished, then hand it to their record. The ALSA side writes a
 * configuration into a temporary folder, points ALSA_CONFIG_PATH at it and reads back what its
 * devices write to a pipe or a FIFO. The pipe has to exist before the configuration, which holds
 * its descriptor's number, and replacing the pipe keeps that number valid.
 */
#include "test_audio.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <span>
#include <system_error>
#include <utility>

namespace orvalis::linux_app::testing {
namespace {

namespace fs = std::filesystem;

// Big enough for any phrase of the tests, so that no device waits on them.
constexpr int PipeBytes = 1 << 20;

// Reads errno, so it has to come straight after the call that failed.
[[noreturn]] void Fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// A pipe's read end that never blocks and holds a whole phrase.
void ReadWithoutWaiting(const Descriptor& reader) {
    if (fcntl(reader.Get(), F_SETFL, O_NONBLOCK) < 0) Fail("O_NONBLOCK");
    if (fcntl(reader.Get(), F_SETPIPE_SZ, PipeBytes) < 0) Fail("F_SETPIPE_SZ");
}

// The loop ends when read gives 0 or less: a pipe empty for now, end of file or a closed
// descriptor, none of them reported.
std::size_t ReadAll(const Descriptor& reader) {
    std::array<char, 4096> buffer{};
    std::size_t total = 0;
    for (;;) {
        const ssize_t got = read(reader.Get(), buffer.data(), buffer.size());
        if (got <= 0) return total;
        total += static_cast<std::size_t>(got);
    }
}

class MemorySink final : public SoundSink {
  public:
    explicit MemorySink(MemoryRecord& record) : record_(record) {}

    void Play(std::span<const std::int16_t> samples) override {
        record_.playing.insert(record_.playing.end(), samples.begin(), samples.end());
    }
    void Finish() override { record_.lastText = std::exchange(record_.playing, {}); }

  private:
    MemoryRecord& record_;
};

}  // namespace

double MemoryRecord::Seconds() const {
    // One sample a frame, so 11025 samples at 22050 Hz make 0.5 s. The rate is 0 until a sink has
    // been opened.
    return static_cast<double>(lastText.size()) / sampleRate;
}

int MemoryRecord::Peak() const {
    int peak = 0;
    // std::abs works on an int here, so -32768 gives 32768 without overflow.
    for (const std::int16_t sample : lastText) peak = std::max(peak, std::abs(sample));
    return peak;
}

SoundSinkFactory IntoMemory(MemoryRecord& record) {
    return [&record](unsigned sampleRate) -> std::unique_ptr<SoundSink> {
        record.sampleRate = sampleRate;
        return std::make_unique<MemorySink>(record);
    };
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
    // Without this test, assigning a descriptor to itself would close it.
    if (this != &other) {
        Close();
        fd_ = other.Release();
    }
    return *this;
}

int Descriptor::Release() {
    return std::exchange(fd_, -1);
}

void Descriptor::Close() {
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
}

TestAudio::TestAudio() {
    std::string folder = (fs::temp_directory_path() / "orvalis-audio-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) Fail("mkdtemp");
    folder_ = folder;
    ReplacePipe();
    WriteConfiguration(true);
    setenv("ALSA_CONFIG_PATH", (folder_ / "asound.conf").c_str(), 1);
}

void TestAudio::WriteConfiguration(bool piped) {
    const std::string filed = "    type file\n    slave.pcm { type null }\n    format raw\n";
    const fs::path configuration = folder_ / "asound.conf";
    const fs::path next = folder_ / "asound.conf.next";
    {
        // The block closes the stream, and so writes it out, before the rename puts the file in
        // place.
        std::ofstream out(next);
        if (piped) {
            out << "pcm.piped {\n" << filed << "    file " << pipeWriter_.Get() << "\n}\n";
        } else {
            out << "pcm.piped {\n    type hw\n    card \"Gone\"\n}\n";
        }
        out << "pcm.recorded {\n" << filed << "    file \"" << RecordedFile().string() << "\"\n}\n";
    }
    // A new file, not the old one rewritten, so that ALSA sees it has changed.
    fs::rename(next, configuration);
}

TestAudio::~TestAudio() {
    // Takes the error instead of letting remove_all throw it from a destructor.
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

std::size_t TestAudio::Heard(const std::string& device) {
    return ReadAll(device == "piped" ? pipeReader_ : recorderReader_);
}

void TestAudio::ReplacePipe() {
    std::array<int, 2> ends{};
    if (pipe(ends.data()) < 0) Fail("pipe");
    pipeReader_ = Descriptor(ends[0]);
    // On the first call pipeWriter_ takes this end over. Later, dup2 copies it onto the old
    // number, closing the old pipe's end there, and this one closes on return, so a single write
    // end stays open here.
    Descriptor writer(ends[1]);
    ReadWithoutWaiting(pipeReader_);
    // The device was told a descriptor's number: the new pipe takes it over.
    if (pipeWriter_.Get() < 0) {
        pipeWriter_ = std::move(writer);
    } else if (dup2(writer.Get(), pipeWriter_.Get()) < 0) {
        Fail("dup2");
    }
}

void TestAudio::MakeRecorder() {
    if (mkfifo(RecordedFile().c_str(), 0600) < 0) Fail("mkfifo");
    // Opened first, so that the device's own opening finds a reader and goes on.
    recorderReader_ = Descriptor(open(RecordedFile().c_str(), O_RDONLY | O_NONBLOCK));
    if (recorderReader_.Get() < 0) Fail("open");
    ReadWithoutWaiting(recorderReader_);
}

void TestAudio::LeavePlainFile() {
    fs::remove(RecordedFile());
}

fs::path TestAudio::RecordedFile() const {
    return folder_ / "recorded";
}

fs::path TestAudio::DataWithout(const std::string& file) {
    const fs::path data = folder_ / "espeak-ng-data";
    // Fails if the copy already exists, as no option allows overwriting: one call for each
    // TestAudio.
    fs::copy(ESPEAK_NG_DATA, data, fs::copy_options::recursive);
    fs::remove(data / file);
    return data;
}

void TestAudio::PutBack(const std::string& file) {
    fs::copy_file(fs::path(ESPEAK_NG_DATA) / file, folder_ / "espeak-ng-data" / file);
}

}  // namespace orvalis::linux_app::testing
