// Where the clock looks for speech-dispatcher: SPEECHD_ADDRESS, else the
// socket in GLib's runtime folder, written as the service and its client
// library write it.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "linux/voices/speechd_connection.h"

namespace orvalis::linux_app {
namespace {

using Setting = std::optional<std::string>;

// Shared order: entry i of a saved or given vector is the value for name i here, so a change of
// order has to reach the examples as well.
constexpr const char* Names[] = {"SPEECHD_ADDRESS", "XDG_RUNTIME_DIR", "XDG_CACHE_HOME", "HOME"};

class SpeechdAddressTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : Names) {
            const char* value = std::getenv(name);
            // An unset variable is kept as nullopt, apart from one set to an empty text, so that
            // TearDown can restore either.
            saved_.push_back(value != nullptr ? Setting(value) : std::nullopt);
        }
    }
    void TearDown() override { Set(saved_); }

    // Sets or removes each variable by its position. The vector may hold no more entries than
    // Names has; variables past its end are left as they are.
    static void Set(const std::vector<Setting>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (const Setting& value = values[i])
                setenv(Names[i], value->c_str(), 1);
            else
                unsetenv(Names[i]);
        }
    }

  private:
    std::vector<Setting> saved_;
};

TEST_F(SpeechdAddressTest, IsTheServicesOwnSocketDownToTheAccountsHome) {
    const passwd* account = getpwuid(getuid());
    ASSERT_NE(account, nullptr);
    // Copied out, since getpwuid's record is in static storage that a later lookup may overwrite.
    const std::string accountHome = account->pw_dir;
    const Setting unset;
    struct Example {
        std::vector<Setting> given;  // SPEECHD_ADDRESS, XDG_RUNTIME_DIR, XDG_CACHE_HOME, HOME
        std::string path;
    };
    // An earlier variable wins over a later one, and an empty address or XDG folder counts as
    // unset: with the first two empty and XDG_CACHE_HOME at /c, the socket is under /c. An empty
    // HOME does not: it gives a path relative to the current folder. Slashes ending HOME are
    // dropped, so /home/ann// gives /home/ann/.cache. A bare unix_socket names no path, so the
    // folders decide.
    const Example examples[] = {
        {{unset, "/run/user/1000", "/c", "/h"}, "/run/user/1000/speech-dispatcher/speechd.sock"},
        // Written after the folder as given, as the service writes it.
        {{unset, "/run/user/1000/", unset, unset},
         "/run/user/1000//speech-dispatcher/speechd.sock"},
        {{"", "", "/c", "/h"}, "/c/speech-dispatcher/speechd.sock"},
        {{unset, unset, unset, "/home/ann"}, "/home/ann/.cache/speech-dispatcher/speechd.sock"},
        {{unset, unset, unset, "/home/ann//"}, "/home/ann/.cache/speech-dispatcher/speechd.sock"},
        {{unset, unset, unset, "/"}, "/.cache/speech-dispatcher/speechd.sock"},
        {{unset, unset, unset, ""}, ".cache/speech-dispatcher/speechd.sock"},
        // HOME unset: the account's home, where the service puts itself then.
        {{unset, unset, unset, unset},
         (accountHome == "/" ? "" : accountHome) + "/.cache/speech-dispatcher/speechd.sock"},
        {{"unix_socket", unset, "/c", unset}, "/c/speech-dispatcher/speechd.sock"},
        {{"unix_socket:/tmp/s.sock", "/run/user/1000", unset, unset}, "/tmp/s.sock"},
    };
    for (const Example& example : examples) {
        Set(example.given);
        EXPECT_EQ(SpeechdAddress::Usual().path, example.path) << example.path;
    }
    Set({"inet_socket:host.example:7000", unset, unset, unset});
    const SpeechdAddress inet = SpeechdAddress::Usual();
    EXPECT_EQ(inet.Describe(), "host.example:7000");
    Set({"telepathy", unset, unset, unset});
    EXPECT_THROW(SpeechdAddress::Usual(), std::invalid_argument);
}

}  // namespace
}  // namespace orvalis::linux_app
