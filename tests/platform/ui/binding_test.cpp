#include "UiTestWorld.h"

#include "ui/Slider.h"
#include "ui/UiBinding.h"

#include "kit/Cases.h"

DL_COMPONENT_AS(dl::test::CallRecorder, CallRecorder) {
    t.op("Hit", &dl::test::CallRecorder::Hit);
    t.op("Count", &dl::test::CallRecorder::Count);
    t.op("Toggle", &dl::test::CallRecorder::Toggle);
    t.op("Amount", &dl::test::CallRecorder::Amount);
    t.op("Say", &dl::test::CallRecorder::Say);
}

namespace dl::test {
namespace {

struct CallCase {
    std::string operation;
    nlohmann::json argument;
    std::string call;
    friend std::ostream& operator<<(std::ostream& os, const CallCase& c) {
        return os << c.operation;
    }
};

class BindingCalls : public UiWorld, public testing::WithParamInterface<CallCase> {};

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
        if (!c.argument.is_null()) os << " " << c.argument.dump();
        return os;
    }
};

class BindingFaults : public UiWorld, public testing::WithParamInterface<FaultCase> {};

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

INSTANTIATE_TEST_SUITE_P(
    Table, BindingFaults,
    testing::Values(FaultCase{"CallRecorder.Jump", nullptr, "CallRecorder has no operation \"Jump\""},
                    FaultCase{"Nothing.Hit", nullptr, "no component type Nothing"},
                    FaultCase{"Button.ui_click", nullptr, "no component Button on /Recorder"},
                    FaultCase{"CallRecorder.Count", nullptr, "CallRecorder.Count needs an argument"},
                    FaultCase{"CallRecorder.Count", "two", "CallRecorder.Count: expected a whole number, got a string"}),
                    dl::test::case_name);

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
    b.on_click = {{Ref<GameObject>(&panel), "GameObject.set_active", false}};
    frames();
    input().touch_down(1, 50, 50);
    input().touch_up(1, 50, 50);
    frames(2);
    EXPECT_FALSE(panel.active_self());
}

class FixedResolver final : public RefResolver {
public:
    explicit FixedResolver(GameObject& go) : go_(go) {}
    GameObject* resolve(std::string_view path) const override { return path == "/Features" ? &go_ : nullptr; }

private:
    GameObject& go_;
};

struct ParseCase {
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
    FixedResolver resolver(features);
    UiBinding b;
    if (c.error.empty()) {
        FieldTraits<UiBinding>::from_json(c.json, b, resolver);
        EXPECT_EQ(b.target.get(), &features);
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

INSTANTIATE_TEST_SUITE_P(
    Table, BindingContent,
    testing::Values(
        ParseCase{{{"target", "/Features"}, {"operation", "AndroidPhone.GasTrue"}}, ""},
        ParseCase{{{"target", "/Features"}, {"operation", "DashboardDisplay.Indicatoring"}, {"argument", 1}}, ""},
        ParseCase{{{"target", "/Nope"}, {"operation", "A.B"}}, "target: no object at path \"/Nope\""},
        ParseCase{{{"target", "/Features"}, {"operation", "GasTrue"}}, "operation \"GasTrue\" is not written Type.Operation"},
        ParseCase{{{"target", "/Features"}, {"op", "A.B"}}, "a binding has no field \"op\""},
        ParseCase{"A.B", "expected a binding {\"target\", \"operation\", \"argument\"}, got a string"}),
        dl::test::case_name);

}  // namespace
}  // namespace dl::test
