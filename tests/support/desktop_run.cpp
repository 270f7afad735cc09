// orvalis_desktop_run [--sound-only] COMMAND...: runs COMMAND on a desktop of
// its own (a PulseAudio server with a null sink, speech-dispatcher with its
// espeak-ng module logging every message), for the tests written as scripts:
// COMMAND finds the service at its usual socket, and its log in
// ORVALIS_SPEECHD_LOG. With --sound-only, PulseAudio alone: no service runs,
// nor may one be started. Everything is stopped when COMMAND ends; its status
// is this one's.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "test_desktop.h"

int main(int argc, char* argv[]) {
    const bool soundOnly = argc > 1 && std::string_view(argv[1]) == "--sound-only";
    char** const command = argv + (soundOnly ? 2 : 1);
    if (*command == nullptr) {
        std::fprintf(stderr, "usage: %s [--sound-only] COMMAND...\n", argv[0]);
        return 2;
    }
    try {
        using namespace orvalis::testing;
        const TestDesktop desktop(soundOnly ? Service::NotStartable : Service::French,
                                  SoundRoute::PulseAudio,
                                  soundOnly ? ServiceLog::Usual : ServiceLog::EveryMessage);
        if (!soundOnly) setenv("ORVALIS_SPEECHD_LOG", desktop.SpeechServiceLog().c_str(), 1);
        const pid_t child = fork();
        if (child == 0) {
            execvp(command[0], command);
            std::perror(command[0]);
            _exit(127);
        }
        int status = 0;
        if (child < 0 || waitpid(child, &status, 0) != child) return 1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s: %s\n", argv[0], error.what());
        return 1;
    }
}
