#include "test_desktop.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <ios>
#include <iterator>
#include <memory>
#include <sstream>
#include <system_error>
#include <utility>

namespace orvalis::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

[[noreturn]] void Fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

bool Accepts(const fs::path& socketPath) {
    const int probe = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    const bool accepted =
        connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(probe);
    return accepted;
}

// What `command` writes on its standard output; empty when it fails.
std::string Output(const std::string& command) {
    std::unique_ptr<FILE, int (*)(FILE*)> out(popen((command + " 2>/dev/null").c_str(), "r"),
                                              pclose);
    std::string text;
    char buffer[256];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, out.get())) > 0;) {
        text.append(buffer, got);
    }
    return text;
}

// The pipewire-alsa package, unpacked by tests/support/unpack-pipewire-alsa.
fs::path PipeWireAlsaRoot() {
    return PIPEWIRE_ALSA_ROOT;
}

// Its ALSA plugin of `kind`, "pcm" or "ctl".
fs::path AlsaPlugin(const std::string& kind) {
    const std::string name = "libasound_module_" + kind + "_pipewire.so";
    std::error_code missing;
    for (const fs::directory_entry& file :
         fs::recursive_directory_iterator(PipeWireAlsaRoot(), missing)) {
        if (file.path().filename() == name) return file.path();
    }
    throw std::runtime_error(name + " is not in " + PipeWireAlsaRoot().string());
}

// A file of /proc/PID: empty once that process has ended, reading it then
// failing (libstdc++ raises the read's ESRCH).
std::string ProcessFile(const fs::path& path) {
    try {
        std::ifstream file(path);
        return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    } catch (const std::ios_base::failure&) {
        return {};
    }
}

// Every process running now with its parent, as /proc says. One that ends
// while it is read is left out.
std::vector<std::pair<pid_t, pid_t>> ProcessesAndParents() {
    std::vector<std::pair<pid_t, pid_t>> processes;
    std::error_code unreadable;
    for (fs::directory_iterator process("/proc", unreadable), end; !unreadable && process != end;
         process.increment(unreadable)) {
        const std::string name = process->path().filename().string();
        pid_t pid = 0;
        const auto [rest, error] = std::from_chars(name.data(), name.data() + name.size(), pid);
        if (error != std::errc() || rest != name.data() + name.size()) continue;
        const std::string line = ProcessFile(process->path() / "stat");
        if (line.empty()) continue;
        // "pid (name) state ppid ...", the name being any characters.
        std::istringstream after(line.substr(line.rfind(')') + 1));
        std::string state;
        pid_t ppid = -1;
        if (after >> state >> ppid) processes.emplace_back(pid, ppid);
    }
    return processes;
}

// What the processes `ancestors` started, and what those started, and so on.
std::vector<pid_t> DescendantsOf(std::vector<pid_t> ancestors) {
    const std::vector<std::pair<pid_t, pid_t>> processes = ProcessesAndParents();
    std::vector<pid_t> descendants;
    while (!ancestors.empty()) {
        const pid_t parent = ancestors.back();
        ancestors.pop_back();
        for (const auto& [pid, ppid] : processes) {
            if (ppid != parent) continue;
            descendants.push_back(pid);
            ancestors.push_back(pid);
        }
    }
    return descendants;
}

}  // namespace

std::vector<Heard> StretchesOfSound(const std::vector<std::int16_t>& samples, unsigned sampleRate) {
    const std::size_t window = sampleRate / 100;
    constexpr int SilentWindowsThatPart = 15;
    std::vector<Heard> heard;
    int silent = SilentWindowsThatPart;
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        bool loud = false;
        for (std::size_t i = at; i < at + window && !loud; ++i)
            loud = std::abs(samples[i]) > Whisper;
        const double start = static_cast<double>(at) / sampleRate;
        if (loud) {
            if (silent >= SilentWindowsThatPart) heard.push_back({start, start});
            heard.back().end = start + 0.01;
            silent = 0;
        } else {
            ++silent;
        }
    }
    return heard;
}

