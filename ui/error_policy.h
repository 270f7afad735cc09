// What the user is told of an error that escapes a handler, and the rule that
// one error dialog at a time is enough. Each shell only shows the dialog.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <string>

namespace orvalis {

// The dialog's text for an escaped error: a standard exception's message, or
// "Erreur inconnue" for anything else.
std::string EscapedErrorText(const std::exception_ptr& error);

// Runs `handler` and returns the text of what escaped it, if anything did. A
// template, for it runs around every window message.
template <typename Handler>
std::optional<std::string> ErrorRaisedBy(Handler&& handler) {
    try {
        handler();
    } catch (...) {
        return EscapedErrorText(std::current_exception());
    }
    return std::nullopt;
}

// Runs `showDialog` unless an error dialog is open already. The timer keeps
// ticking behind an open dialog and may fail again; one dialog tells the user.
void ShowOneErrorDialog(const std::function<void()>& showDialog);

}  // namespace orvalis
