/*
 * Checks how the language is chosen: a usable command-line value first, then the locale variables
 * in order, then "en". LocaleEnv empties the variables around each test, because the environment
 * belongs to the whole process. Tables cover the order of the variables and the cutting of a
 * locale name down to its language code.
 */
#include "services/SystemLanguage.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/Log.h"

#include "kit/Cases.h"

namespace {

// SetUp and TearDown both walk this list, so a variable that a test sets must be in it to be
// restored.
constexpr const char* locale_vars[] = {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"};

// Clears the locale variables for the test and puts the originals back afterwards.
class LocaleEnv : public testing::Test {
protected:
    void SetUp() override {
        for (const char* name : locale_vars) {
            // Copied into a string before unsetenv, since the pointer from getenv need not stay
            // valid after the environment changes. A variable that was not set gets no entry,
            // which tells TearDown to remove it rather than set it to empty.
            if (const char* v = std::getenv(name)) saved_[name] = v;
            unsetenv(name);
        }
    }
    void TearDown() override {
        for (const char* name : locale_vars) {
            auto it = saved_.find(name);
            if (it != saved_.end()) {
                setenv(name, it->second.c_str(), 1);
            } else {
                unsetenv(name);
            }
        }
    }
    static void set(const char* name, const char* value) {
        // Null leaves the variable unset, while "" sets it to empty; the table needs both.
        if (value) setenv(name, value, 1);
    }

private:
    std::map<std::string, std::string> saved_;
};

struct EnvCase : dl::test::Named {
    const char* lc_all;
    const char* lc_messages;
    const char* lang;
    const char* language;
    const char* expected;
};

class SystemLanguageFromEnv : public LocaleEnv, public testing::WithParamInterface<EnvCase> {};

TEST_P(SystemLanguageFromEnv, PicksTheFirstVariableNamingALanguage) {
    const EnvCase& c = GetParam();
    set("LC_ALL", c.lc_all);
    set("LC_MESSAGES", c.lc_messages);
    set("LANG", c.lang);
    set("LANGUAGE", c.language);
    // nullopt means that no language was given on the command line.
    EXPECT_EQ(dl::system_language(std::nullopt), c.expected);
}

// Columns run in the order the variables are tried. Empty values, C, POSIX and names without a
// language such as "123" are passed over, so LcAllFirst gives "de" and EmptyLcAllSkipped gives
// "fr". Of the LANGUAGE list only the first entry counts: "pt_BR:en" gives "pt", but ":tr" starts
// with an empty entry and ends at the default "en".
INSTANTIATE_TEST_SUITE_P(Cases, SystemLanguageFromEnv, testing::Values(
    EnvCase{"NothingSet", nullptr, nullptr, nullptr, nullptr, "en"},
    EnvCase{"AllEmpty", "", "", "", "", "en"},
    EnvCase{"Lang", nullptr, nullptr, "tr_TR.UTF-8", nullptr, "tr"},
    EnvCase{"LcAllFirst", "de_DE.UTF-8", "fr_FR", "tr_TR", "es", "de"},
    EnvCase{"EmptyLcAllSkipped", "", "fr_FR.UTF-8", "tr_TR", nullptr, "fr"},
    EnvCase{"CAndPosixSkipped", "C", "POSIX", "TR_tr", nullptr, "tr"},
    EnvCase{"LanguageListAfterC", "C.UTF-8", nullptr, nullptr, "pt_BR:en", "pt"},
    EnvCase{"LanguageListAfterPosix", nullptr, nullptr, "POSIX", "tr:en_US", "tr"},
    EnvCase{"LanguageListStartingEmpty", nullptr, nullptr, nullptr, ":tr", "en"},
    EnvCase{"Modifier", nullptr, nullptr, "sr@latin", nullptr, "sr"},
    EnvCase{"Region", nullptr, nullptr, "en-GB", nullptr, "en"},
    EnvCase{"DigitsSkipped", nullptr, nullptr, "123", "tr", "tr"}),
    dl::test::case_name);

TEST_F(LocaleEnv, CommandLineWinsOverTheEnvironment) {
    set("LC_ALL", "de_DE.UTF-8");
    EXPECT_EQ(dl::system_language(std::string("tr")), "tr");
    EXPECT_EQ(dl::system_language(std::string("TR_tr.UTF-8")), "tr");
}

TEST_F(LocaleEnv, CommandLineWithoutALanguageFallsBackToTheEnvironment) {
    set("LANG", "tr_TR");
    std::vector<std::string> lines;
    // The sink writes to a local vector, so the old sink goes back before the ASSERT below can
    // leave the test early.
    dl::LogSink old = dl::set_log_sink([&](std::string_view line) { lines.emplace_back(line); });
    EXPECT_EQ(dl::system_language(std::string("")), "tr");
    EXPECT_EQ(dl::system_language(std::string("C")), "tr");
    EXPECT_EQ(dl::system_language(std::string("4x")), "tr");
    dl::set_log_sink(std::move(old));
    // Each unusable value is named once.
    ASSERT_EQ(lines.size(), 3u);
    // Lines come in the order of the calls, so the third belongs to "4x".
    EXPECT_NE(lines[2].find("\"4x\""), std::string::npos) << lines[2];
}

// Here `name` is the locale string under test, not a label for the row.
struct CodeCase {
    const char* name;
    const char* code;
    // GoogleTest prints the parameter through this in its messages.
    friend std::ostream& operator<<(std::ostream& os, const CodeCase& c) {
        return os << "locale " << c.name;
    }
};

class LanguageCodeOf : public testing::TestWithParam<CodeCase> {};

TEST_P(LanguageCodeOf, TakesTheLettersBeforeTheFirstSeparator) {
    EXPECT_EQ(dl::language_code_of(GetParam().name), GetParam().code);
}

// The code ends at `_`, `.`, `@` or `-` and comes out in lower case, so "De.ISO-8859-1" gives
// "de". C and POSIX name no language in either case or with a suffix. A digit or a space is no
// separator: it spoils the whole name, so "t3" and "tr TR" give nothing.
INSTANTIATE_TEST_SUITE_P(Cases, LanguageCodeOf, testing::Values(
    CodeCase{"tr", "tr"}, CodeCase{"tr_TR.UTF-8", "tr"}, CodeCase{"De.ISO-8859-1", "de"},
    CodeCase{"ca@valencia", "ca"}, CodeCase{"zh-Hant", "zh"}, CodeCase{"", ""}, CodeCase{"C", ""},
    CodeCase{"c.utf8", ""}, CodeCase{"POSIX", ""}, CodeCase{"_TR", ""}, CodeCase{"t3", ""},
    CodeCase{"tr TR", ""}),
    dl::test::case_name);

// Takes whole locale names as well as codes, in either case; "t" is too short to match.
TEST(LanguageIsTurkish, StartsWithTr) {
    EXPECT_TRUE(dl::language_is_turkish("tr"));
    EXPECT_TRUE(dl::language_is_turkish("TR"));
    EXPECT_TRUE(dl::language_is_turkish("tr_TR"));
    EXPECT_FALSE(dl::language_is_turkish("t"));
    EXPECT_FALSE(dl::language_is_turkish(""));
    EXPECT_FALSE(dl::language_is_turkish("en"));
    EXPECT_FALSE(dl::language_is_turkish("ru"));
}

}  // namespace
