// Hostile or broken content is one error, never a crash: deep values, long template chains, deep
// object trees, numbers that are not finite or do not fit a float.
#include <gtest/gtest.h>

#include <string>

#include "content/ContentLibrary.h"
#include "content/ObjectBuilder.h"
#include "content_test_components.h"
#include "content_test_support.h"

namespace {

using namespace content_test;

// Generates scenes and templates that go to the loader's limits or past them and checks for either
// a full load or one exact error. repeated() and chain() build the deep JSON text in loops, and
// the fixture's load() writes it as scene S, makes a library over the folder and runs the load
// through the engine. The table at the end does the same with numbers that a field cannot hold.
std::string repeated(const std::string& piece, int n) {
    std::string s;
    s.reserve(piece.size() * static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) s += piece;
    return s;
}

// {"name": "N0", "children": [{"name": "N1", ... {"name": "Leaf"} ...]}
std::string chain(int depth) {
    // Opens depth objects, N0 to N(depth - 1), puts Leaf in the innermost and closes them all, so
    // the result has depth + 1 objects: chain(2) gives N0, N1 and Leaf.
    std::string s;
    for (int i = 0; i < depth; ++i) s += R"({"name": "N)" + std::to_string(i) + R"(", "children": [)";
    s += R"({"name": "Leaf"})";
    return s + repeated("]}", depth);
}

class LoaderLimits : public testing::Test {
protected:
    // Templates a test needs are written before this call, since the library is created and the
    // scene loaded here.
    std::shared_ptr<dl::SceneLoad> load(const std::string& scene_text) {
        content.write("scenes/S.json", scene_text);
        library = std::make_unique<dl::ContentLibrary>(content.root());
        engine.set_content(library.get());
        return run_load(engine, "S");
    }
    // Members are destroyed in reverse order, so the engine goes before the library it points to,
    // and the library before its folder.
    TempContent content;
    std::unique_ptr<dl::ContentLibrary> library;
    dl::Engine engine;
    LogCapture log;
};

TEST_F(LoaderLimits, ADeeplyNestedMeshRecipeIsOneErrorNotAStackOverflow) {
    // Far beyond the 32 levels allowed, and deep enough that a reader using one call per level
    // could exhaust the stack.
    const int n = 50'000;
    auto l = load(R"({"objects": [{"name": "A", "components": [{"type": "Probe", "mesh": {"generator": "box", "x": )" +
                  repeated("[", n) + repeated("]", n) + "}}]}]}");
    ASSERT_TRUE(l->failed);
    EXPECT_EQ(l->error, "content/scenes/S.json: /A: Probe.mesh: the value is nested more than 32 levels deep");
    EXPECT_EQ(log.lines.size(), 1u);
}

TEST_F(LoaderLimits, ALongTemplateChainIsOneErrorNamingItsEnds) {
    // T0 to T39 each name the next template and T40 ends the chain, so it is long but neither
    // broken nor a cycle.
    for (int i = 0; i < 40; ++i) content.write("templates/T" + std::to_string(i) + ".json", R"({"template": "T)" + std::to_string(i + 1) + "\"}");
    content.write("templates/T40.json", R"({"name": "End"})");
    auto l = load(R"({"objects": [{"template": "T0"}]})");
    ASSERT_TRUE(l->failed);
    // T0 to T31 are the 32 templates allowed. T31.json asks for the 33rd, T32, and is therefore
    // the file named. The message shows the first three and last three names.
    EXPECT_EQ(l->error,
              "content/templates/T31.json: /[0]: template: templates nested more than 32 deep: T0 -> T1 -> T2 -> ... -> T30 -> T31 -> T32");
}

TEST_F(LoaderLimits, An8000DeepChainOfChildrenLoads) {
    auto l = load(R"({"objects": [)" + chain(8000) + "]}");
    ASSERT_TRUE(l->done) << l->error;
    // N0 to N7999 and the leaf make 8001 objects, still below the limit of 10000.
    EXPECT_EQ(engine.scene().object_count(), 8001u);
    // The deepest object is last in the list, because parents come before their children.
    const dl::GameObject* leaf = engine.scene().objects().back().get();
    EXPECT_EQ(leaf->name(), "Leaf");
    EXPECT_TRUE(leaf->path().starts_with("/N0/N1/N2/"));
    EXPECT_TRUE(leaf->path().ends_with("/N7998/N7999/Leaf"));
}

