/*
 * Compares the table of saved keys with a second copy, kExpected, and checks reading and writing
 * through those keys. listed() turns key objects of different value types into uniform rows, so
 * the two tables can be compared position by position. The store tests make a PreferenceStore
 * current first, because the SavedKeys functions take no store argument. Preset writes are checked
 * against kExpected too, so a wrong value in the real table cannot confirm itself.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include "data/SavedKeys.h"
#include "prefs/PreferenceStore.h"

#include "kit/Cases.h"

namespace {

using SavedKeys::Preset;

// Every fixed key, as the saved data is laid out: type and first-run values Low / Medium / Ultra.
struct KeyRow {
    std::string name;
    // Integer keys also keep their values as float below, which is exact for numbers as small as
    // 1000. The flag tells which getter to use.
    bool is_float;
    bool by_presets;
    float low, medium, ultra;
};

// The order counts, as rows are compared by index: moving a key in the real table means moving it
// here. The last three rows are not written by presets, so their zeros are what first_run gives
// and not stored values.
const std::vector<KeyRow> kExpected{
    {"Music", true, true, 1, 1, 1},
    {"Sounds", true, true, 1, 1, 1},
    {"Distance", false, true, 150, 1000, 1000},
    {"Trafik", false, true, 1, 1, 1},
    {"Graphics", false, true, 1, 2, 2},
    {"Controls", false, true, 1, 1, 1},
    {"Resolutions", false, true, 0, 1, 2},
    {"Color Correction", false, true, 1, 0, 0},
    {"Cashing", false, true, 571, 571, 571},
    {"InitialSettings", false, true, 5, 5, 5},
    {"Playing", false, true, 2, 2, 2},
    {"UpDowning 0", true, true, -0.096f, -0.096f, -0.096f},
    {"LeftRighting 0", true, true, 0, 0, 0},
    {"UpDowning 1", true, true, -0.093f, -0.093f, -0.093f},
    {"LeftRighting 1", true, true, 0, 0, 0},
    {"UpDowning 2", true, true, -0.074f, -0.074f, -0.074f},
    {"LeftRighting 2", true, true, 0, 0, 0},
    {"Language", false, false, 0, 0, 0},
    {"TaskLock", false, false, 0, 0, 0},
    {"Charactering", false, false, 0, 0, 0},
};

std::vector<KeyRow> listed() {
    std::vector<KeyRow> out;
    // The lambda is generic because keys have different value types. The key arrives as a const
    // reference, which has no nested value_type until remove_cvref_t strips it.
    SavedKeys::for_each_fixed_key([&](const auto& key) {
        using T = typename std::remove_cvref_t<decltype(key)>::value_type;
        out.push_back({std::string(key.name), std::is_same_v<T, float>, key.written_by_presets,
                       static_cast<float>(SavedKeys::first_run(key, Preset::Low)),
                       static_cast<float>(SavedKeys::first_run(key, Preset::Medium)),
                       static_cast<float>(SavedKeys::first_run(key, Preset::Ultra))});
    });
    return out;
}

TEST(SavedKeyTable, ListsEveryFixedKeyWithItsTypeAndFirstRunValues) {
    const auto keys = listed();
    // Must stop the test on a mismatch, since the loop indexes both lists with the same i.
    ASSERT_EQ(keys.size(), kExpected.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        SCOPED_TRACE(kExpected[i].name);
        EXPECT_EQ(keys[i].name, kExpected[i].name);
        EXPECT_EQ(keys[i].is_float, kExpected[i].is_float);
        EXPECT_EQ(keys[i].by_presets, kExpected[i].by_presets);
        EXPECT_FLOAT_EQ(keys[i].low, kExpected[i].low);
        EXPECT_FLOAT_EQ(keys[i].medium, kExpected[i].medium);
        EXPECT_FLOAT_EQ(keys[i].ultra, kExpected[i].ultra);
    }
}

TEST(SavedKeyTable, NamesAreUnique) {
    std::set<std::string> names;
    // insert() reports false for a name already in the set. Two keys of one name would share a
    // single stored value.
    for (const auto& k : listed()) EXPECT_TRUE(names.insert(k.name).second) << k.name;
}

// The array index is the number in the name, so UpDowning[1] must be stored as "UpDowning 1".
TEST(SavedKeyTable, PerCarKeysFollowTheCarNumber) {
    for (int car = 0; car < 3; ++car) {
        EXPECT_EQ(SavedKeys::UpDowning[static_cast<std::size_t>(car)].name, "UpDowning " + std::to_string(car));
        EXPECT_EQ(SavedKeys::LeftRighting[static_cast<std::size_t>(car)].name, "LeftRighting " + std::to_string(car));
    }
}

class SavedKeyStore : public testing::Test {
protected:
    SavedKeyStore() { store.make_current(); }
    dl::PreferenceStore store;
};

TEST_F(SavedKeyStore, AnAbsentKeyReadsZero) {
    // Int and float keys alike are compared with 0, and no key has been written to this new store.
    SavedKeys::for_each_fixed_key([](const auto& key) { EXPECT_EQ(SavedKeys::read(key), 0) << key.name; });
    EXPECT_EQ(SavedKeys::read(SavedKeys::Charactering), 0);
}

TEST_F(SavedKeyStore, WritesGoUnderTheKeyNameWithTheKeysType) {
    // Values are read back both by literal name and through the key, so a misspelt key name fails
    // even though write and read would agree with each other.
    SavedKeys::write(SavedKeys::ColorCorrection, 1);
    SavedKeys::write(SavedKeys::UpDowning[1], -0.5f);
    EXPECT_EQ(store.get_int("Color Correction"), 1);
    EXPECT_FLOAT_EQ(store.get_float("UpDowning 1"), -0.5f);
    EXPECT_EQ(store.find("UpDowning 1")->type, dl::PreferenceType::Float);
    EXPECT_EQ(SavedKeys::read(SavedKeys::ColorCorrection), 1);
    EXPECT_FLOAT_EQ(SavedKeys::read(SavedKeys::UpDowning[1]), -0.5f);
}

struct PresetCase : dl::test::Named {
    Preset preset;
};

class FirstRun : public SavedKeyStore, public testing::WithParamInterface<PresetCase> {};

TEST_P(FirstRun, WritesThePresetColumnAndLeavesOtherKeysAlone) {
    const Preset preset = GetParam().preset;
    // Language must keep its 1, while Cashing starts far from 571 to prove that it is overwritten.
    store.set_int("Language", 1);
    store.set_int("Cashing", 99999);
    store.set_int("Owned 4", 1);  // a configured key
    SavedKeys::write_first_run(preset);
    for (const auto& row : kExpected) {
        SCOPED_TRACE(row.name);
        // Picks the column of the preset under test: for "Distance" that is 150 with Low and 1000
        // with Medium or Ultra.
        const float want = preset == Preset::Low ? row.low : preset == Preset::Medium ? row.medium : row.ultra;
        if (!row.by_presets) continue;
        if (row.is_float) EXPECT_FLOAT_EQ(store.get_float(row.name), want);
        else EXPECT_EQ(store.get_int(row.name), static_cast<int>(want));
    }
    EXPECT_EQ(store.get_int("Language"), 1);
    // Uses find() because an absent key also reads 0, so get_int() could not tell an unwritten key
    // from one written as 0.
    EXPECT_EQ(store.find("TaskLock"), nullptr);
    EXPECT_EQ(store.find("Charactering"), nullptr);
    EXPECT_EQ(store.get_int("Owned 4"), 1);
}

INSTANTIATE_TEST_SUITE_P(Presets, FirstRun, testing::Values(PresetCase{"Low", Preset::Low}, PresetCase{"Medium", Preset::Medium},
                                                     PresetCase{"Ultra", Preset::Ultra}),
                                                     dl::test::case_name);

}  // namespace
