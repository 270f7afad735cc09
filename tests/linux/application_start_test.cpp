// The start-up's locale: a bare C locale becomes C.UTF-8 for the character
// type, so that Qt has nothing to say about it; any other locale is left as
// the user set it.
#include "linux/application_start.h"

#include <gtest/gtest.h>
#include <langinfo.h>
#include <locale.h>

#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace orvalis::linux_app {
namespace {

using Setting = std::optional<std::string>;

// The variables setlocale reads for the character type and the time.
struct Locales {
    Setting all, characterType, time, lang;
};

constexpr const char* Names[] = {"LC_ALL", "LC_CTYPE", "LC_TIME", "LANG"};

std::vector<Setting*> Fields(Locales& locales) {
    return {&locales.all, &locales.characterType, &locales.time, &locales.lang};
}

Locales Environment() {
    Locales locales;
    const std::vector<Setting*> fields = Fields(locales);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (const char* value = std::getenv(Names[i])) *fields[i] = value;
    }
    return locales;
}

void SetEnvironment(Locales locales) {
    const std::vector<Setting*> fields = Fields(locales);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (const Setting& value = *fields[i])
            setenv(Names[i], value->c_str(), 1);
        else
            unsetenv(Names[i]);
    }
}

bool operator==(const Locales& a, const Locales& b) {
    return a.all == b.all && a.characterType == b.characterType && a.time == b.time &&
           a.lang == b.lang;
}

std::string Shown(const Locales& locales) {
    std::string shown;
    Locales copy = locales;
    const std::vector<Setting*> fields = Fields(copy);
    for (std::size_t i = 0; i < fields.size(); ++i)
        shown += std::string(Names[i]) + "=" + fields[i]->value_or("(unset)") + " ";
    return shown;
}

// The character set that a program started in the environment has.
std::string CharacterSet() {
    const locale_t locale = newlocale(LC_CTYPE_MASK, "", nullptr);
    if (locale == nullptr) return "(no such locale)";
    std::string set = nl_langinfo_l(CODESET, locale);
    freelocale(locale);
    return set;
}

class StartLocale : public ::testing::Test {
  protected:
    void TearDown() override { SetEnvironment(saved_); }

  private:
    Locales saved_ = Environment();
};

TEST_F(StartLocale, TakesCUtf8ForTheCharacterTypeOfTheCLocaleAlone) {
    const Setting unset;
    struct Example {
        Locales given, taken;
    };
    const Example examples[] = {
        // Nothing set, or C named in any of the ways setlocale reads it.
        {{unset, unset, unset, unset}, {unset, "C.UTF-8", unset, unset}},
        {{unset, unset, unset, "C"}, {unset, "C.UTF-8", unset, "C"}},
        {{unset, unset, unset, ""}, {unset, "C.UTF-8", unset, ""}},
        {{unset, "POSIX", "fr_FR.UTF-8", unset}, {unset, "C.UTF-8", "fr_FR.UTF-8", unset}},
        {{unset, "C", unset, "fr_FR.UTF-8"}, {unset, "C.UTF-8", unset, "fr_FR.UTF-8"}},
        // LC_ALL outranks the rest: it is the one to change.
        {{"C", unset, unset, "fr_FR.UTF-8"}, {"C.UTF-8", unset, unset, "fr_FR.UTF-8"}},
        {{"POSIX", "C", unset, unset}, {"C.UTF-8", "C", unset, unset}},
        {{"", "C", unset, unset}, {"", "C.UTF-8", unset, unset}},
        // A UTF-8 locale, or one the user chose, stays as it is.
        {{unset, unset, unset, "C.UTF-8"}, {unset, unset, unset, "C.UTF-8"}},
        {{unset, unset, unset, "fr_FR.UTF-8"}, {unset, unset, unset, "fr_FR.UTF-8"}},
        {{unset, unset, unset, "fr_FR.ISO-8859-1"}, {unset, unset, unset, "fr_FR.ISO-8859-1"}},
        {{unset, "fr_FR@euro", unset, "C"}, {unset, "fr_FR@euro", unset, "C"}},
        {{"fr_FR.UTF-8", "C", unset, unset}, {"fr_FR.UTF-8", "C", unset, unset}},
    };
    for (const Example& example : examples) {
        SetEnvironment(example.given);
        UseUtf8InTheCLocale();
        EXPECT_EQ(Environment(), example.taken)
            << "given " << Shown(example.given) << "\ntaken " << Shown(Environment());
        if (!(example.taken == example.given)) {
            EXPECT_EQ(CharacterSet(), "UTF-8") << Shown(example.given);
        }
    }
}

// Qt, started in a bare C locale after it, has nothing to say, and reads a
// French argument as it was typed.
QStringList said;

void Note(QtMsgType, const QMessageLogContext&, const QString& text) {
    said.append(text);
}

TEST_F(StartLocale, LeavesQtNothingToSayInTheCLocale) {
    SetEnvironment({std::nullopt, std::nullopt, std::nullopt, std::nullopt});
    UseUtf8InTheCLocale();
    const QtMessageHandler previous = qInstallMessageHandler(Note);
    int argc = 2;
    char program[] = "orvalis";
    char word[] = "écran";
    char* argv[] = {program, word, nullptr};
    {
        const QCoreApplication application(argc, argv);
        qInstallMessageHandler(previous);
        EXPECT_EQ(said, QStringList()) << said.join(QLatin1Char('\n')).toStdString();
        EXPECT_STREQ(nl_langinfo(CODESET), "UTF-8");
        EXPECT_EQ(QCoreApplication::arguments().value(1), QStringLiteral("écran"));
    }
}

}  // namespace
}  // namespace orvalis::linux_app
