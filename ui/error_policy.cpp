/*
 * Turns an escaped exception into text, and shows that text in a dialog unless one is already up.
 */
#include "error_policy.h"

#include "resources/texts.h"

namespace orvalis {
namespace {

// Marks a dialog open for as long as it lives, however it ends.
class OpenDialog {
  public:
    explicit OpenDialog(bool& open) : open_(open) { open_ = true; }
    ~OpenDialog() { open_ = false; }
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;

  private:
    bool& open_;
};

}  // namespace

std::string EscapedErrorText(const std::exception_ptr& error) {
    try {
        // `error` must hold an exception: rethrowing a null exception_ptr is undefined.
        std::rethrow_exception(error);
    } catch (const std::exception& escaped) {
        return escaped.what();
    } catch (...) {
        return texts::UnknownError;
    }
}

void ErrorPolicy::Report(const std::string& text) {
    // A report made while Show is still running, say from the timer, is dropped, not queued.
    if (dialogOpen_) return;
    ErrorChoice choice = ErrorChoice::GoOn;
    {
        const OpenDialog open(dialogOpen_);
        choice = dialog_.Show(text);
    }
    if (choice == ErrorChoice::Quit) dialog_.EndProgram();
}

}  // namespace orvalis
