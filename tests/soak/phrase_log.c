// Preloaded into the Linux program by tests/soak/soak, it is the soak's ear: one line
// for each phrase the program plays through ALSA, written when the phrase has
// been drained: the (faked) time in seconds since 1970, the samples played, how
// many of them were not silence, and what the drain returned.
#define _GNU_SOURCE
#include <alsa/asoundlib.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static long played;
static long audible;

snd_pcm_sframes_t snd_pcm_writei(snd_pcm_t* pcm, const void* buffer, snd_pcm_uframes_t size) {
    static snd_pcm_sframes_t (*real)(snd_pcm_t*, const void*, snd_pcm_uframes_t);
    if (real == NULL) real = dlsym(RTLD_NEXT, "snd_pcm_writei");
    const snd_pcm_sframes_t written = real(pcm, buffer, size);
    const short* samples = buffer;  // the program plays 16-bit mono
    for (snd_pcm_sframes_t i = 0; i < written; ++i) audible += samples[i] != 0;
    if (written > 0) played += written;
    return written;
}

int snd_pcm_drain(snd_pcm_t* pcm) {
    static int (*real)(snd_pcm_t*);
    static FILE* log;
    if (real == NULL) real = dlsym(RTLD_NEXT, "snd_pcm_drain");
    if (log == NULL) log = fopen(getenv("ORVALIS_SOAK_LOG"), "a");
    const int drained = real(pcm);
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    fprintf(log, "%lld %ld %ld %d\n", (long long)now.tv_sec, played, audible, drained);
    fflush(log);
    played = audible = 0;
    return drained;
}