std::string ShellWord(const std::string& text) {
    std::string quoted = "'";
    for (const char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

OwnSound OwnSoundOf(const std::string& text) {
    const std::string command = "espeak-ng -v fr --stdout " + ShellWord(text);
    std::unique_ptr<FILE, int (*)(FILE*)> out(popen(command.c_str(), "r"), pclose);
    std::string bytes;
    char buffer[4096];
    for (std::size_t got = 0; (got = std::fread(buffer, 1, sizeof buffer, out.get())) > 0;) {
        bytes.append(buffer, got);
    }
    constexpr std::size_t WaveHeader = 44;
    if (bytes.size() < WaveHeader) throw std::runtime_error("espeak-ng made no sound of " + text);
    std::vector<std::int16_t> samples((bytes.size() - WaveHeader) / 2);
    std::memcpy(samples.data(), bytes.data() + WaveHeader, samples.size() * 2);
    return {StretchesOfSound(samples, TestDesktop::SampleRate),
            static_cast<double>(samples.size()) / TestDesktop::SampleRate};
}

std::vector<std::string> MonitorRecorder(int latencyMs) {
    std::vector<std::string> command = {"parec",
                                        "--device=heard.monitor",
                                        "--raw",
                                        "--format=s16le",
                                        "--rate=" + std::to_string(TestDesktop::SampleRate),
                                        "--channels=1"};
    if (latencyMs > 0) command.push_back("--latency-msec=" + std::to_string(latencyMs));
    return command;
}

TestDesktop::TestDesktop(Service service, SoundRoute route, ServiceLog log)
    : route_(route), log_(log) {
    std::string folder = (fs::temp_directory_path() / "orvalis-desktop-XXXXXX").string();
    if (mkdtemp(folder.data()) == nullptr) Fail("mkdtemp");
    folder_ = folder;
    fs::create_directories(folder_ / "run");
    fs::permissions(folder_ / "run", fs::perms::owner_all);
    fs::create_directories(folder_ / "config" / "speech-dispatcher");
    fs::create_directories(folder_ / "log");
    setenv("HOME", folder_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder_ / "run").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    setenv("XDG_STATE_HOME", (folder_ / "state").c_str(), 1);
    setenv("XDG_DATA_HOME", (folder_ / "data").c_str(), 1);
    setenv("ALSA_CONFIG_PATH", (folder_ / "asound.conf").c_str(), 1);
    // Every pulse client (ALSA's plugin, the recorder, speech-dispatcher)
    // talks to this desktop's server, and none starts one of its own.
    setenv("PULSE_SERVER", ("unix:" + PulseSocket().string()).c_str(), 1);
    unsetenv("SPEECHD_ADDRESS");
    // PipeWire's clients find it in the runtime folder, not the user's own.
    unsetenv("PIPEWIRE_RUNTIME_DIR");
    unsetenv("PIPEWIRE_REMOTE");
    WriteSoundConfiguration();
    WriteServiceConfiguration(service);
    if (route_ != SoundRoute::PulseAudio) {
        const fs::path bus = folder_ / "run" / "bus";
        setenv("DBUS_SESSION_BUS_ADDRESS", ("unix:path=" + bus.string()).c_str(), 1);
        sessionBus_ = ChildProcess(
            {"dbus-daemon", "--session", "--nofork", "--address=unix:path=" + bus.string()},
            folder_ / "log" / "dbus.log", folder_ / "log" / "dbus.log");
        WaitUntil([&] { return Accepts(bus); }, 10s, "the session bus's socket");
        StartPipeWire();
    }
    StartSoundServer();
    if (service != Service::NotStartable && service != Service::NotRunning) StartSpeechService();
}

fs::path TestDesktop::PulseSocket() const {
    // Where pipewire-pulse listens by default.
    return route_ == SoundRoute::PulseAudio ? folder_ / "pulse"
                                            : folder_ / "run" / "pulse" / "native";
}

void TestDesktop::WriteSoundConfiguration() {
    std::ofstream alsa(folder_ / "asound.conf");
    if (route_ == SoundRoute::PipeWireAlsa) {
        // What the pipewire-alsa package installs, its plugin unpacked into the
        // build's own folder: that package and PulseAudio exclude each other.
        alsa << "pcm_type.pipewire { lib \"" << AlsaPlugin("pcm").string() << "\" }\n"
             << "ctl_type.pipewire { lib \"" << AlsaPlugin("ctl").string() << "\" }\n";
        for (const char* conf : {"50-pipewire.conf", "99-pipewire-default.conf"}) {
            alsa << "<" << (PipeWireAlsaRoot() / "usr/share/alsa/alsa.conf.d" / conf).string()
                 << ">\n";
        }
    } else {
        // The program's ALSA default, as on a desktop that runs PulseAudio.
        alsa << "pcm.!default { type pulse }\nctl.!default { type pulse }\n";
    }
    if (route_ == SoundRoute::PulseAudio) {
        std::ofstream pa(folder_ / "default.pa");
        pa << "load-module module-null-sink sink_name=heard\n"
           << "load-module module-native-protocol-unix auth-anonymous=1 socket="
           << PulseSocket().string() << "\n"
           << "set-default-sink heard\n";
    }
    if (route_ == SoundRoute::PipeWireAlsa) {
        // A native sink, made by PipeWire itself at each start.
        fs::create_directories(folder_ / "config" / "pipewire" / "pipewire.conf.d");
        std::ofstream sink(folder_ / "config" / "pipewire" / "pipewire.conf.d" / "heard.conf");
        sink << "context.objects = [ { factory = adapter args = { factory.name = "
                "support.null-audio-sink node.name = heard media.class = Audio/Sink "
                "audio.position = [ MONO ] } } ]\n";
    }
}

void TestDesktop::WriteServiceConfiguration(Service service) {
    std::ofstream conf(folder_ / "config" / "speech-dispatcher" / "speechd.conf");
    conf << "LogDir \"" << (folder_ / "log").string() << "\"\n"
         << "AudioOutputMethod \"pulse\"\n"
         << "DefaultLanguage \"en\"\n";
    if (log_ == ServiceLog::EveryMessage) conf << "LogLevel 5\n";
    if (service == Service::EnglishOnly) {
        std::ofstream module(folder_ / "english.conf");
        module << "GenericExecuteSynth \"true\"\nAddVoice \"en\" \"MALE1\" \"en\"\n";
        conf << "AddModule \"english\" \"sd_generic\" \"" << (folder_ / "english.conf").string()
             << "\"\nDefaultModule english\n";
    } else {
        conf << "AddModule \"espeak-ng\" \"sd_espeak-ng\" "
                "\"/etc/speech-dispatcher/modules/espeak-ng.conf\"\n"
             << "DefaultModule espeak-ng\n";
    }
    if (service == Service::NotStartable) conf << "DisableAutoSpawn\n";
}

TestDesktop::~TestDesktop() {
    recorder_.Stop(SIGTERM);
    // Going on, it ends with the service.
    WakeSpeechModules();
    KillSpeechService(false);
    soundServer_.Stop(SIGTERM);
    sessionManager_.Stop(SIGTERM);
    pipeWire_.Stop(SIGTERM);
    sessionBus_.Stop(SIGTERM);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

void TestDesktop::StartSoundServer() {
    switch (route_) {
        case SoundRoute::PulseAudio:
            fs::remove(PulseSocket());
            soundServer_ = ChildProcess(
                {"pulseaudio", "-n", "-F", (folder_ / "default.pa").string(), "--daemonize=no",
                 "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes"},
                folder_ / "log" / "pulseaudio.log", folder_ / "log" / "pulseaudio.log");
            WaitUntil([this] { return Accepts(PulseSocket()); }, 10s, "pulseaudio's socket");
            return;
        case SoundRoute::PipeWirePulse:
            StartPipeWirePulse();
            // Its sink ends with it: made again through it.
            if (std::system("pactl load-module module-null-sink sink_name=heard "
                            "channels=1 >/dev/null") != 0) {
                throw std::runtime_error("pipewire-pulse made no null sink");
            }
            break;
        case SoundRoute::PipeWireAlsa:
            if (!pipeWire_.Running()) StartPipeWire();
            StartPipeWirePulse();
            break;
    }
    // The session manager has linked a stream's way to the sink once the sink
    // is the default.
    WaitUntil([] { return Output("pactl get-default-sink") == "heard\n"; }, 10s,
              "the sink \"heard\" as the default");
}

void TestDesktop::StartPipeWire() {
    pipeWire_ = ChildProcess({"pipewire"}, folder_ / "log" / "pipewire.log",
                             folder_ / "log" / "pipewire.log");
    WaitUntil([this] { return Accepts(folder_ / "run" / "pipewire-0"); }, 10s, "pipewire's socket");
    sessionManager_ = ChildProcess({"wireplumber"}, folder_ / "log" / "wireplumber.log",
                                   folder_ / "log" / "wireplumber.log");
}

void TestDesktop::StartPipeWirePulse() {
    soundServer_ = ChildProcess({"pipewire-pulse"}, folder_ / "log" / "pipewire-pulse.log",
                                folder_ / "log" / "pipewire-pulse.log");
    WaitUntil([this] { return Accepts(PulseSocket()); }, 10s, "pipewire-pulse's socket");
}

void TestDesktop::KillSoundServer() {
    soundServer_.Stop(SIGKILL);
    // PipeWire's own plugin talks to PipeWire: the whole session goes.
    if (route_ == SoundRoute::PipeWireAlsa) {
        pipeWire_.Stop(SIGKILL);
        sessionManager_.Stop(SIGKILL);
    }
}

fs::path TestDesktop::SpeechServiceSocket() const {
    return folder_ / "run" / "speech-dispatcher" / "speechd.sock";
}

fs::path TestDesktop::SpeechServiceLog() const {
    return folder_ / "log" / "speech-dispatcher.log";
}

bool TestDesktop::SpeechServiceAnswers() const {
    return Accepts(SpeechServiceSocket());
}

void TestDesktop::StartSpeechService() {
    service_ = ChildProcess(
        {"speech-dispatcher", "--run-single", "--timeout", "0", "--communication-method",
         "unix_socket", "--socket-path", SpeechServiceSocket().string()},
        folder_ / "log" / "speech-dispatcher.out", folder_ / "log" / "speech-dispatcher.out");
    // Its module lists every voice before the service opens its socket:
    // espeak-ng's thirteen thousand voices and variants take 5 to 7 s on a
    // third of a core (the test beside four busy processes on two cores), and
    // more than 10 s on a machine busier still. The limit is for a service
    // that hangs.
    WaitUntil([this] { return SpeechServiceAnswers(); }, 60s, "speech-dispatcher's socket");
}

void TestDesktop::KillSpeechService(bool forGood) {
    if (forGood) WriteServiceConfiguration(Service::NotStartable);
    modules_.clear();
    // One the program started by itself names this folder's socket. Those
    // running now are found first, with their output modules (which may
    // outlive a killed service): one started again once these are gone is the
    // program's answer to the kill, and lives.
    std::vector<pid_t> services;
    for (const auto& [pid, ppid] : ProcessesAndParents()) {
        const std::string command = ProcessFile("/proc/" + std::to_string(pid) + "/cmdline");
        if (command.find("speech-dispatcher") != std::string::npos &&
            command.find(folder_.string()) != std::string::npos && pid != service_.Pid()) {
            services.push_back(pid);
        }
    }
    if (service_.Pid() > 0) services.push_back(service_.Pid());
    const std::vector<pid_t> started = DescendantsOf(services);
    service_.Stop(SIGKILL);
    for (const pid_t process : services) kill(process, SIGKILL);
    for (const pid_t process : started) kill(process, SIGKILL);
}

void TestDesktop::FreezeSpeechService() {
    service_.Signal(SIGSTOP);
}

void TestDesktop::ThawSpeechService() {
    service_.Signal(SIGCONT);
}

void TestDesktop::FreezeSpeechModules() {
    // The service starts its output modules before it opens its socket.
    modules_ = DescendantsOf({service_.Pid()});
    if (modules_.empty()) throw std::runtime_error("speech-dispatcher started no output module");
    for (const pid_t module : modules_) kill(module, SIGSTOP);
}

void TestDesktop::WakeSpeechModules() {
    for (const pid_t module : modules_) kill(module, SIGCONT);
    modules_.clear();
}

void TestDesktop::ThawSpeechModules() {
    WakeSpeechModules();
    // Woken, a module first answers what was asked of it while it was frozen,
    // each voice list a long one: on a busy machine that takes longer than a
    // case's limit for the next answer. Once a list of its own is answered,
    // the modules are idle again.
    if (std::system("timeout 60 spd-say --list-synthesis-voices >/dev/null") != 0) {
        throw std::runtime_error("speech-dispatcher's modules did not answer once woken");
    }
}

void TestDesktop::StartRecording() {
    const fs::path raw = folder_ / "heard.raw";
    recorder_ = ChildProcess(MonitorRecorder(0), raw, folder_ / "log" / "parec.log");
    // A sound server just started, on a busy machine, may take a second or
    // more to link the recorder to the monitor, and what is played before
    // that is never recorded: the recording counts from its first fragment
    // (from the time that fragment stands for), and nothing is said before.
    std::uintmax_t bytes = 0;
    WaitUntil(
        [&] {
            std::error_code missing;
            bytes = fs::file_size(raw, missing);
            return !missing && bytes > 0;
        },
        10s, "the first sound of the sink's monitor");
    recordingSince_ =
        std::chrono::steady_clock::now() -
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(
            std::chrono::duration<double>(static_cast<double>(bytes) / 2 / SampleRate));
}

std::vector<Heard> TestDesktop::StopRecording() {
    // The recorder hands the monitor's sound over a few seconds at a time:
    // wait until it has written all that was played until now, and what the
    // sound server still held.
    const double until =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - recordingSince_).count();
    const fs::path raw = folder_ / "heard.raw";
    WaitUntil(
        [&] {
            std::error_code missing;
            const auto bytes = fs::file_size(raw, missing);
            return !missing && static_cast<double>(bytes) / 2 / SampleRate >= until + 0.3;
        },
        8s, "the recording of the sink's monitor");
    recorder_.Stop(SIGINT);
    std::ifstream in(raw, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return StretchesOfSound(samples, SampleRate);
}

}  // namespace orvalis::testing
