// orvalis_desktop_run COMMAND...: runs COMMAND on a desktop of its own (a
// PulseAudio server with a null sink, speech-dispatcher with its espeak-ng
// module logging every message), for the tests written as scripts: COMMAND
// finds the service at its usual socket, and its log in
// ORVALIS_SPEECHD_LOG. Everything is stopped when COMMAND ends; its status is
// this one's.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <vector>

#include "test_desktop.h"

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s COMMAND...\n", argv[0]);
        return 2;
    }
    try {
        using namespace orvalis::testing;
        const TestDesktop desktop(Service::French, SoundRoute::PulseAudio,
                                  ServiceLog::EveryMessage);
        setenv("ORVALIS_SPEECHD_LOG", desktop.SpeechServiceLog().c_str(), 1);
        const pid_t child = fork();
        if (child == 0) {
            execvp(argv[1], argv + 1);
            std::perror(argv[1]);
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
