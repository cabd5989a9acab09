/*
 * Checks how a Language component swaps label texts and drop-down entries for their alternatives
 * when the stored "Language" key reads 0. labels() builds a fresh scene with the component and its
 * paired lists, listed() adds a drop-down to it, and running frames lets the component act. The
 * key and the lists must be set before the first frame, since the swap is not repeated later. The
 * last test checks the registered field types instead.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "SettingsWorld.h"
#include "core/Registry.h"
#include "data/Language.h"
#include "ui/Dropdown.h"
#include "ui/Text.h"

#include "kit/Cases.h"

namespace {

class LanguageSwitch : public SettingsTest {
protected:
    // Labels authored "A0", "A1", ... with alternatives "T0", "T1", ...
    Language& labels(int count, int alternatives) {
        // Resetting the scene discards the objects of the old one, so the pointers kept in texts
        // are dropped with it.
        dl::Scene& scene = engine.reset_scene("Garage");
        texts.clear();
        auto& language = scene.create_object("Language").add_component<Language>();
        for (int i = 0; i < count; ++i) {
            auto& t = scene.create_object("Label " + std::to_string(i)).add_component<dl::Text>();
            t.text = "A" + std::to_string(i);
            texts.push_back(&t);
            // Label i is paired with Strings[i] by position. The two counts are independent:
            // labels(3, 1) gives three labels and the single alternative "T0".
            language.Texts.emplace_back(&t);
        }
        for (int i = 0; i < alternatives; ++i) language.Strings.push_back("T" + std::to_string(i));
        return language;
    }
    // Reads through the fixture's own pointers, so a label still appears here after its entry in
    // language.Texts was cleared.
    std::vector<std::string> shown() const {
        std::vector<std::string> out;
        for (auto* t : texts) out.push_back(t->text);
        return out;
    }
    std::vector<dl::Text*> texts;
};

struct LanguageCase {
    std::optional<int> stored;  // nullopt: the key is absent
    bool alternative;
    friend std::ostream& operator<<(std::ostream& os, const LanguageCase& c) {
        if (c.stored) return os << "stored " << *c.stored;
        return os << "absent";
    }
};

class ByStoredLanguage : public LanguageSwitch, public testing::WithParamInterface<LanguageCase> {};

TEST_P(ByStoredLanguage, AppliesTheAlternativeTextsOnlyWhenItReadsZero) {
    const LanguageCase c = GetParam();
    if (c.stored) store.set_int("Language", *c.stored);
    labels(3, 3);
    frames();
    const std::vector<std::string> authored{"A0", "A1", "A2"}, turkish{"T0", "T1", "T2"};
    EXPECT_EQ(shown(), c.alternative ? turkish : authored);
}

// An absent key behaves like a stored 0, while 1, 2 and -1 all keep the authored texts, so the
// condition is equality with zero.
INSTANTIATE_TEST_SUITE_P(Table, ByStoredLanguage, testing::Values(
    LanguageCase{std::nullopt, true}, LanguageCase{0, true}, LanguageCase{1, false}, LanguageCase{2, false},
    LanguageCase{-1, false}),
    dl::test::case_name);

TEST_F(LanguageSwitch, LaterChangesToALabelAreKept) {
    store.set_int("Language", 0);
    labels(1, 1);
    frames();
    texts[0]->text = "Score 12";
    // The extra frames would expose a component that writes its texts again on each frame.
    frames(3);
    EXPECT_EQ(texts[0]->text, "Score 12");
}

TEST_F(LanguageSwitch, AnEmptyListChangesNothing) {
    store.set_int("Language", 0);
    // Two alternatives without a label are not reported; the log stays empty.
    labels(0, 2);
    frames();
    EXPECT_TRUE(log.empty());
}

TEST_F(LanguageSwitch, AMissingLabelIsSkipped) {
    store.set_int("Language", 0);
    Language& language = labels(3, 3);
    // The gap is in the middle to show that it still uses up its position: the third label gets
    // "T2", not "T1".
    language.Texts[1] = nullptr;
    frames();
    EXPECT_EQ(texts[0]->text, "T0");
    EXPECT_EQ(texts[1]->text, "A1");
    EXPECT_EQ(texts[2]->text, "T2");
}

// Fewer alternatives than labels: the labels without one keep their text, with one line.
TEST_F(LanguageSwitch, LabelsWithoutAnAlternativeKeepTheirTextWithOneLine) {
    store.set_int("Language", 0);
    labels(3, 1);
    frames();
    EXPECT_EQ(shown(), (std::vector<std::string>{"T0", "A1", "A2"}));
    // Labels 1 and 2 both lack an alternative, yet one line is logged, naming the first missing
    // index. The assertion also guards the access to log[0].
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Language.Strings[1]"), std::string::npos) << log[0];
}

class LanguageDropdowns : public LanguageSwitch {
protected:
    // A listed drop-down "Off"/"On" with its Turkish entries.
    dl::Dropdown& listed(Language& language) {
        // The alternative entries live on the drop-down itself; Language just refers to it, so
        // Strings plays no part here.
        auto& d = engine.scene().create_object("Traffic").add_component<dl::Dropdown>();
        d.options = {"Off", "On"};
        d.alternative_options = {"Kapalı", "Açık"};
        language.Dropdowns.emplace_back(&d);
        return d;
    }
};

TEST_F(LanguageDropdowns, ATurkishDeviceGetsTheAlternativeEntries) {
    store.set_int("Language", 0);
    dl::Dropdown& d = listed(labels(0, 0));
    frames();
    EXPECT_EQ(d.options, (std::vector<std::string>{"Kapalı", "Açık"}));
}

TEST_F(LanguageDropdowns, AnyOtherLanguageKeepsTheAuthoredEntries) {
    store.set_int("Language", 1);
    dl::Dropdown& d = listed(labels(0, 0));
    frames();
    EXPECT_EQ(d.options, (std::vector<std::string>{"Off", "On"}));
}

TEST_F(LanguageDropdowns, AMissingDropdownIsSkipped) {
    store.set_int("Language", 0);
    Language& language = labels(1, 1);
    // The null entry comes before the real one, so stopping at it would leave the drop-down
    // untranslated.
    language.Dropdowns.emplace_back(nullptr);
    dl::Dropdown& d = listed(language);
    frames();
    EXPECT_EQ(texts[0]->text, "T0");
    EXPECT_EQ(d.options[0], "Kapalı");
}

TEST(LanguageType, RegistersEveryPublicField) {
    // The fields are looked up by name, so each pointer is asserted before its kind is read.
    const dl::TypeInfo* type = dl::Registry::instance().find("Language");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->field("Texts"), nullptr);
    ASSERT_NE(type->field("Strings"), nullptr);
    EXPECT_EQ(type->field("Texts")->kind, "array<ref<Text>>");
    EXPECT_EQ(type->field("Strings")->kind, "array<string>");
    ASSERT_NE(type->field("Dropdowns"), nullptr);
    EXPECT_EQ(type->field("Dropdowns")->kind, "array<ref<Dropdown>>");
}

}  // namespace
