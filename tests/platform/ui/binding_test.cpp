/*
 * Feeds fingers to widgets and checks which operations their bindings call, what is logged when a
 * binding is broken, and which JSON bindings parse. The registrations make the recorder and a
 * class-wide opener reachable by name, so that a "Type.Operation" string leads to a C++ function.
 * The widget tests put UiBinding values straight into an event list, run a frame so that the
 * widget is laid out, then feed a finger and run further frames so that it is handled. The content
 * tests need no widget: they convert JSON through FieldTraits with a resolver that knows one
 * object and one scene.
 */
#include "UiTestWorld.h"

#include "ui/Slider.h"
#include "ui/UiBinding.h"

#include "kit/Cases.h"

// The second macro argument is the type name that binding strings use, so they say
// "CallRecorder.Hit" without the namespace.
DL_COMPONENT_AS(dl::test::CallRecorder, CallRecorder) {
    t.op("Hit", &dl::test::CallRecorder::Hit);
    // The parameter type decides which argument a binding may carry: Count takes an int, so 2 is
    // passed on and "two" is refused as "expected a whole number, got a string".
    t.op("Count", &dl::test::CallRecorder::Count);
    t.op("Toggle", &dl::test::CallRecorder::Toggle);
    t.op("Amount", &dl::test::CallRecorder::Amount);
    t.op("Say", &dl::test::CallRecorder::Say);
}

namespace dl::test {
// Class-wide operations, which bindings call without a target.
struct SceneOpener final : Component {
    // Static because Open has no instance to record on. It therefore outlives a test, and a test
    // that reads it clears it first.
    static inline std::vector<std::string> calls;
    static void Open(const std::string& scene) { calls.push_back("Open " + scene); }
};
}  // namespace dl::test

DL_COMPONENT_AS(dl::test::SceneOpener, SceneOpener) {
    // A class operation lets a binding leave its target empty. The Scene mark makes the string
    // argument a scene name, so content parsing passes it to the resolver's check_scene and
    // refuses "Citty".
    t.class_op("Open", &dl::test::SceneOpener::Open, dl::ArgNames::Scene);
}

namespace dl::test {
namespace {

struct CallCase {
    std::string operation;
    nlohmann::json argument;
    // Must match the recorder's text exactly; std::to_string gives a float six decimals, so 0.5
    // becomes "Amount 0.500000".
    std::string call;
    friend std::ostream& operator<<(std::ostream& os, const CallCase& c) {
        return os << c.operation;
    }
};

class BindingCalls : public UiWorld, public testing::WithParamInterface<CallCase> {};

// No release is fed: on_press has to fire on the touch down alone. The finger at (50, 50) is the
// middle of the 100 x 100 button.
TEST_P(BindingCalls, APressCallsTheOperationWithItsArgument) {
    const CallCase c = GetParam();
    Button& b = button("B", {0, 0}, {100, 100});
    b.on_press = {bind(c.operation, c.argument)};
    frames();
    input().touch_down(1, 50, 50);
    frames();
    EXPECT_EQ(recorder().calls, (std::vector<std::string>{c.call}));
}

INSTANTIATE_TEST_SUITE_P(Table, BindingCalls,
                         testing::Values(CallCase{"CallRecorder.Hit", nullptr, "Hit"},
                                         CallCase{"CallRecorder.Count", 2, "Count 2"},
                                         CallCase{"CallRecorder.Toggle", true, "Toggle true"},
                                         CallCase{"CallRecorder.Amount", 0.5, "Amount 0.500000"},
                                         CallCase{"CallRecorder.Say", "hi", "Say hi"}),
                                         dl::test::case_name);

struct FaultCase {
    std::string operation;
    nlohmann::json argument;
    std::string message;
    friend std::ostream& operator<<(std::ostream& os, const FaultCase& c) {
        os << c.operation;
        // Two rows share CallRecorder.Count, so the argument is needed to tell them apart.
        if (!c.argument.is_null()) os << " " << c.argument.dump();
        return os;
    }
};

class BindingFaults : public UiWorld, public testing::WithParamInterface<FaultCase> {};

// The broken binding stands first, so a fault that ended the list would lose the Hit after it.
// Three presses must give three hits but a single log line, which shows that a fault is reported
// once and not on each press. The line starts with the object's path, the event and the binding's
// index in it.
TEST_P(BindingFaults, ABrokenBindingIsOneLineNamingItAndTheOthersStillRun) {
    const FaultCase c = GetParam();
    LogCapture log;
    Button& b = button("Gas", {0, 0}, {100, 100});
    b.on_press = {bind(c.operation, c.argument), bind("CallRecorder.Hit")};
    frames();
    for (int i = 0; i < 3; ++i) {
        input().touch_down(1, 50, 50);
        frames();
        input().touch_up(1, 50, 50);
        frames();
    }
    EXPECT_EQ(recorder().calls.size(), 3u);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], "/Canvas/Gas: Button.on_press[0]: " + c.message);
}

