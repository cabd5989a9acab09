// Seeded mutations of the real scenes and templates (types flipped, keys deleted, huge and NaN
// numbers, deep nesting, broken paths, truncated files), each loaded headless through the real
// loader. Every one ends in a clean load or in exactly one error line; under the sanitizer build
// a crash or undefined behaviour fails the run.
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "content_world.h"

namespace {

using content_world::ContentCopy;
using content_world::Game;
using Json = nlohmann::json;

struct FuzzTarget {
    const char* name;
    std::string file;  // below content/
    int mutations;
};

// Every value of the document, found without recursion.
std::vector<Json*> all_values(Json& doc) {
    std::vector<Json*> out{&doc};
    // Walks by index because the vector grows during the loop, which would invalidate iterators.
    // The pointers lead into the document itself, so they go stale as soon as a container holding
    // them is changed; a mutation therefore makes one edit and then only prints.
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i]->is_structured())
            for (Json& child : *out[i]) out.push_back(&child);
    return out;
}

// Makes one random edit per call. The same seed on the same document repeats the same edit, which
// is how a reported failure can be reproduced.
class Mutator {
public:
    explicit Mutator(std::uint32_t seed) : rng_(seed) {}

    // The mutated file's text. Deep nesting is spliced in as text: printing it would recurse.
    std::string mutate(Json doc) {
        auto values = all_values(doc);
        // May be any value, the root included, so a whole document can turn into a number or a
        // string.
        Json& v = *values[pick(values.size())];
        std::string deep;
        switch (pick(8)) {
            case 0: v = one_of<Json>({"x", 7, -1.5, true, nullptr, Json::array(), Json::object(), Json::array({1, 2, 3})}); break;
            case 1: delete_key(values); break;
            // Values at the edges of number types: 1e39 overflows a float, 2147483648 and
            // -2147483649 lie one outside a signed 32-bit integer, and 18446744073709551615 is the
            // largest unsigned 64-bit one.
            case 2: v = one_of<Json>({1e39, -1e300, 1e30, -1e30, 2147483648LL, -2147483649LL, 1e-45, 18446744073709551615ULL, 0}); break;
            // JSON has no literal for NaN or infinity, so they are tried as text, alone and as
            // comma-separated triples.
            case 3: v = one_of<Json>({"nan,nan,nan", "inf", "1e39,0,0", "nan", "-inf,1,1", "1e30,1e30,1e30"}); break;
            case 4: {
                const int depth = one_of<int>({40, 5'000, 50'000});
                deep = std::string(static_cast<std::size_t>(depth), '[') + std::string(static_cast<std::size_t>(depth), ']');
                // A placeholder for the brackets. With its quotes it is ten characters long in the
                // printed text, the length replaced below, so the two must change together.
                v = "@@deep@@";
                break;
            }
            case 5: break_string(values); break;
            case 6: {
                const std::string text = doc.dump(1);
                // The length picked is at most one less than the full size, so at least the last
                // character is always lost; an empty file is possible too.
                return text.substr(0, pick(text.size()));
            }
            // Flips the sign and scales, so 30 becomes -0, -30 or -30000000; anything that is not
            // a number becomes 0.
            default: if (v.is_number()) v = -v.get<double>() * one_of<double>({0, 1, 1e6}); else v = 0; break;
        }
        std::string text = doc.dump(1);
        if (!deep.empty())
            if (auto at = text.find("\"@@deep@@\""); at != std::string::npos) text.replace(at, 10, deep);
        return text;
    }

private:
    // The zero case matters because n - 1 would wrap round to the largest size_t. Callers that
    // index with the result still need a non-empty range.
    std::size_t pick(std::size_t n) { return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(rng_); }
    template <class T>
    T one_of(std::initializer_list<T> options) {
        return *(options.begin() + pick(options.size()));
    }
    // Picks an object first and then one of its keys, so a key in a small object is likelier to go
    // than one in a large object. Does nothing when no object has keys.
    void delete_key(const std::vector<Json*>& values) {
        std::vector<Json*> objects;
        for (Json* v : values)
            if (v->is_object() && !v->empty()) objects.push_back(v);
        if (objects.empty()) return;
        Json& o = *objects[pick(objects.size())];
        auto it = o.begin();
        std::advance(it, static_cast<long>(pick(o.size())));
        o.erase(it.key());
    }
    void break_string(const std::vector<Json*>& values) {
        std::vector<Json*> strings;
        for (Json* v : values)
            if (v->is_string()) strings.push_back(v);
        if (strings.empty()) return;
        Json& s = *strings[pick(strings.size())];
        const std::string old = s.get<std::string>();
        // With "cars/Car1" the choices are "cars/Car1x", "/Nope/cars/Car1", an empty string,
        // "../cars/Car1", the first half "cars", "/" and ".".
        s = one_of<std::string>({old + "x", "/Nope/" + old, "", "../" + old, old.substr(0, old.size() / 2), "/", "."});
    }
    std::mt19937 rng_;
};

