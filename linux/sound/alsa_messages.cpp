/*
 * Replaces ALSA's process-wide error handler with one that takes each message and drops it.
 */
#include "alsa_messages.h"

#include <alsa/asoundlib.h>

namespace orvalis::linux_app {
namespace {

void IgnoreMessage(const char*, int, const char*, int, const char*, ...) {}

}  // namespace

void SilenceAlsaMessages() {
    snd_lib_error_set_handler(IgnoreMessage);
}

}  // namespace orvalis::linux_app