// The target is the recorder's object, which carries no Button; that is why Button.ui_click names
// a known type and still fails.
INSTANTIATE_TEST_SUITE_P(
    Table, BindingFaults,
    testing::Values(FaultCase{"CallRecorder.Jump", nullptr, "CallRecorder has no operation \"Jump\""},
                    FaultCase{"Nothing.Hit", nullptr, "no component type Nothing"},
                    FaultCase{"Button.ui_click", nullptr, "no component Button on /Recorder"},
                    FaultCase{"CallRecorder.Count", nullptr, "CallRecorder.Count needs an argument"},
                    FaultCase{"CallRecorder.Count", "two", "CallRecorder.Count: expected a whole number, got a string"}),
                    dl::test::case_name);

// A finger at x = 100 on a 200 wide slider gives 0.5. Amount has no argument and receives that
// value; Count keeps its own 7.
TEST_F(UiWorld, AValueEventPassesItsValueWhenTheBindingHasNone) {
    Slider& s = image("Music", {0, 0}, {200, 40}).add_component<Slider>();
    s.on_value_changed = {bind("CallRecorder.Amount"), bind("CallRecorder.Count", 7)};
    frames();
    input().touch_down(1, 100, 20);
    frames();
    EXPECT_EQ(recorder().calls, (std::vector<std::string>{"Amount 0.500000", "Count 7"}));
}

TEST_F(UiWorld, SetActiveBindingShowsAndHidesObjects) {
    GameObject& panel = engine.scene().create_object("Panel");
    Button& b = button("Open", {0, 0}, {100, 100});
    // GameObject.set_active acts on the target object itself, so the panel needs no component.
    // on_click also needs the release, hence both touches are fed before the two frames.
    b.on_click = {{Ref<GameObject>(&panel), "GameObject.set_active", false}};
    frames();
    input().touch_down(1, 50, 50);
    input().touch_up(1, 50, 50);
    frames(2);
    EXPECT_FALSE(panel.active_self());
}

TEST_F(UiWorld, AClassWideBindingNeedsNoTarget) {
    SceneOpener::calls.clear();
    Button& b = button("Play", {0, 0}, {100, 100});
    b.on_click = {{Ref<GameObject>(), "SceneOpener.Open", "City"}};
    frames();
    input().touch_down(1, 50, 50);
    input().touch_up(1, 50, 50);
    frames(2);
    EXPECT_EQ(SceneOpener::calls, (std::vector<std::string>{"Open City"}));
}

class FixedResolver final : public RefResolver {
public:
    explicit FixedResolver(GameObject& go) : go_(go) {}
    // A null result is how an unknown path is reported; from_json turns it into "target: no object
    // at path".
    GameObject* resolve(std::string_view path) const override { return path == "/Features" ? &go_ : nullptr; }
    // The content knows one scene.
    void check_scene(std::string_view name) const override {
        // The text has no prefix because from_json puts "argument: " in front of it.
        if (name != "City") throw ValueError("no scene \"" + std::string(name) + "\"");
    }

private:
    GameObject& go_;
};

struct ParseCase {
    // Becomes the test's name through the lambda in the table, so it has to be unique and free of
    // spaces and punctuation.
    const char* name;
    nlohmann::json json;
    std::string error;  // empty: parses
    friend std::ostream& operator<<(std::ostream& os, const ParseCase& c) {
        return os << c.json.dump();
    }
};

class BindingContent : public UiWorld, public testing::WithParamInterface<ParseCase> {};

