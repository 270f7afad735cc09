// What the user is told of an error that escapes a handler, and the rule that
// one error dialog at a time is enough. Each program only shows the dialog.
#pragma once

#include <exception>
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

enum class ErrorChoice { GoOn, Quit };

// The standard error dialog, as each program shows it.
class ErrorDialog {
  public:
    virtual ~ErrorDialog() = default;
    // Shows `text` modally and returns what the user chose.
    virtual ErrorChoice Show(const std::string& text) = 0;
    // Ends the program at once: no window is closed, no handler runs.
    virtual void EndProgram() = 0;
};

// Reports what escapes a program's handlers in its error dialog, one dialog at
// a time: the timer keeps ticking behind an open dialog and may fail again, and
// one dialog tells the user.
class ErrorPolicy {
  public:
    explicit ErrorPolicy(ErrorDialog& dialog) : dialog_(dialog) {}
    ErrorPolicy(const ErrorPolicy&) = delete;
    ErrorPolicy& operator=(const ErrorPolicy&) = delete;

    // Runs `handler` and reports what escapes it; true if it ran to its end.
    template <typename Handler>
    bool Run(Handler&& handler) {
        const std::optional<std::string> error = ErrorRaisedBy(handler);
        if (error) Report(*error);
        return !error;
    }

    // Shows `text` unless a dialog is open already; ends the program if the user
    // chooses to quit.
    void Report(const std::string& text);

  private:
    ErrorDialog& dialog_;
    bool dialogOpen_ = false;
};

}  // namespace orvalis
