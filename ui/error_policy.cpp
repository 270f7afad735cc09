#include "error_policy.h"

#include "resources/texts.h"

namespace orvalis {
namespace {

bool dialogOpen = false;

class OpenDialog {
  public:
    OpenDialog() { dialogOpen = true; }
    ~OpenDialog() { dialogOpen = false; }
    OpenDialog(const OpenDialog&) = delete;
    OpenDialog& operator=(const OpenDialog&) = delete;
};

}  // namespace

std::string EscapedErrorText(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& escaped) {
        return escaped.what();
    } catch (...) {
        return texts::UnknownError;
    }
}

void ShowOneErrorDialog(const std::function<void()>& showDialog) {
    if (dialogOpen) return;
    const OpenDialog open;
    showDialog();
}

}  // namespace orvalis