TEST_P(BindingContent, ContentBindingsParseOrNameTheFault) {
    const ParseCase c = GetParam();
    GameObject& features = engine.scene().create_object("Features");
    // Bindings are checked against the target's components while parsing, so without this even the
    // valid CallRecorder rows would be refused.
    features.add_component<CallRecorder>();
    FixedResolver resolver(features);
    UiBinding b;
    if (c.error.empty()) {
        FieldTraits<UiBinding>::from_json(c.json, b, resolver);
        EXPECT_EQ(b.target.get(), c.json.contains("target") ? &features : nullptr);
        // Writing the binding back must give the same JSON, so an absent target or argument stays
        // absent and is not written as null.
        EXPECT_EQ(FieldTraits<UiBinding>::to_json(b), c.json);
    } else {
        try {
            FieldTraits<UiBinding>::from_json(c.json, b, resolver);
            ADD_FAILURE() << "accepted " << c.json.dump();
        } catch (const ValueError& e) {
            EXPECT_EQ(std::string(e.what()), c.error);
        }
    }
}

// Some rows hold two faults and so fix the order of the checks: "/Nope" with "A.B" must report the
// target before the unknown type, and the row with "op" must report the stray key before the
// missing operation.
INSTANTIATE_TEST_SUITE_P(
    Table, BindingContent,
    testing::Values(
        ParseCase{"Plain", {{"target", "/Features"}, {"operation", "CallRecorder.Hit"}}, ""},
        ParseCase{"WithArgument", {{"target", "/Features"}, {"operation", "CallRecorder.Count"}, {"argument", 1}}, ""},
        ParseCase{"SetActive", {{"target", "/Features"}, {"operation", "GameObject.set_active"}, {"argument", false}}, ""},
        ParseCase{"BrokenTarget", {{"target", "/Nope"}, {"operation", "A.B"}}, "target: no object at path \"/Nope\""},
        ParseCase{"UnknownOperation", {{"target", "/Features"}, {"operation", "CallRecorder.HitTru"}}, "CallRecorder has no operation \"HitTru\""},
        ParseCase{"UnknownType", {{"target", "/Features"}, {"operation", "Nothing.Hit"}}, "operation \"Nothing.Hit\": no component type \"Nothing\""},
        ParseCase{"TargetLacksComponent", {{"target", "/Features"}, {"operation", "Button.ui_click"}}, "the target /Features has no Button"},
        ParseCase{"MissingArgument", {{"target", "/Features"}, {"operation", "CallRecorder.Count"}}, "CallRecorder.Count needs an argument (a whole number)"},
        ParseCase{"WrongArgument", {{"target", "/Features"}, {"operation", "CallRecorder.Count"}, {"argument", "two"}},
                  "argument: expected a whole number, got a string"},
        ParseCase{"ArgumentToNoArgumentOperation", {{"target", "/Features"}, {"operation", "CallRecorder.Hit"}, {"argument", 1}}, "CallRecorder.Hit takes no argument"},
        ParseCase{"UnknownObjectOperation", {{"target", "/Features"}, {"operation", "GameObject.hide"}}, "GameObject has no operation \"hide\" (it has set_active)"},
        ParseCase{"NoTarget", {{"operation", "CallRecorder.Hit"}}, "a binding needs a \"target\" object"},
        ParseCase{"ClassWideWithoutTarget", {{"operation", "SceneOpener.Open"}, {"argument", "City"}}, ""},
        ParseCase{"ClassWideToAnUnknownScene", {{"operation", "SceneOpener.Open"}, {"argument", "Citty"}}, "argument: no scene \"Citty\""},
        ParseCase{"ClassWideWithoutArgument", {{"operation", "SceneOpener.Open"}}, "SceneOpener.Open needs an argument (a string)"},
        ParseCase{"NotTypeDotOperation", {{"target", "/Features"}, {"operation", "GasTrue"}}, "operation \"GasTrue\" is not written Type.Operation"},
        ParseCase{"UnknownKey", {{"target", "/Features"}, {"op", "A.B"}}, "a binding has no field \"op\""},
        ParseCase{"NotAnObject", "A.B", "expected a binding {\"target\", \"operation\", \"argument\"}, got a string"}),
    [](const auto& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace dl::test
