// The entry point's guard: what escapes the program's body is shown in a
// message box, and the program ends with a failure status.
#include "windows/program_guard.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "window_fixtures.h"
#include "windows/window/error_dialog.h"

namespace orvalis::windows_app {
namespace {

using testing::DialogAnswerer;

struct GuardCase {
    // Also becomes the test's name suffix, so it must be unique and hold only letters, digits or
    // underscores.
    const char* name;
    std::function<int()> program;
    int status;
    const wchar_t* shown;  // null: no message box
};

// GoogleTest finds this by argument-dependent lookup; without it, a failing case would be printed
// as raw bytes.
void PrintTo(const GuardCase& c, std::ostream* os) {
    *os << c.name;
}

class RunGuardedTest : public ::testing::TestWithParam<GuardCase> {};

TEST_P(RunGuardedTest, ShowsWhatEscapesAndEndsWithAFailureStatus) {
    const GuardCase& c = GetParam();
    // Must exist before RunGuarded runs, since the box opens and is answered inside that call.
    DialogAnswerer answerer(IDOK);
    EXPECT_EQ(RunGuarded(c.program), c.status);
    if (c.shown == nullptr) {
        EXPECT_TRUE(answerer.seen.empty());
        return;
    }
    // ASSERT rather than EXPECT, so that an empty list ends the test before seen[0] is read.
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].title, L"Erreur");
    EXPECT_NE(answerer.seen[0].text.find(c.shown), std::wstring::npos) << answerer.seen[0].text;
}

// The 3 must come back unchanged. The thrown 42 is no std::exception and has no what(), so a
// generic text is expected.
INSTANTIATE_TEST_SUITE_P(
    Escapes, RunGuardedTest,
    ::testing::Values(GuardCase{"Nothing", [] { return 3; }, 3, nullptr},
                      GuardCase{"StandardError",
                                []() -> int { throw std::runtime_error("Plus de fen\u00eatres"); },
                                static_cast<int>(QuitExitCode), L"Plus de fen\u00eatres"},
                      GuardCase{"AnythingElse", []() -> int { throw 42; },
                                static_cast<int>(QuitExitCode), L"Erreur inconnue"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace orvalis::windows_app
