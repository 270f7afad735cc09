// process_cpu PID...
//
// Prints, one line for each PID, the CPU its process has used so far, in
// nanoseconds: the process's own CPU clock, which counts every thread it ran,
// the live ones and those that have already ended. Summing the threads found
// under /proc/PID/task would miss the ended ones, so work moved to a short-lived
// thread would look saved. A process that has gone prints 0.
#include <cstdio>
#include <cstdlib>
#include <ctime>

int main(int argc, char* argv[]) {
    if (argc < 2) {
        std::fputs("usage: process_cpu PID...\n", stderr);
        return 2;
    }
    for (int i = 1; i < argc; ++i) {
        clockid_t clock = 0;
        timespec used{};
        if (clock_getcpuclockid(static_cast<pid_t>(std::atol(argv[i])), &clock) != 0 ||
            clock_gettime(clock, &used) != 0) {
            std::puts("0");
            continue;
        }
        std::printf("%lld\n", static_cast<long long>(used.tv_sec) * 1000000000LL + used.tv_nsec);
    }
    return 0;
}
