// Bad content stops the load with one message naming the file, the object path and the field;
// the current scene stays.
#include <gtest/gtest.h>

#include <map>

#include "content/ContentLibrary.h"
#include "content_test_components.h"
#include "content_test_support.h"

#include "kit/Cases.h"

namespace {

using namespace content_test;

// Feeds broken scenes and templates to the engine and compares the one error line with the exact
// text expected. Each table row holds the files to write and the message; the parameterised test
// writes them into a temporary content folder, loads scene "Bad" and checks the error, the log and
// that the old scene is still in place. A separate test breaks a template during instantiate(),
// where the engine counts a failure and calls a handler.
struct BadCase : dl::test::Named {
    std::map<std::string, std::string> files;  // relative to the content folder
    std::string message;                       // the whole line, or its start when ending in "..."
};

// Lets googletest print a failing row by its name and not by the contents of its files.
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadContent : public testing::TestWithParam<BadCase> {};

TEST_P(BadContent, StopsTheLoadWithOneMessageAndKeepsTheCurrentScene) {
    const BadCase& c = GetParam();
    TempContent content;
    for (const auto& [file, text] : c.files) content.write(file, text);
    dl::ContentLibrary library(content.root());
    dl::Engine engine;
    engine.set_content(&library);
    // The reference is kept so that the scene's address can be compared after the failed load.
    dl::Scene& before = engine.reset_scene("Before");
    before.create_object("Keeper");

    LogCapture log;
    // The name must match kScene, which every row of the table writes.
    auto load = run_load(engine, "Bad");
    EXPECT_TRUE(load->failed);
    EXPECT_FALSE(load->done);
    // Stops the test here when the count is wrong, since the next line reads the first entry.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], load->error);
    // Rows ending in "..." fix only the start of the message, because the rest is the JSON
    // parser's own wording. The three dots are cut off before comparing.
    if (c.message.ends_with("...")) EXPECT_TRUE(load->error.starts_with(c.message.substr(0, c.message.size() - 3))) << load->error;
    else EXPECT_EQ(load->error, c.message);
    // Same address and the same Keeper object: the scene was neither replaced nor emptied.
    EXPECT_EQ(&engine.scene(), &before);
    EXPECT_NE(engine.scene().find_path("/Keeper"), nullptr);
    // Later frames report nothing more.
    for (int i = 0; i < 3; ++i) engine.frame(1 / 60.f);
    // Three more frames must not try the failed load again or repeat its message.
    EXPECT_EQ(log.lines.size(), 1u);
}

const std::string kScene = "scenes/Bad.json";
// Messages read file, object path, then component and field, as in "content/scenes/Bad.json: /A:
// Probe.speed: ...".
const std::string kPrefix = "content/scenes/Bad.json: ";

// Wraps the fields in a Probe on object A, next to an object "Other" that has no components, which
// the MissingComponent row refers to. The fields follow a comma, so an empty string would give
// invalid JSON.
std::string one_probe(const std::string& fields) {
    return R"({"objects": [{"name": "A", "components": [{"type": "Probe", )" + fields + R"(}]}, {"name": "Other"}]})";
}

// The file named is the one that holds the mistake, while the object path is the place in the
// scene: ErrorInsideTemplate blames Broken.json at /Holder/Broken/Part. A name used in a field
// works differently: BrokenTemplateName starts with the scene's field and quotes the template's
// own error after it. Objects without a name appear by index, as in /[0]. JSON columns count from
// 1, so column 16 in BadJson is the second comma. Mode has three values, which makes 3 the first
// number out of range.
INSTANTIATE_TEST_SUITE_P(Table, BadContent, testing::Values(
    BadCase{"UnknownType", {{kScene, R"({"objects": [{"name": "A", "children": [{"name": "B", "components": [{"type": "Nope"}]}]}]})"}},
            kPrefix + R"(/A/B: Nope: unknown component type "Nope")"},
    BadCase{"UnknownField", {{kScene, one_probe(R"("spede": 1)")}}, kPrefix + R"(/A: Probe.spede: Probe has no field "spede")"},
    BadCase{"WrongType", {{kScene, one_probe(R"("speed": "fast")")}}, kPrefix + "/A: Probe.speed: expected a number, got a string"},
    BadCase{"WholeNumber", {{kScene, one_probe(R"("count": 1.5)")}}, kPrefix + "/A: Probe.count: expected a whole number, got 1.5"},
    BadCase{"EnumName", {{kScene, one_probe(R"("mode": "Turbo")")}}, kPrefix + R"(/A: Probe.mode: "Turbo" is not one of Off, Slow, Fast)"},
    BadCase{"BrokenPath", {{kScene, one_probe(R"("target": "/Nowhere")")}}, kPrefix + R"(/A: Probe.target: no object at path "/Nowhere")"},
    BadCase{"MissingComponent", {{kScene, one_probe(R"("partner": "/Other")")}}, kPrefix + R"(/A: Probe.partner: object at path "/Other" has no Probe)"},
    BadCase{"ArrayOfRefs", {{kScene, one_probe(R"("points": ["/A", "/A/Missing"])")}}, kPrefix + R"(/A: Probe.points[1]: no object at path "/A/Missing")"},
    BadCase{"ArrayOfFloats", {{kScene, one_probe(R"("weights": [1, "x"])")}}, kPrefix + "/A: Probe.weights[1]: expected a number, got a string"},
    BadCase{"BadMesh", {{kScene, one_probe(R"("mesh": {"generator": "box", "size": [1, 0, 1]})")}}, kPrefix + "/A: Probe.mesh: box.size: every size must be above 0"},
    BadCase{"BadPosition", {{kScene, R"({"objects": [{"name": "A", "position": [1, 2]}]})"}}, kPrefix + "/A: position: expected a vector [x, y, z], got [1,2]"},
    BadCase{"TransformComponent", {{kScene, R"({"objects": [{"name": "A", "components": [{"type": "Transform"}]}]})"}},
            kPrefix + "/A: Transform: every object has its Transform; set position, rotation and scale on the object"},
    BadCase{"NoName", {{kScene, R"({"objects": [{"name": "A", "children": [{"tag": "x"}]}]})"}}, kPrefix + R"(/A/[0]: the object has no "name")"},
    BadCase{"UnknownKey", {{kScene, R"({"objects": [{"name": "A", "compnents": []}]})"}}, kPrefix + R"(/A: unknown key "compnents")"},
    BadCase{"BadJson", {{kScene, "{\"objects\": [\n  {\"name\": \"A\",,}\n]}"}}, kPrefix + "invalid JSON at line 2, column 16: ..."},
    BadCase{"NotAScene", {{kScene, R"([1, 2])"}}, kPrefix + R"(expected {"objects": [...]}, got an array)"},
    BadCase{"UnknownTemplate", {{kScene, R"({"objects": [{"template": "Ghost", "name": "G"}]})"}}, kPrefix + R"(/G: template: no template "Ghost")"},
    BadCase{"AmbiguousTemplate",
            {{kScene, R"({"objects": [{"template": "Dup", "name": "D"}]})"}, {"templates/a/Dup.json", R"({"name": "Dup"})"},
             {"templates/b/Dup.json", R"({"name": "Dup"})"}},
            kPrefix + R"(/D: template: template name "Dup" is ambiguous (a/Dup, b/Dup))"},
    BadCase{"TemplateCycle",
            {{kScene, R"({"objects": [{"template": "Loop1"}]})"}, {"templates/Loop1.json", R"({"template": "Loop2"})"},
             {"templates/Loop2.json", R"({"template": "Loop1"})"}},
            "content/templates/Loop2.json: /[0]: template: template cycle: Loop1 -> Loop2 -> Loop1"},
    BadCase{"ErrorInsideTemplate",
            {{kScene, R"({"objects": [{"name": "Holder", "children": [{"template": "Broken"}]}]})"},
             {"templates/Broken.json", R"({"name": "Broken", "children": [{"name": "Part", "components": [{"type": "Probe", "target": "Nope"}]}]})"}},
            "content/templates/Broken.json: /Holder/Broken/Part: Probe.target: no object at path \"Nope\""},
    BadCase{"BadTemplateJson", {{kScene, R"({"objects": [{"template": "Bent"}]})"}, {"templates/Bent.json", "{\"name\": }"}},
            "content/templates/Bent.json: invalid JSON at line 1, column 10: ..."},
    BadCase{"UnknownTemplateName", {{kScene, one_probe(R"("spawn": "Ghost")")}}, kPrefix + R"(/A: Probe.spawn: no template "Ghost")"},
    BadCase{"BrokenTemplateName",
            {{kScene, one_probe(R"("spawn": "Half")")},
             {"templates/Half.json", R"({"name": "Half", "children": [{"name": "Bad", "components": [{"type": "Probe", "speed": "x"}]}]})"}},
            kPrefix + R"(/A: Probe.spawn: template "Half" does not load: content/templates/Half.json: /Half/Bad: Probe.speed: expected a number, got a string)"},
    BadCase{"UnknownSceneName", {{kScene, one_probe(R"("next_scene": "Nowhere")")}}, kPrefix + R"(/A: Probe.next_scene: no scene "Nowhere")"},
    BadCase{"EnumNumberOutOfRange", {{kScene, one_probe(R"("mode": 3)")}}, kPrefix + "/A: Probe.mode: 3 is out of range 0..2"},
    BadCase{"OverrideOfMissingChild",
            {{kScene, R"({"objects": [{"template": "T", "overrides": {"Nope": {"active": false}}}]})"}, {"templates/T.json", R"({"name": "T"})"}},
            kPrefix + R"(/T: overrides: no object at path "Nope")"}), dl::test::case_name);

TEST(InstantiateErrors, BrokenTemplateLeavesNothingActiveAndNothingAwake) {
    TempContent content;
    // The root and its Probe are valid and only the child is broken, so part of the instance
    // already exists when the error is met.
    content.write("templates/Half.json",
                  R"({"name": "Half", "components": [{"type": "Probe"}], "children": [{"name": "Bad", "components": [{"type": "Nope"}]}]})");
    dl::ContentLibrary library(content.root());
    dl::Engine engine;
    engine.set_content(&library);
    int told = 0;
    // The handler is set before the first instantiate() so that its count can be compared with
    // content_failures().
    engine.set_content_failure_handler([&] { ++told; });
    LogCapture log;
    EXPECT_EQ(engine.instantiate("Half", {}, {}), nullptr);
    // A template that breaks in play is a failure of the run (a headless run ends with it).
    EXPECT_EQ(engine.content_failures(), 1);
    EXPECT_EQ(told, 1);
    ASSERT_EQ(log.lines.size(), 1u);
    // No scene file is involved here, so the message begins with the template's file and the path
    // starts at the instance.
    EXPECT_EQ(log.lines[0], R"(content/templates/Half.json: /Half/Bad: Nope: unknown component type "Nope")");
    // The broken instance waits, inactive and never woken, for the end of the frame to go.
    dl::GameObject* half = engine.scene().find_path("/Half");
    // The checks below go through this pointer, so the test must stop if the instance is not
    // there.
    ASSERT_NE(half, nullptr);
    EXPECT_FALSE(half->active_in_hierarchy());
    // The root's Probe is sound, yet it must not wake, because a part of its tree failed.
    EXPECT_EQ(half->get_component<Probe>()->awakes, 0);
    // The frame removes the instance, so half must not be used after this line.
    engine.frame(1 / 60.f);
    EXPECT_EQ(engine.scene().find_path("/Half"), nullptr);
    EXPECT_EQ(engine.instantiate("Missing", {}, {}), nullptr);
    // With no template there is no file to name, so the message starts with the call. It is the
    // second line in the log, hence back().
    EXPECT_EQ(log.lines.back(), R"(instantiate: no template "Missing")");
    // An unknown template counts as a failure just as a broken one does.
    EXPECT_EQ(engine.content_failures(), 2);
}

}  // namespace
