// The last line of defence of the entry point: an error that escapes the
// program's body is shown to the user, and the program ends with a failure
// status rather than in std::terminate.
#pragma once

#include <functional>

namespace orvalis::windows_app {

// Returns what `program` returns, or QuitExitCode once the user has read
// the error that escaped it.
int RunGuarded(const std::function<int()>& program);

}  // namespace orvalis::windows_app
