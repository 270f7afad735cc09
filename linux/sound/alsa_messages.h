// ALSA's library writes its own complaints to standard error ("ALSA lib …
// Unknown PCM default", nine lines on a machine without sound). What they say
// reaches the user in the error dialog's text already, from the calls' results.
#pragma once

namespace orvalis::linux_app {

// Keeps the library's messages off the terminal for the rest of the process.
void SilenceAlsaMessages();

}  // namespace orvalis::linux_app
