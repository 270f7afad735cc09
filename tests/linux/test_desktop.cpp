/*
 * Builds a private sound and speech setup in a temporary folder and turns what was played into
 * timed stretches of sound. The constructor writes the configuration, points the process
 * environment at the folder, then spawns the sound server and, unless told otherwise, the speech
 * service, which inherit that environment. Spawned processes are kept as pids, and a start returns
 * once the server's socket accepts a connection. Recording writes raw samples from the sink's
 * monitor to a file, which is read back after the recorder has ended. The destructor stops the
 * processes before it deletes the folder they write to.
 */
#include "test_desktop.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <system_error>
#include <thread>

namespace orvalis::linux_app::testing {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Reads errno, so it must be called straight after the call that failed.
[[noreturn]] void Fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Runs `command` with its output into `output` and its messages into `log`,
// in the test's environment.
pid_t Spawn(const std::vector<std::string>& command, const fs::path& output, const fs::path& log) {
    const pid_t child = fork();
    if (child < 0) Fail("fork");
    if (child == 0) {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int messages = open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0600);
        dup2(out, STDOUT_FILENO);
        dup2(messages, STDERR_FILENO);
        std::vector<char*> arguments;
        for (const std::string& argument : command)
            arguments.push_back(const_cast<char*>(argument.c_str()));
        arguments.push_back(nullptr);
        execvp(arguments[0], arguments.data());
        // Reached when execvp fails. _exit ends the child without running the exit handlers or
        // flushing the buffers it copied from the test process; the parent sees no error here, and
        // for a server it shows as AwaitSocket giving up.
        _exit(127);
    }
    return child;
}

// Waits until the process has ended, then sets the caller's pid to -1, so a second call does
// nothing. The guard matters because kill treats 0 and -1 as whole groups of processes.
void Stop(pid_t& process, int signal) {
    if (process <= 0) return;
    kill(process, signal);
    waitpid(process, nullptr, 0);
    process = -1;
}

// Connects instead of looking for the file, since a socket file left by a dead server still exists
// but refuses connections.
bool Accepts(const fs::path& socketPath) {
    const int probe = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
    const bool accepted =
        connect(probe, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
    close(probe);
    return accepted;
}

void AwaitSocket(const fs::path& socketPath, const std::string& server) {
    // 200 tries with 50 ms between them give a server about 10 seconds.
    for (int tries = 0; tries < 200; ++tries) {
        if (Accepts(socketPath)) return;
        std::this_thread::sleep_for(50ms);
    }
    throw std::runtime_error(server + " did not open " + socketPath.string());
}

// The process that `parent` started: the service's output module, which it
// starts before it opens its socket.
pid_t ChildOf(pid_t parent) {
    for (const fs::directory_entry& process : fs::directory_iterator("/proc")) {
        std::ifstream stat(process.path() / "stat");
        std::string line;
        // Entries of /proc that are not processes, or that vanish during the walk, yield no line
        // and are skipped.
        if (!std::getline(stat, line)) continue;
        // "pid (name) state ppid ...", the name being any characters.
        std::istringstream after(line.substr(line.rfind(')') + 1));
        std::string state;
        pid_t ppid = -1;
        after >> state >> ppid;
        if (ppid == parent) return std::stoi(process.path().filename().string());
    }
    throw std::runtime_error("speech-dispatcher started no output module");
}

}  // namespace

// Only whole windows are examined, so a shorter tail is dropped. The rate must be at least 100, or
// the window would be zero samples and the loop would not advance. At 22050 a window is 220
// samples.
std::vector<Heard> StretchesOfSound(const std::vector<std::int16_t>& samples, unsigned sampleRate) {
    // Windows of 10 ms, sound where one sample is past a whisper.
    const std::size_t window = sampleRate / 100;
    constexpr int Whisper = 300;
    constexpr int SilentWindowsThatPart = 15;
    std::vector<Heard> heard;
    // Starting at the limit makes the first loud window open a stretch, so back() below has an
    // element to extend.
    int silent = SilentWindowsThatPart;
    for (std::size_t at = 0; at + window <= samples.size(); at += window) {
        bool loud = false;
        for (std::size_t i = at; i < at + window && !loud; ++i)
            loud = std::abs(samples[i]) > Whisper;
        const double start = static_cast<double>(at) / sampleRate;
        if (loud) {
            // After 14 silent windows a loud one extends the current stretch; after 15, which is
            // 150 ms, it opens a new one.
            if (silent >= SilentWindowsThatPart) heard.push_back({start, start});
            heard.back().end = start + 0.01;
            silent = 0;
        } else {
            ++silent;
        }
    }
    return heard;
}

