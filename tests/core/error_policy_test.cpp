/*
 * Checks which text an escaping exception turns into, and how ErrorPolicy shows such texts and
 * ends the program. ErrorRaisedBy is run on one handler per case; the other tests give a policy a
 * ScriptedDialog, set its hook or its answer, and read back what it has shown and ended.
 */
#include "ui/error_policy.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "resources/texts.h"
#include "speech/speech.h"
#include "tests/support/doubles.h"

namespace orvalis {
namespace {

// A handler and the text expected from it; no text means that nothing escapes. GoogleTest puts the
// name into the test's name, so it must be unique and hold only letters, digits or underscores.
struct EscapeCase {
    const char* name;
    std::function<void()> handler;
    std::optional<std::string> text;
};

class ErrorRaisedByTest : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(ErrorRaisedByTest, GivesTheTextTheDialogShows) {
    EXPECT_EQ(ErrorRaisedBy(GetParam().handler), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Escapes, ErrorRaisedByTest,
    ::testing::Values(
        EscapeCase{"Nothing", [] {}, std::nullopt},
        EscapeCase{"StandardError", [] { throw std::runtime_error("Disque plein"); },
                   "Disque plein"},
        EscapeCase{"SpeechError", [] { throw InvalidOperationError(); },
                   "Invalid variant operation"},
        EscapeCase{"AutomationError", [] { throw AutomationError(-1, "Voix absente", "SAPI"); },
                   "Voix absente"},
        EscapeCase{"NotAStandardError", [] { throw 42; }, std::string(texts::UnknownError)}),
    [](const auto& info) { return std::string(info.param.name); });

using testing::ScriptedDialog;

TEST(ErrorPolicyTest, ReportsWhatEscapesAHandlerAndSaysWhetherItRanToItsEnd) {
    ScriptedDialog dialog;
    ErrorPolicy policy(dialog);
    EXPECT_TRUE(policy.Run([] {}));
    // The error stops at Run, which shows it and returns false instead of throwing it on.
    EXPECT_FALSE(policy.Run([] { throw InvalidOperationError(); }));
    EXPECT_EQ(dialog.shown, std::vector<std::string>{"Invalid variant operation"});
    EXPECT_EQ(dialog.ended, 0);
}

TEST(ErrorPolicyTest, ShowsNoSecondDialogWhileOneIsOpen) {
    ScriptedDialog dialog;
    ErrorPolicy policy(dialog);
    dialog.whileOpen = [&] { policy.Report("Encore"); };  // an error from a tick behind it
    policy.Report("Voix absente");
    // The text reported meanwhile is dropped, not kept for later: the list still has one entry
    // after the dialog has closed.
    EXPECT_EQ(dialog.shown, std::vector<std::string>{"Voix absente"});
    policy.Report("Encore");  // closed: the next error is shown
    EXPECT_EQ(dialog.shown, (std::vector<std::string>{"Voix absente", "Encore"}));
}

TEST(ErrorPolicyTest, ADialogThatFailsDoesNotBlockTheNextOne) {
    ScriptedDialog dialog;
    ErrorPolicy policy(dialog);
    dialog.whileOpen = [] { throw std::runtime_error("no dialog"); };
    // The dialog's own exception reaches the caller. The mark that a dialog is open must be
    // cleared on this way out too, or the next report would be dropped.
    EXPECT_THROW(policy.Report("Voix absente"), std::runtime_error);
    policy.Report("Encore");
    EXPECT_EQ(dialog.shown, (std::vector<std::string>{"Voix absente", "Encore"}));
}

TEST(ErrorPolicyTest, QuittingEndsTheProgramOnceTheDialogIsClosed) {
    ScriptedDialog dialog;
    ErrorPolicy policy(dialog);
    dialog.answer = ErrorChoice::Quit;
    // Starting from -1, the check for 0 also fails if the hook never runs.
    int endedWhileOpen = -1;
    dialog.whileOpen = [&] { endedWhileOpen = dialog.ended; };
    policy.Report("Adieu");
    EXPECT_EQ(endedWhileOpen, 0);
    EXPECT_EQ(dialog.ended, 1);
}

}  // namespace
}  // namespace orvalis
