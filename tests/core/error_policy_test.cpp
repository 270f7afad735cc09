#include "ui/error_policy.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>

#include "resources/texts.h"
#include "speech/speech.h"

namespace orvalis {
namespace {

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

TEST(ShowOneErrorDialogTest, ShowsNoSecondDialogWhileOneIsOpen) {
    int shown = 0;
    ShowOneErrorDialog([&] {
        ++shown;
        ShowOneErrorDialog([&] { ++shown; });  // an error from a tick behind the dialog
    });
    EXPECT_EQ(shown, 1);
    ShowOneErrorDialog([&] { ++shown; });  // closed: the next error is shown
    EXPECT_EQ(shown, 2);
}

TEST(ShowOneErrorDialogTest, ADialogThatFailsDoesNotBlockTheNextOne) {
    EXPECT_THROW(ShowOneErrorDialog([] { throw std::runtime_error("no dialog"); }),
                 std::runtime_error);
    int shown = 0;
    ShowOneErrorDialog([&] { ++shown; });
    EXPECT_EQ(shown, 1);
}

}  // namespace
}  // namespace orvalis