TestDesktop::TestDesktop(Service service) {
    std::string folder = (fs::temp_directory_path() / "orvalis-desktop-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, which then holds the real folder name.
    if (mkdtemp(folder.data()) == nullptr) Fail("mkdtemp");
    folder_ = folder;
    fs::create_directories(folder_ / "run");
    fs::permissions(folder_ / "run", fs::perms::owner_all);
    fs::create_directories(folder_ / "config" / "speech-dispatcher");
    fs::create_directories(folder_ / "log");
    {
        // The block closes both files, so their text is on disk before the sound server reads it.
        std::ofstream pa(folder_ / "default.pa");
        pa << "load-module module-null-sink sink_name=heard\n"
           << "load-module module-native-protocol-unix auth-anonymous=1 socket="
           << (folder_ / "pulse").string() << "\n"
           << "set-default-sink heard\n";
        // The program's ALSA default, as on a desktop that runs PulseAudio.
        std::ofstream alsa(folder_ / "asound.conf");
        alsa << "pcm.!default { type pulse }\nctl.!default { type pulse }\n";
    }
    // Set before anything is spawned: the children copy this environment, and client libraries in
    // the test process read it too.
    setenv("HOME", folder_.c_str(), 1);
    setenv("XDG_RUNTIME_DIR", (folder_ / "run").c_str(), 1);
    setenv("XDG_CONFIG_HOME", (folder_ / "config").c_str(), 1);
    setenv("PULSE_SERVER", ("unix:" + (folder_ / "pulse").string()).c_str(), 1);
    setenv("ALSA_CONFIG_PATH", (folder_ / "asound.conf").c_str(), 1);
    // An address inherited from the user's session would lead clients to another service.
    unsetenv("SPEECHD_ADDRESS");
    WriteServiceConfiguration(service);
    StartSoundServer();
    if (service != Service::NotStartable) StartSpeechService();
    // The module can be looked up here because StartSpeechService has waited for the socket, which
    // opens after the module starts.
    if (service == Service::ModuleStopped) {
        module_ = ChildOf(service_);
        kill(module_, SIGSTOP);
    }
}

// Opening the file truncates it, so a later call replaces the whole configuration.
void TestDesktop::WriteServiceConfiguration(Service service) {
    std::ofstream conf(folder_ / "config" / "speech-dispatcher" / "speechd.conf");
    conf << "LogDir \"" << (folder_ / "log").string() << "\"\n"
         << "AudioOutputMethod \"pulse\"\n"
         << "DefaultLanguage \"en\"\n";
    if (service == Service::EnglishOnly) {
        std::ofstream module(folder_ / "english.conf");
        // The synthesis command is the shell's "true", which succeeds without making a sound.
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
    Stop(recorder_, SIGTERM);
    ThawSpeechService();
    // Going on, it ends with the service.
    if (module_ > 0) kill(module_, SIGCONT);
    // Walking /proc can throw, and an exception must not leave a destructor.
    try {
        KillSpeechService(false);
    } catch (...) {
    }
    Stop(soundServer_, SIGTERM);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
}

void TestDesktop::StartSoundServer() {
    // A killed server leaves its socket file behind; removing it lets this be called again after
    // KillSoundServer.
    fs::remove(folder_ / "pulse");
    soundServer_ =
        Spawn({"pulseaudio", "-n", "-F", (folder_ / "default.pa").string(), "--daemonize=no",
               "--exit-idle-time=-1", "--use-pid-file=no", "--disable-shm=yes"},
              folder_ / "log" / "pulseaudio.log", folder_ / "log" / "pulseaudio.log");
    AwaitSocket(folder_ / "pulse", "pulseaudio");
}

void TestDesktop::KillSoundServer() {
    Stop(soundServer_, SIGKILL);
}

void TestDesktop::StartSpeechService() {
    const fs::path socketPath = folder_ / "run" / "speech-dispatcher" / "speechd.sock";
    // Run in the foreground, the service keeps the pid that Spawn returned, and a timeout of 0
    // stops it from leaving when it has no clients.
    service_ =
        Spawn({"speech-dispatcher", "--run-single", "--timeout", "0", "--communication-method",
               "unix_socket", "--socket-path", socketPath.string()},
              folder_ / "log" / "speech-dispatcher.out", folder_ / "log" / "speech-dispatcher.out");
    AwaitSocket(socketPath, "speech-dispatcher");
}

void TestDesktop::KillSpeechService(bool forGood) {
    // Written before the kill, so that a client reacting to the lost service already finds
    // automatic starting disabled.
    if (forGood) WriteServiceConfiguration(Service::NotStartable);
    Stop(service_, SIGKILL);
    // One the library started by itself names this folder's socket.
    for (const fs::directory_entry& process : fs::directory_iterator("/proc")) {
        std::ifstream cmdline(process.path() / "cmdline");
        const std::string command((std::istreambuf_iterator<char>(cmdline)),
                                  std::istreambuf_iterator<char>());
        if (command.starts_with("/usr/bin/speech-dispatcher") &&
            command.find(folder_.string()) != std::string::npos) {
            kill(std::stoi(process.path().filename().string()), SIGKILL);
        }
    }
}

void TestDesktop::FreezeSpeechService() {
    kill(service_, SIGSTOP);
}

void TestDesktop::ThawSpeechService() {
    kill(service_, SIGCONT);
}

void TestDesktop::StartRecording() {
    recorder_ = Spawn({"parec", "--device=heard.monitor", "--raw", "--format=s16le",
                       "--rate=" + std::to_string(SampleRate), "--channels=1"},
                      folder_ / "heard.raw", folder_ / "log" / "parec.log");
}

std::vector<Heard> TestDesktop::StopRecording() {
    // The recorder takes the monitor's sound a few seconds at a time.
    std::this_thread::sleep_for(2500ms);
    // Stop returns after the recorder has exited, so the file is complete when it is read.
    Stop(recorder_, SIGINT);
    std::ifstream in(folder_ / "heard.raw", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Two bytes make a sample; an odd last byte is dropped, so 5 bytes give 2 samples.
    std::vector<std::int16_t> samples(bytes.size() / 2);
    std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
    return StretchesOfSound(samples, SampleRate);
}

}  // namespace orvalis::linux_app::testing