TEST_F(LoaderLimits, ObjectsNestedPastTheLimitAreOneError) {
    // The leaf comes on top of kMaxObjectDepth parents, which puts it exactly one level too deep.
    auto l = load(R"({"objects": [)" + chain(dl::kMaxObjectDepth) + "]}");
    ASSERT_TRUE(l->failed);
    // The path in this message runs to tens of thousands of characters, so only its two ends are
    // compared and a failure prints 200 characters.
    EXPECT_TRUE(l->error.starts_with("content/scenes/S.json: /N0/N1/")) << l->error.substr(0, 200);
    EXPECT_TRUE(l->error.ends_with(": children: objects are nested more than 10000 deep")) << l->error.substr(l->error.size() - 200);
}

struct NumberCase {
    const char* name;
    std::string object;   // one scene object
    std::string message;  // after "content/scenes/S.json: "
};

// LoaderLimits is already a testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would add a second Test base.
class BadNumbers : public LoaderLimits, public testing::WithParamInterface<NumberCase> {};

TEST_P(BadNumbers, AreRefusedNamingTheField) {
    auto l = load(R"({"objects": [)" + GetParam().object + "]}");
    ASSERT_TRUE(l->failed);
    EXPECT_EQ(l->error, "content/scenes/S.json: " + GetParam().message);
    EXPECT_EQ(log.lines.size(), 1u);
}

// Gives a single object without the "objects" wrapper, which the test adds itself.
std::string probe(const std::string& fields) { return R"({"name": "A", "components": [{"type": "Probe", )" + fields + "}]}"; }

// The largest float is about 3.4e38, so 1e39 is too big for a float yet still an ordinary double.
// JSON has no literal for NaN or infinity, so those arrive as text vectors such as "1,inf,2", and
// the message quotes the part at fault. 18446744073709551615 is the largest unsigned 64-bit
// number, which would become -1 if it were cut down to a 32-bit int.
INSTANTIATE_TEST_SUITE_P(Table, BadNumbers, testing::Values(
    NumberCase{"NanTextVector", R"({"name": "A", "position": "nan,nan,nan"})", R"(/A: position: "nan" is not a finite number in float range)"},
    NumberCase{"InfTextVector", probe(R"("offset": "1,inf,2")"), R"(/A: Probe.offset: "inf" is not a finite number in float range)"},
    NumberCase{"TextVectorPastFloat", probe(R"("offset": "1,2,1e39")"), R"(/A: Probe.offset: "1e39" is not a finite number in float range)"},
    NumberCase{"JsonNumberPastFloat", R"({"name": "A", "scale": [1e39, 1, 1]})", "/A: scale: number 1e+39 is outside the float range"},
    NumberCase{"FloatField", probe(R"("speed": -1e39)"), "/A: Probe.speed: number -1e+39 is outside the float range"},
    NumberCase{"FloatArray", probe(R"("weights": [1, 1e300])"), "/A: Probe.weights[1]: number 1e+300 is outside the float range"},
    NumberCase{"NamedVectorPart", probe(R"("offset": {"x": 1e39})"), "/A: Probe.offset: x: number 1e+39 is outside the float range"},
    NumberCase{"ColourPart", probe(R"("tint": [1, 1, 1e40])"), "/A: Probe.tint: number 1e+40 is outside the float range"},
    NumberCase{"MeshSize", probe(R"("mesh": {"generator": "box", "size": "nan,1,1"})"),
               R"(/A: Probe.mesh: box.size: "nan" is not a finite number in float range)"},
    NumberCase{"HugeWholeNumber", probe(R"("count": 18446744073709551615)"), "/A: Probe.count: number 18446744073709551615 is out of the int range"}),
    [](const testing::TestParamInfo<NumberCase>& p) { return std::string(p.param.name); });

}  // namespace
