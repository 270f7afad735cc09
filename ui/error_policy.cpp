#include "error_policy.h"

#include <exception>

#include "texts.h"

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

std::optional<std::string> ErrorRaisedBy(const std::function<void()>& handler) {
    try {
        handler();
    } catch (const std::exception& error) {
        return error.what();
    } catch (...) {
        return texts::UnknownError;
    }
    return std::nullopt;
}

void ShowOneErrorDialog(const std::function<void()>& showDialog) {
    if (dialogOpen) return;
    const OpenDialog open;
    showDialog();
}

}  // namespace orvalis
