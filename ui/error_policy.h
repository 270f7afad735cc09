// What the user is told of an error that escapes a handler, and the rule that
// one error dialog at a time is enough. Each shell only shows the dialog.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace orvalis {

// Runs `handler` and returns the text of what escaped it, if anything did: a
// standard exception's message, or "Erreur inconnue" for anything else.
std::optional<std::string> ErrorRaisedBy(const std::function<void()>& handler);

// Runs `showDialog` unless an error dialog is open already. The timer keeps
// ticking behind an open dialog and may fail again; one dialog tells the user.
void ShowOneErrorDialog(const std::function<void()>& showDialog);

}  // namespace orvalis
