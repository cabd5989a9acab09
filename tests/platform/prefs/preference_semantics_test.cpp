/*
 * Table cases write at most one value before a flush and one after it, then check both typed reads
 * and the count of unsaved entries, first in the live store and again after it is closed and the
 * file reopened. Other tests run the store without a file, and follow which store prefs() returns
 * as stores are made current and destroyed. The global operator new is replaced for the whole
 * program so that one test can compare allocation counts around a loop of reads.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <new>

#include "prefs/PreferenceStore.h"
#include "prefs_test_support.h"

#include "kit/Cases.h"

namespace {

// Counts this thread's allocations so a test can show that a read allocates nothing.
thread_local long t_allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    ++t_allocations;
    // malloc(0) may return null without being out of memory, so a zero size asks for one byte;
    // this form of new must never return null.
    if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
    throw std::bad_alloc();
}
// The replacement new above is malloc, so free is the matching release.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void operator delete(void* p) noexcept { std::free(p); }
// The compiler may call the sized form for an object of known size, so both forms must release to
// free.
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

namespace dl {
namespace {

constexpr float nan_value = std::numeric_limits<float>::quiet_NaN();

bool same_float(float a, float b) {
    // Plain == would mislead twice: it calls NaN unequal to itself and 0.0 equal to -0.0.
    // Comparing bits tells 0x00000000 from 0x80000000, while two NaNs match whatever their
    // payload.
    return (std::isnan(a) && std::isnan(b)) || std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

struct Write {
    enum Kind { None, Int, Float } kind = None;
    int i = 0;
    float f = 0;
};
constexpr Write nothing{};
constexpr Write write_int(int v) { return {Write::Int, v, 0}; }
constexpr Write write_float(float v) { return {Write::Float, 0, v}; }

void apply(PreferenceStore& store, std::string_view key, const Write& w) {
    if (w.kind == Write::Int) store.set_int(key, w.i);
    if (w.kind == Write::Float) store.set_float(key, w.f);
}

struct SemanticsCase : dl::test::Named {
    Write before;  // saved before the step
    Write step;
    // Differs from written_key in the cases about letter case and a trailing space.
    const char* read_key;
    int want_int;
    float want_float;
    // Unsaved entries expected after the step alone; the flush before it brings the count to 0.
    std::size_t want_dirty;
};

constexpr const char* written_key = "Color Correction";

class Semantics : public testing::TestWithParam<SemanticsCase> {};

TEST_P(Semantics, ReadsWhatTheRulesSayBeforeAndAfterReopening) {
    const SemanticsCase c = GetParam();
    test::TempDir dir;
    {
        PreferenceStore store;
        ASSERT_TRUE(store.open(dir.path()));
        apply(store, written_key, c.before);
        store.flush();
        ASSERT_EQ(store.dirty_count(), 0u);

        apply(store, written_key, c.step);
        EXPECT_EQ(store.dirty_count(), c.want_dirty);
        EXPECT_EQ(store.get_int(c.read_key), c.want_int);
        EXPECT_TRUE(same_float(store.get_float(c.read_key), c.want_float)) << store.get_float(c.read_key);
        // Reading with the other type changed nothing.
        EXPECT_EQ(store.get_int(c.read_key), c.want_int);
    }
    // No flush was called after the step, so what is read here was saved by the first store's
    // destructor.
    PreferenceStore reopened;
    ASSERT_TRUE(reopened.open(dir.path()));
    EXPECT_EQ(reopened.get_int(c.read_key), c.want_int);
    EXPECT_TRUE(same_float(reopened.get_float(c.read_key), c.want_float)) << reopened.get_float(c.read_key);
    EXPECT_EQ(reopened.dirty_count(), 0u);
}

// A key holds one type, and the other getter gives zero: after 7 is replaced by 1.5f, get_int
// returns 0 and get_float 1.5f. In FloatZeroToIntZeroChangesType both getters give 0 before and
// after, so only the dirty count of 1 shows that the type changed. NegativeZeroKept expects a
// count of 1 although 0.0f == -0.0f.
INSTANTIATE_TEST_SUITE_P(
    Table, Semantics,
    testing::Values(
        SemanticsCase{"MissingKeyReadsZero", nothing, nothing, written_key, 0, 0.0f, 0},
        SemanticsCase{"IntWritten", nothing, write_int(7), written_key, 7, 0.0f, 1},
        SemanticsCase{"FloatWritten", nothing, write_float(2.5f), written_key, 0, 2.5f, 1},
        SemanticsCase{"IntOverwritten", write_int(7), write_int(-8), written_key, -8, 0.0f, 1},
        SemanticsCase{"FloatOverwritten", write_float(1.5f), write_float(-0.096f), written_key, 0, -0.096f, 1},
        SemanticsCase{"SameIntNotDirty", write_int(7), write_int(7), written_key, 7, 0.0f, 0},
        SemanticsCase{"SameFloatNotDirty", write_float(1.5f), write_float(1.5f), written_key, 0, 1.5f, 0},
        SemanticsCase{"SameNaNNotDirty", write_float(nan_value), write_float(nan_value), written_key, 0, nan_value, 0},
        SemanticsCase{"IntReplacedByFloat", write_int(7), write_float(1.5f), written_key, 0, 1.5f, 1},
        SemanticsCase{"FloatReplacedByInt", write_float(1.5f), write_int(1), written_key, 1, 0.0f, 1},
        SemanticsCase{"FloatZeroToIntZeroChangesType", write_float(0.0f), write_int(0), written_key, 0, 0.0f, 1},
        SemanticsCase{"ZeroWrittenToMissingKey", nothing, write_int(0), written_key, 0, 0.0f, 1},
        SemanticsCase{"KeysAreCaseSensitive", write_int(7), nothing, "color correction", 0, 0.0f, 0},
        SemanticsCase{"TrailingSpaceIsAnotherKey", write_int(7), nothing, "Color Correction ", 0, 0.0f, 0},
        SemanticsCase{"IntMaximum", nothing, write_int(std::numeric_limits<int>::max()), written_key,
                      std::numeric_limits<int>::max(), 0.0f, 1},
        SemanticsCase{"IntMinimum", nothing, write_int(std::numeric_limits<int>::min()), written_key,
                      std::numeric_limits<int>::min(), 0.0f, 1},
        SemanticsCase{"NegativeInfinity", nothing, write_float(-std::numeric_limits<float>::infinity()),
                      written_key, 0, -std::numeric_limits<float>::infinity(), 1},
        SemanticsCase{"NegativeZeroKept", write_float(0.0f), write_float(-0.0f), written_key, 0, -0.0f, 1}), dl::test::case_name);

TEST(PreferenceStoreMemory, WorksWithoutAFile) {
    PreferenceStore store;
    store.set_int("UpDowning 0", 3);
    store.set_float("LeftRighting 0", 0.25f);
    // Without a file neither this call nor flush has anywhere to save, so the values must survive
    // both and the commit count stay 0.
    store.end_frame(10.0);
    store.flush();
    EXPECT_FALSE(store.is_persistent());
    EXPECT_EQ(store.get_int("UpDowning 0"), 3);
    EXPECT_EQ(store.get_float("LeftRighting 0"), 0.25f);
    EXPECT_EQ(store.commit_count(), 0u);
}

TEST(PreferenceStoreMemory, ReadsAndSameValueWritesDoNotAllocate) {
    PreferenceStore store;
    // Longer than any small-string buffer, so a temporary std::string key would allocate.
    const std::string key = "ModificationSelected Paint Colour 12";
    // First writes may allocate, so both happen before the count is taken.
    store.set_int(key, 5);
    store.set_float("LeftRighting 2", 1.0f);
    const std::string_view view = key;

    const long before = t_allocations;
    int sum = 0;
    // Each round adds 5 from get_int, 0 from get_float because the key holds an int, and 0 for the
    // missing key: 100 rounds give 500.
    for (int i = 0; i < 100; ++i) {
        sum += store.get_int(view);
        sum += static_cast<int>(store.get_float(view));
        sum += store.get_int("Never Written Key With A Long Name");
        store.set_int(view, 5);
    }
    EXPECT_EQ(t_allocations - before, 0);
    EXPECT_EQ(sum, 500);
}

TEST(CurrentStore, FallsBackToAProcessStoreAndFollowsMakeCurrent) {
    PreferenceStore& fallback = prefs();
    EXPECT_FALSE(fallback.is_persistent());
    {
        PreferenceStore outer;
        outer.make_current();
        EXPECT_EQ(&prefs(), &outer);
        {
            PreferenceStore inner;
            inner.make_current();
            prefs().set_int("Cashing", 571);
            EXPECT_EQ(inner.get_int("Cashing"), 571);
            EXPECT_EQ(outer.get_int("Cashing"), 0);
        }
        // The destroyed store is no longer returned.
        EXPECT_EQ(&prefs(), &fallback);
        // Destroying inner did not bring outer back: the fallback took over, so outer has to be
        // made current again.
        outer.make_current();
        {
            PreferenceStore bystander;
        }
        // Destroying a store that is not current leaves the current one alone.
        EXPECT_EQ(&prefs(), &outer);
    }
    EXPECT_EQ(&prefs(), &fallback);
}

}  // namespace
}  // namespace dl
