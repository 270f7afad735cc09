// The standard error dialog, shown for real under Wine: its texts, its two
// choices, and the message box that stands in when the task dialog cannot be shown.
#include "windows/window/error_dialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/error_policy.h"
#include "window_fixtures.h"

namespace orvalis::windows_app {
namespace {

using testing::DialogAnswerer;

TEST(ErrorDialogTest, QuitInTheErrorDialogEndsTheProgramAtOnce) {
    EXPECT_EXIT(
        {
            DialogAnswerer answerer(QuitButtonId);
            const HWND noOwner = nullptr;
            StandardErrorDialog dialog(noOwner);
            ErrorPolicy(dialog).Report("Adieu");
            ExitProcess(0);  // not reached when the dialog quits
        },
        ::testing::ExitedWithCode(static_cast<int>(QuitExitCode)), "");
}

// Where the task dialog cannot be shown (an old or broken common controls).
HRESULT WINAPI NoTaskDialog(const TASKDIALOGCONFIG*, int*, int*, BOOL*) {
    return E_OUTOFMEMORY;
}

TEST(ErrorDialogTest, WithoutTheTaskDialogAMessageBoxOffersTheSameChoices) {
    DialogAnswerer answerer(IDYES);
    const HWND noOwner = nullptr;
    StandardErrorDialog dialog(noOwner, NoTaskDialog);
    EXPECT_EQ(dialog.Show("La voix est enrou\u00e9e"), ErrorChoice::GoOn);
    ASSERT_EQ(answerer.seen.size(), 1u);
    EXPECT_EQ(answerer.seen[0].title, L"Erreur");
    EXPECT_NE(answerer.seen[0].text.find(L"La voix est enrou\u00e9e"), std::wstring::npos);
    EXPECT_EQ(answerer.seen[0].buttons, (std::vector<std::wstring>{L"Continuer", L"Quitter"}));
}

TEST(ErrorDialogTest, QuitInTheFallbackMessageBoxEndsTheProgramAtOnce) {
    EXPECT_EXIT(
        {
            DialogAnswerer answerer(IDNO);
            const HWND noOwner = nullptr;
            StandardErrorDialog dialog(noOwner, NoTaskDialog);
            ErrorPolicy(dialog).Report("Adieu");
            ExitProcess(0);  // not reached when the box quits
        },
        ::testing::ExitedWithCode(static_cast<int>(QuitExitCode)), "");
}

}  // namespace
}  // namespace orvalis::windows_app