class ContentFuzz : public testing::TestWithParam<FuzzTarget> {};

// Each pass writes one mutated file, loads it through a new library, and sorts the result into a
// clean load or an error whose log must hold a single line naming the content file.
TEST_P(ContentFuzz, EachMutationLoadsCleanlyOrFailsWithOneLine) {
    const FuzzTarget& target = GetParam();
    ContentCopy copy;
    const std::string original = content_world::read_text(copy.root() / target.file);
    const Json doc = copy.read(target.file);
    const bool scene = target.file.starts_with("scenes/");
    // Drops the first folder and the extension; the 6 is the slash plus ".json".
    // "scenes/TestTrack.json" gives "TestTrack", and "templates/cars/Car0.json" gives "cars/Car0".
    const std::string name = target.file.substr(target.file.find('/') + 1, target.file.size() - target.file.find('/') - 6);
    Game game(copy.root());
    // Loaded before anything is edited, so a failure here points to the copy or the set-up and not
    // to a mutation.
    ASSERT_TRUE(game.load("Bos")->done);
    int failed = 0;
    for (int i = 0; i < target.mutations; ++i) {
        // std::hash may differ between standard libraries, so the trace prints the seed itself and
        // not just the index.
        const auto seed = static_cast<std::uint32_t>(std::hash<std::string>{}(target.file) + static_cast<std::size_t>(i));
        SCOPED_TRACE("seed " + std::to_string(seed) + " of " + target.file);
        // Always starts from the unedited document, so edits do not add up from one pass to the
        // next.
        copy.write(target.file, Mutator(seed).mutate(doc));
        dl::ContentLibrary library(copy.root());
        game.engine.set_content(&library);
        game.log.clear();
        dl::reset_log_once();
        std::string error;
        if (scene) {
            auto load = game.load(name);
            if (load->failed) error = load->error;
            else game.frames(2);
        } else {
            try {
                library.check_template(name, game.engine);
                // Loading the template without an exception is not enough: it must also produce an
                // object and survive two frames. A null result adds no line here, so the engine
                // must have logged one itself.
                if (!game.engine.instantiate(name, {0, 50, 0}, dl::Quat::identity())) error = "instantiate failed";
                game.frames(2);
            } catch (const std::exception& e) {
                error = e.what();
                game.log.push_back(error);  // what a load would have logged
            }
        }
        if (!error.empty()) {
            ++failed;
            // Has to stop the test, since the checks below read the first line.
            ASSERT_EQ(game.log.size(), 1u) << testing::PrintToString(game.log);
            EXPECT_EQ(game.log[0].find('\n'), std::string::npos);
            EXPECT_TRUE(game.log[0].starts_with("content/") || game.log[0].find(": content/") != std::string::npos) << game.log[0];
        }
        game.engine.reset_scene("Between");
        // The library of this pass is a local that is about to be destroyed, so the engine is
        // pointed back at the game's own one first.
        game.engine.set_content(&game.library);
    }
    copy.write(target.file, original);
    // The mutations reach the checks: most of them are errors.
    EXPECT_GT(failed, 0);
}

INSTANTIATE_TEST_SUITE_P(Content, ContentFuzz, testing::Values(
    FuzzTarget{"TestTrack", "scenes/TestTrack.json", 50},
    FuzzTarget{"Showroom", "scenes/Showroom.json", 30},
    FuzzTarget{"Bos", "scenes/Bos.json", 10},
    FuzzTarget{"City", "scenes/City.json", 8},
    FuzzTarget{"Car0", "templates/cars/Car0.json", 25},
    FuzzTarget{"Car1", "templates/cars/Car1.json", 25},
    FuzzTarget{"Car2", "templates/cars/Car2.json", 25},
    FuzzTarget{"Sparks", "templates/effects/Sparks.json", 25},
    FuzzTarget{"SkidTrail", "templates/effects/SkidTrail.json", 25},
    FuzzTarget{"TestCar", "templates/test/TestCar.json", 25}),
    [](const testing::TestParamInfo<FuzzTarget>& p) { return std::string(p.param.name); });

}  // namespace
