/*
 * Runs short scripts through the console against a small scene and checks the lines printed, the
 * number of failures and the effect on the engine. Probe components registered here give the
 * commands fields and operations of several kinds to work on, and a stub content source offers one
 * loadable scene. The fixture's run() feeds in a script and splits the output into lines, while
 * only_line() expects exactly one. Input, quit requests, the scene changer and the screenshot
 * handler live outside the fixture, so tests that alter them put them back.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/Console.h"
#include "audio/AudioSystem.h"
#include "core/Log.h"
#include "core/Registry.h"
#include "core/SceneChange.h"
#include "input/Input.h"
#include "prefs/PreferenceStore.h"
#include "render/Screenshot.h"
#include "services/Quit.h"

#include "kit/Cases.h"
#include "kit/LogCapture.h"

namespace dl {

// Has a field for each kind of value the get and set tests need, and operations taking no
// argument, an int, a bool, a float or a string. The initial values matter: the tables compare
// against 1.5, "start" and 1,2,3.
struct ConsoleProbe final : Component {
    int Count = 0;
    float Speed = 1.5f;
    std::string Label = "start";
    Vec3 Offset{1, 2, 3};
    bool Flag = false;
    Ref<GameObject> Target;
    int Updates = 0;

    // Counts the frames in which this component was updated, which shows whether frames ran and
    // whether an inactive object was skipped.
    void update() override { ++Updates; }
    void Reset() { Count = 0; }
    void Add(int n) { Count += n; }
    void SetFlag(bool on) { Flag = on; }
    void Scale(float by) { Speed *= by; }
    void Rename(std::string label) { Label = std::move(label); }
    void Boom() { throw std::runtime_error("the probe blew up"); }
};

DL_COMPONENT(ConsoleProbe) {
    t.field("Count", &ConsoleProbe::Count);
    t.field("Speed", &ConsoleProbe::Speed);
    t.field("Label", &ConsoleProbe::Label);
    t.field("Offset", &ConsoleProbe::Offset);
    t.field("Flag", &ConsoleProbe::Flag);
    t.field("Target", &ConsoleProbe::Target);
    t.field("Updates", &ConsoleProbe::Updates);
    // The null setter makes the property read-only, which the "set /Car ConsoleProbe.Doubled 4"
    // error row relies on.
    t.property<int>("Doubled", [](const ConsoleProbe& p) { return p.Count * 2; }, nullptr);
    t.op("Reset", &ConsoleProbe::Reset);
    t.op("Add", &ConsoleProbe::Add);
    t.op("SetFlag", &ConsoleProbe::SetFlag);
    t.op("Scale", &ConsoleProbe::Scale);
    t.op("Rename", &ConsoleProbe::Rename);
    t.op("Boom", &ConsoleProbe::Boom);
}

// Class-wide operations, called without an object.
struct ConsoleRecords final : Component {
    // Static, so it outlives a single test; whoever reads it has to clear it first.
    static inline std::vector<std::string> calls;
    static void Open(const std::string& scene) { calls.push_back("Open " + scene); }
    static void Ping() { calls.push_back("Ping"); }
};

DL_COMPONENT(ConsoleRecords) {
    // The tag marks the string as a scene name, so the console can refuse an unknown scene before
    // the operation is called. "Open Levle" therefore leaves the list of calls empty.
    t.class_op("Open", &ConsoleRecords::Open, ArgNames::Scene);
    t.class_op("Ping", &ConsoleRecords::Ping);
}

// Stands in for the UI module's buttons.
struct ConsoleButton final : Component {
    // Records the order of the calls, so a test can tell a press, a release and a click apart.
    std::vector<std::string> calls;
    void ui_press() { calls.push_back("press"); }
    void ui_release() { calls.push_back("release"); }
    void ui_click() { calls.push_back("click"); }
};

DL_COMPONENT(ConsoleButton) {
    t.op("ui_press", &ConsoleButton::ui_press);
    t.op("ui_release", &ConsoleButton::ui_release);
    t.op("ui_click", &ConsoleButton::ui_click);
}

namespace {

// Builds "Level" with one object over two steps, so a load takes frames.
class TwoStepBuilder final : public SceneBuilder {
public:
    bool step(Scene& into, double) override {
        // The first call only counts. The second creates the object and reports that the scene is
        // complete, so one loading step can never finish the job.
        if (++steps_ == 2) into.create_object("Loaded").set_tag("Player");
        return steps_ == 2;
    }
    float progress() const override { return steps_ / 2.0f; }

private:
    int steps_ = 0;
};

class TestContent final : public ContentSource {
public:
    // "Level" is the one scene that exists, both for the load command and for checking scene
    // arguments such as the one of ConsoleRecords.Open.
    bool has_scene(std::string_view name) const override { return name == "Level"; }
    std::unique_ptr<SceneBuilder> begin_scene(std::string_view) override { return std::make_unique<TwoStepBuilder>(); }
    GameObject& instantiate(Scene&, std::string_view, Transform*) override { throw std::runtime_error("no templates"); }
    GameObject& clone(Scene&, const GameObject&, Transform*) override { throw std::runtime_error("no clones"); }
};

// Builds the scene "Test" with three root objects: Car with a child Wheel, Menu with a child Play
// Button, and the inactive Hidden. Tests count these objects and address them by path, so adding
// or renaming one changes the expected values of dump and stats.
class ConsoleTest : public testing::Test {
protected:
    ConsoleTest() {
        store_.make_current();
        // The engine gets a pointer to the content, which is why content_ is declared before
        // engine and so outlives it.
        engine.set_content(&content_);
        Scene& scene = engine.reset_scene("Test");
        car = &scene.create_object("Car");
        car->set_tag("Player");
        car->transform().set_position({1, 0.5f, -2});
        probe = &car->add_component<ConsoleProbe>();
        // The wheel gets no position of its own, so it sits where the car is. The tables use this
        // to show that Transform.position is a world position.
        scene.create_object("Wheel", &car->transform());
        GameObject& menu = scene.create_object("Menu");
        button = &scene.create_object("Play Button", &menu.transform()).add_component<ConsoleButton>();
        GameObject& hidden = scene.create_object("Hidden");
        hidden.add_component<ConsoleProbe>();
        hidden.set_tag("Secret");
        // Inactive but tagged: /Hidden can still be reached by its path, while tag:Secret finds
        // nothing until a script activates the object.
        hidden.set_active(false);
    }
    ~ConsoleTest() override {
        // Keys or touches left down by a script, and a quit request, would otherwise carry over
        // into the next test.
        input().release_all();
        clear_quit_request();
    }

    // Runs the script and returns the lines it printed.
    std::vector<std::string> run(const std::string& script) {
        // The stream is kept from one call to the next, so the earlier output is dropped first.
        // The console is kept as well: its failure count adds up over several runs in a test,
        // while line numbers start again at 1 with each script.
        out.str("");
        std::istringstream in(script);
        console.run(in);
        std::vector<std::string> lines;
        std::istringstream printed(out.str());
        for (std::string line; std::getline(printed, line);) lines.push_back(line);
        return lines;
    }
    std::string only_line(const std::string& script) {
        const auto lines = run(script);
        // An ASSERT cannot be used in a function that returns a value, so a wrong count is
        // recorded here and an empty result stands in for a missing line.
        EXPECT_EQ(lines.size(), 1u) << script;
        return lines.empty() ? "" : lines[0];
    }

    // Members are built in this order and destroyed in reverse: the store, the content and the log
    // capture are there before the engine starts and after it ends, and the loop and the output
    // stream come before the console that uses them.
    PreferenceStore store_;
    TestContent content_;
    test::LogCapture log_;
    Engine engine{1};
    FrameLoop frames{engine, FrameLoop::kHeadlessFramesPerSecond};
    std::ostringstream out;
    Console console{frames, out};
    std::vector<std::string>& logged = log_.lines;
    // Plain pointers into the scene, which owns the objects. They must not be used once the car
    // has been destroyed or another scene has replaced this one.
    GameObject* car = nullptr;
    ConsoleProbe* probe = nullptr;
    ConsoleButton* button = nullptr;
};

TEST_F(ConsoleTest, ErrorLinesNameTheLineTheCommandAndTheFault) {
    const auto lines = run("\n\n\n\n\n\n\n\n\n\n\nget tag:Player ConsoleProbe.Mpx\n");
    const std::string message = "script line 12: get tag:Player ConsoleProbe.Mpx: ConsoleProbe has no field \"Mpx\"";
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], nlohmann::json({{"error", message}}).dump());
    // The same line written out by hand, to pin the exact text including the escaped quotes. The
    // log gets the plain message without the JSON around it.
    EXPECT_EQ(lines[0], R"({"error":"script line 12: get tag:Player ConsoleProbe.Mpx: ConsoleProbe has no field \"Mpx\""})");
    EXPECT_EQ(logged, std::vector<std::string>{message});
    EXPECT_EQ(console.failures(), 1);
}

struct ErrorCase {
    const char* line;
    const char* fault;
    friend std::ostream& operator<<(std::ostream& os, const ErrorCase& c) {
        return os << c.line;
    }
};

class ConsoleErrors : public ConsoleTest, public testing::WithParamInterface<ErrorCase> {};

TEST_P(ConsoleErrors, PrintOneErrorLineAndCarryOn) {
    // The second line sets a value that differs from the initial 0, so reading 7 afterwards proves
    // that the script went on past the failed line.
    const auto lines = run(std::string(GetParam().line) + "\nset /Car ConsoleProbe.Count 7\n");
    ASSERT_EQ(lines.size(), 1u);
    const auto j = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(j.at("error"), "script line 1: " + std::string(GetParam().line) + ": " + GetParam().fault);
    EXPECT_EQ(console.failures(), 1);
    EXPECT_EQ(probe->Count, 7) << "the next line still runs";
}

// Each row pairs a script line with the fault that follows it in the message. The rows depend on
// the fixture's scene: Count is still 0 in the failing expect, Hidden is inactive and so not found
// by its tag, and Menu has no probe. 99999999999 is a whole number but too large for a 32-bit int,
// so it gets a range message and not the one for "lots".
INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleErrors,
    testing::Values(
        ErrorCase{"get /Truck Transform.position", "no object at /Truck"},
        ErrorCase{"get /Car/Nothing Transform.position", "no object at /Car/Nothing"},
        ErrorCase{"get tag:Nobody GameObject.name", "no active object tagged \"Nobody\""},
        ErrorCase{"get tag:Secret GameObject.name", "no active object tagged \"Secret\""},
        ErrorCase{"get Car Transform.position", "bad path \"Car\" (paths are /Name/Child or tag:TAG)"},
        ErrorCase{"get /Car Engine.rpm", "unknown type \"Engine\""},
        ErrorCase{"get /Car ConsoleProbe", "expected Type.Member, got \"ConsoleProbe\""},
        ErrorCase{"get /Car GameObject.layer", "GameObject has no field \"layer\" (it has active, name, tag)"},
        ErrorCase{"get /Menu ConsoleProbe.Count", "/Menu has no ConsoleProbe component"},
        ErrorCase{"get /Car", "missing Type.Field"},
        ErrorCase{"get /Car ConsoleProbe.Count extra", "unexpected \"extra\" at the end"},
        ErrorCase{"set /Car ConsoleProbe.Count", "missing VALUE"},
        ErrorCase{"set /Car ConsoleProbe.Doubled 4", "ConsoleProbe.Doubled is read-only"},
        ErrorCase{"set /Car ConsoleProbe.Offset 1,2", "ConsoleProbe.Offset: expected a vector [x, y, z], got \"1,2\""},
        ErrorCase{"set /Car ConsoleProbe.Target /Nowhere", "ConsoleProbe.Target: no object at path \"/Nowhere\""},
        ErrorCase{"set /Car GameObject.active maybe", "GameObject.active: expected true or false, got a string"},
        ErrorCase{"call /Car ConsoleProbe.Explode", "ConsoleProbe has no operation \"Explode\""},
        ErrorCase{"call /Car ConsoleProbe.Add", "ConsoleProbe.Add needs an argument (a whole number)"},
        ErrorCase{"call /Car ConsoleProbe.Add 1.5", "ConsoleProbe.Add takes a whole number, got 1.5"},
        ErrorCase{"call /Car ConsoleProbe.SetFlag yes", "ConsoleProbe.SetFlag takes true or false, got yes"},
        ErrorCase{"call /Car ConsoleProbe.Scale fast", "ConsoleProbe.Scale takes a number, got fast"},
        ErrorCase{"call /Car ConsoleProbe.Reset 3", "ConsoleProbe.Reset takes no argument"},
        ErrorCase{"fly /Car", "unknown command \"fly\""},
        ErrorCase{"frames", "missing frame count"},
        ErrorCase{"frames ten", "the frame count must be a whole number, got \"ten\""},
        ErrorCase{"frames -2", "the frame count must not be negative"},
        ErrorCase{"seconds soon", "the seconds must be a number, got \"soon\""},
        ErrorCase{"key hold W", "key takes down, up or press, not \"hold\""},
        ErrorCase{"key down Warp", "unknown key \"Warp\""},
        ErrorCase{"touch tap 1 2 3", "touch takes down, move or up, not \"tap\""},
        ErrorCase{"touch down 1 2", "missing Y"},
        ErrorCase{"gamepad shake 0", "gamepad takes add, remove, down, up or axis, not \"shake\""},
        ErrorCase{"gamepad axis 0 sideways 0.5", "unknown gamepad axis \"sideways\""},
        ErrorCase{"gamepad axis 0 leftx 1.5", "the axis value must be -1 to 1"},
        ErrorCase{"gamepad down 0 z", "unknown gamepad button \"z\""},
        ErrorCase{"click /Car", "no UI widget at /Car"},
        ErrorCase{"press \"/Menu/Play Button", "unterminated quote in PATH"},
        ErrorCase{"pref set-int Cash", "missing the value after the key"},
        ErrorCase{"pref set-int Cash lots", "the value must be a whole number, got \"lots\""},
        ErrorCase{"pref set-int Cash 99999999999", "the value 99999999999 is out of the int range"},
        ErrorCase{"pref delete Cash", "pref takes get, set-int or set-float, not \"delete\""},
        ErrorCase{"expect /Car ConsoleProbe.Count =~ 1", "unknown comparison \"=~\" (use == != < <= > >=)"},
        ErrorCase{"expect /Car ConsoleProbe.Count == 3", "expected ConsoleProbe.Count == 3, but it is 0"},
        ErrorCase{"expect /Car ConsoleProbe.Label < b", "only numbers and vectors can be ordered; got \"start\""},
        ErrorCase{"load Nowhere", "scene \"Nowhere\" not found"},
        ErrorCase{"dump /Nowhere", "no object at /Nowhere"}),
        dl::test::case_name);

struct GetCase {
    const char* line;
    const char* printed;
    friend std::ostream& operator<<(std::ostream& os, const GetCase& c) {
        return os << c.line;
    }
};

class ConsoleGets : public ConsoleTest, public testing::WithParamInterface<GetCase> {};

TEST_P(ConsoleGets, PrintPathFieldAndValue) {
    // The whole line is compared as text, so the order of the keys and the number format count
    // too.
    EXPECT_EQ(only_line(GetParam().line), GetParam().printed);
    EXPECT_EQ(console.failures(), 0);
}

// Whole-valued floats keep their decimal point, as in 1.0, while an int prints as 0. The path is
// echoed as it was written, so tag:Player stays a tag, though the quotes around a path with spaces
// go. An unset reference prints as null.
INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleGets,
    testing::Values(
        GetCase{"get /Car ConsoleProbe.Count", R"({"path":"/Car","field":"ConsoleProbe.Count","value":0})"},
        GetCase{"get tag:Player ConsoleProbe.Speed", R"({"path":"tag:Player","field":"ConsoleProbe.Speed","value":1.5})"},
        GetCase{"get /Car ConsoleProbe.Label", R"({"path":"/Car","field":"ConsoleProbe.Label","value":"start"})"},
        GetCase{"get /Car ConsoleProbe.Offset", R"({"path":"/Car","field":"ConsoleProbe.Offset","value":[1.0,2.0,3.0]})"},
        GetCase{"get /Car ConsoleProbe.Target", R"({"path":"/Car","field":"ConsoleProbe.Target","value":null})"},
        GetCase{"get /Car Transform.position", R"({"path":"/Car","field":"Transform.position","value":[1.0,0.5,-2.0]})"},
        GetCase{"get /Car/Wheel Transform.position", R"({"path":"/Car/Wheel","field":"Transform.position","value":[1.0,0.5,-2.0]})"},
        GetCase{"get /Hidden GameObject.active", R"({"path":"/Hidden","field":"GameObject.active","value":false})"},
        GetCase{"get /Car GameObject.tag", R"({"path":"/Car","field":"GameObject.tag","value":"Player"})"},
        GetCase{"get \"/Menu/Play Button\" GameObject.name  # quoted",
                R"({"path":"/Menu/Play Button","field":"GameObject.name","value":"Play Button"})"}),
                dl::test::case_name);

struct SetCase {
    const char* set_line;
    const char* get_line;
    const char* value;
    friend std::ostream& operator<<(std::ostream& os, const SetCase& c) {
        return os << c.set_line;
    }
};

class ConsoleSets : public ConsoleTest, public testing::WithParamInterface<SetCase> {};

TEST_P(ConsoleSets, ReadBackWhatWasWritten) {
    const auto lines = run(std::string(GetParam().set_line) + "\n" + GetParam().get_line + "\n");
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[0]);
    // Dumping the value back to text keeps its type visible: the string "42" keeps its quotes and
    // the number 42 has none.
    EXPECT_EQ(nlohmann::json::parse(lines[0]).at("value").dump(), GetParam().value);
}

// A string field takes the rest of the line, spaces included, and "42" stays a string there. A
// float set to 0.1 reads back as 0.1, not as its longer double expansion. A reference set by tag
// reads back as the object's path. Moving the car to 0,10,0 shows up in the wheel, and activating
// Hidden makes its tag findable.
INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleSets,
    testing::Values(
        SetCase{"set /Car ConsoleProbe.Count 42", "get /Car ConsoleProbe.Count", "42"},
        SetCase{"set /Car ConsoleProbe.Speed 0.1", "get /Car ConsoleProbe.Speed", "0.1"},
        SetCase{"set /Car ConsoleProbe.Label two words", "get /Car ConsoleProbe.Label", "\"two words\""},
        SetCase{"set /Car ConsoleProbe.Label 42", "get /Car ConsoleProbe.Label", "\"42\""},
        SetCase{"set /Car ConsoleProbe.Offset 4,5.5,-6", "get /Car ConsoleProbe.Offset", "[4.0,5.5,-6.0]"},
        SetCase{"set /Car ConsoleProbe.Offset [7, 8, 9]", "get /Car ConsoleProbe.Offset", "[7.0,8.0,9.0]"},
        SetCase{"set /Car ConsoleProbe.Flag true", "get /Car ConsoleProbe.Flag", "true"},
        SetCase{"set /Car ConsoleProbe.Target /Car/Wheel", "get /Car ConsoleProbe.Target", "\"/Car/Wheel\""},
        SetCase{"set /Car ConsoleProbe.Target tag:Player", "get /Car ConsoleProbe.Target", "\"/Car\""},
        SetCase{"set /Car Transform.position 0,10,0", "get /Car/Wheel Transform.position", "[0.0,10.0,0.0]"},
        SetCase{"set /Car Transform.local_scale 2,2,2", "get /Car Transform.local_scale", "[2.0,2.0,2.0]"},
        SetCase{"set /Hidden GameObject.active true", "get tag:Secret GameObject.name", "\"Hidden\""},
        SetCase{"set /Car GameObject.tag Rival", "get tag:Rival GameObject.name", "\"Car\""}),
        dl::test::case_name);

TEST_F(ConsoleTest, SetActiveFalseHidesTheObjectFromUpdates) {
    // One update happens before the car is switched off; the three frames after that must add
    // none.
    EXPECT_TRUE(run("frames 1\nset tag:Player GameObject.active false\nframes 3\n").empty());
    EXPECT_FALSE(car->active_self());
    EXPECT_EQ(probe->Updates, 1);
}

struct CallCase {
    const char* line;
    int count;
    float speed;
    bool flag;
    const char* label;
    friend std::ostream& operator<<(std::ostream& os, const CallCase& c) {
        // Quotes are spelled out because the table holds the same Rename call with and without
        // them, and without the word the two names would clash.
        for (const char* p = c.line; *p; ++p) os << (*p == '"' ? " quoted " : std::string(1, *p));
        return os;
    }
};

class ConsoleCalls : public ConsoleTest, public testing::WithParamInterface<CallCase> {};

TEST_P(ConsoleCalls, PassTheArgumentAsTheOperationTakesIt) {
    // Starting from 10 tells the outcomes apart: Reset gives 0, Add -3 gives 7, and operations
    // that leave the count alone keep 10.
    probe->Count = 10;
    EXPECT_TRUE(run(GetParam().line).empty());
    EXPECT_EQ(console.failures(), 0);
    EXPECT_EQ(probe->Count, GetParam().count);
    EXPECT_FLOAT_EQ(probe->Speed, GetParam().speed);
    EXPECT_EQ(probe->Flag, GetParam().flag);
    EXPECT_EQ(probe->Label, GetParam().label);
}

INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleCalls,
    testing::Values(CallCase{"call /Car ConsoleProbe.Reset", 0, 1.5f, false, "start"},
                    CallCase{"call /Car ConsoleProbe.Add -3", 7, 1.5f, false, "start"},
                    CallCase{"call /Car ConsoleProbe.SetFlag true", 10, 1.5f, true, "start"},
                    CallCase{"call /Car ConsoleProbe.Scale 2", 10, 3.0f, false, "start"},
                    CallCase{"call /Car ConsoleProbe.Rename 3", 10, 1.5f, false, "3"},
                    CallCase{"call /Car ConsoleProbe.Rename \"Level 2\"", 10, 1.5f, false, "Level 2"},
                    CallCase{"call /Car ConsoleProbe.Rename Level 2", 10, 1.5f, false, "Level 2"}),
                    dl::test::case_name);

TEST_F(ConsoleTest, FramesAndSecondsRunTheEngine) {
    // At 60 frames a second, half a second is 30 frames, so the total is 3 + 30 + 0 = 33.
    EXPECT_TRUE(run("frames 3\nseconds 0.5\nframes 0\n").empty());
    EXPECT_EQ(engine.time().frame_count, 33u);
    EXPECT_EQ(probe->Updates, 33);
    EXPECT_NEAR(engine.time().unscaled_time, 33.0 / 60.0, 1e-5);
}

struct SecondsCase {
    const char* name;
    const char* seconds;
    const char* fault;
};

// GoogleTest finds this overload through the argument's namespace and prints the short name
// instead of the raw bytes of the struct.
void PrintTo(const SecondsCase& c, std::ostream* out) { *out << c.name; }

class ConsoleSeconds : public ConsoleTest, public testing::WithParamInterface<SecondsCase> {};

// A count of seconds that no run could finish, or that overflows the frame count, is refused
// rather than run as some other number of frames (1e18 used to run none at all).
TEST_P(ConsoleSeconds, BeyondADayOrNotANumberIsRefusedWithOneLine) {
    const SecondsCase c = GetParam();
    const std::string line = std::string("seconds ") + c.seconds;
    // The second line runs two frames, so a total of exactly 2 shows that the refused line ran
    // none.
    const auto lines = run(line + "\nframes 2\n");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(lines[0]).at("error"), "script line 1: " + line + ": " + c.fault);
    EXPECT_EQ(console.failures(), 1);
    EXPECT_EQ(engine.time().frame_count, 2u) << "only the next line's frames ran";
}

// Each value fails for its own reason. 1e18 and 86400.01 are numbers above the limit, inf and nan
// are spellings that common number parsers accept but the console does not, and 1e400 exceeds the
// largest double, about 1.8e308, so it is reported as not being a number.
INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleSeconds,
    testing::Values(SecondsCase{"Huge", "1e18", "the seconds must be at most 86400 (a day)"},
                    SecondsCase{"JustOverADay", "86400.01", "the seconds must be at most 86400 (a day)"},
                    SecondsCase{"Negative", "-1", "the seconds must not be negative"},
                    SecondsCase{"Infinite", "inf", "the seconds must be a number, got \"inf\""},
                    SecondsCase{"NotANumber", "nan", "the seconds must be a number, got \"nan\""},
                    SecondsCase{"TooLargeForADouble", "1e400", "the seconds must be a number, got \"1e400\""}),
    [](const auto& p) { return std::string(p.param.name); });

TEST_F(ConsoleTest, CommentsAndBlankLinesAreSkipped) {
    // Covers a comment after a command, a Windows line ending, and a # inside quotes, which
    // belongs to the value and starts no comment.
    const auto lines = run("# a comment\n\n   \nframes 2 # two frames\r\nset /Car ConsoleProbe.Label \"#1\"\n");
    // The streamed part is evaluated only if the check fails, so lines[0] is not touched when the
    // list is empty.
    EXPECT_TRUE(lines.empty()) << lines[0];
    EXPECT_EQ(probe->Updates, 2);
    EXPECT_EQ(probe->Label, "#1");
}

TEST_F(ConsoleTest, ExpectThatHoldsPrintsNothing) {
    probe->Count = 4;
    EXPECT_TRUE(run("expect /Car ConsoleProbe.Count == 4\n"
                    "expect /Car ConsoleProbe.Count >= 4\n"
                    "expect /Car Transform.position == 1,0.5,-2\n"
                    "expect /Car ConsoleProbe.Label != finish\n"
                    "expect /Hidden GameObject.active == false\n")
                    .empty());
    EXPECT_EQ(console.failures(), 0);
}

TEST_F(ConsoleTest, WidgetCommandsCallTheWidgetsBindings) {
    // The path is quoted in the first command and bare in the other two. Both work, because these
    // commands take nothing after the path.
    EXPECT_TRUE(run("press \"/Menu/Play Button\"\nrelease /Menu/Play Button\nclick /Menu/Play Button\n").empty());
    EXPECT_EQ(button->calls, (std::vector<std::string>{"press", "release", "click"}));
    button->game_object().set_active(false);
    EXPECT_EQ(only_line("click /Menu/Play Button"),
              R"({"error":"script line 1: click /Menu/Play Button: the UI widget at /Menu/Play Button is not active"})");
    // Still three calls: the click on the inactive button was refused before it reached the
    // component.
    EXPECT_EQ(button->calls.size(), 3u);
}

TEST_F(ConsoleTest, KeysReachTheInput) {
    EXPECT_TRUE(run("key down Left Shift\nkey press Space\n").empty());
    // Commands queue their input, and it becomes visible when the next input frame begins. No
    // engine frame runs here, so the test begins the frames itself.
    input().begin_frame(0);
    EXPECT_TRUE(input().key("Left Shift"));
    EXPECT_TRUE(input().key_down("Space"));
    EXPECT_TRUE(run("key up Left Shift\n").empty());
    input().begin_frame(0);
    EXPECT_FALSE(input().key("Left Shift"));
    // Unlike "key down", which holds until "key up", a press lets go by itself in the following
    // frame.
    EXPECT_FALSE(input().key("Space")) << "a press lasts one frame";
}

TEST_F(ConsoleTest, TouchesAreScaledFromCanvasUnitsToTheWindow) {
    // The canvas is 1280 by 720 units, so this window doubles both coordinates: 640,360 becomes
    // 1280,720, and an x of 1280 becomes 2560.
    input().set_window_size(2560, 1440);
    EXPECT_TRUE(run("touch down 7 640 360\n").empty());
    input().begin_frame(0);
    ASSERT_EQ(input().touch_count(), 1);
    EXPECT_EQ(input().touch(0).id, 7);
    EXPECT_FLOAT_EQ(input().touch(0).position.x, 1280);
    EXPECT_FLOAT_EQ(input().touch(0).position.y, 720);
    EXPECT_TRUE(run("touch move 7 1280 0\ntouch up 7 1280 0\n").empty());
    input().begin_frame(0);
    // The move and the release arrive in the same frame. The touch must still be reported once, at
    // its last position and with phase Ended, so game code can see it finish.
    ASSERT_EQ(input().touch_count(), 1);
    EXPECT_FLOAT_EQ(input().touch(0).position.x, 2560);
    EXPECT_EQ(input().touch(0).phase, TouchPhase::Ended);
    // The input object is shared between tests, and later ones expect the window size to match the
    // canvas again.
    input().set_window_size(1280, 720);
}

TEST_F(ConsoleTest, AGamepadStickSteersLikeAPadPushedHalfway) {
    EXPECT_TRUE(run("gamepad add 3\ngamepad axis 3 leftx -0.6\ngamepad down 3 a\n").empty());
    input().begin_frame(0);
    EXPECT_FLOAT_EQ(input().gamepad_axis("leftx"), -0.6f);
    EXPECT_TRUE(input().gamepad_button("a"));
    // The named axis gives the raw -0.6, while "Horizontal" is checked against a range, so its
    // exact response curve can change without breaking this test.
    EXPECT_LT(input().axis("Horizontal"), -0.3f);
    EXPECT_GT(input().axis("Horizontal"), -0.9f) << "a stick pushed partway steers partway";
    EXPECT_TRUE(run("gamepad remove 3\n").empty());
    input().begin_frame(0);
    EXPECT_EQ(input().gamepad_count(), 0);
    // Removing the pad while its stick is pushed must not leave the steering stuck at the last
    // value.
    EXPECT_FLOAT_EQ(input().axis("Horizontal"), 0);
}

TEST_F(ConsoleTest, PrefsKeepTheirTypeAndKeysMayHoldSpaces) {
    // In the set commands the last word is the value and the words before it are the key, so
    // "Color Correction 0.25" stores 0.25 under "Color Correction". For get, the whole rest is the
    // key, and a key that was never written reads as 0.
    const auto lines = run("pref set-int Cashing 1234\n"
                           "pref set-float Color Correction 0.25\n"
                           "pref get Cashing\n"
                           "pref get Color Correction\n"
                           "pref get Never Written\n");
    EXPECT_EQ(lines, (std::vector<std::string>{R"({"key":"Cashing","value":1234})",
                                               R"({"key":"Color Correction","value":0.25})",
                                               R"({"key":"Never Written","value":0})"}));
    EXPECT_EQ(prefs().get_int("Cashing"), 1234);
    EXPECT_FLOAT_EQ(prefs().get_float("Color Correction"), 0.25f);
}

TEST_F(ConsoleTest, DumpGivesTheTreeOnOneLine) {
    const auto lines = run("dump\ndump /Car\n");
    ASSERT_EQ(lines.size(), 2u);
    const auto scene = nlohmann::json::parse(lines[0]);
    EXPECT_EQ(scene.at("scene"), "Test");
    // The list holds the root objects in the order they were created: Car, Menu, Hidden. The wheel
    // and the button appear under their parents, and inactive objects are included.
    ASSERT_EQ(scene.at("objects").size(), 3u);
    const auto& dumped_car = scene.at("objects")[0];
    EXPECT_EQ(nlohmann::json::parse(lines[1]), dumped_car);
    EXPECT_EQ(dumped_car.at("name"), "Car");
    EXPECT_EQ(dumped_car.at("tag"), "Player");
    EXPECT_EQ(dumped_car.at("active"), true);
    EXPECT_EQ(dumped_car.at("position"), nlohmann::json::parse("[1.0,0.5,-2.0]"));
    ASSERT_EQ(dumped_car.at("components").size(), 2u);
    EXPECT_EQ(dumped_car.at("components")[0].at("type"), "Transform");
    EXPECT_EQ(dumped_car.at("components")[1].at("type"), "ConsoleProbe");
    EXPECT_EQ(dumped_car.at("components")[1].at("fields").at("Label"), "start");
    EXPECT_EQ(dumped_car.at("children")[0].at("name"), "Wheel");
    EXPECT_EQ(scene.at("objects")[2].at("active"), false);
    // Checked on the raw text, because the parsed JSON object sorts its keys and would hide a
    // change in their order.
    EXPECT_TRUE(lines[1].starts_with(R"({"name":"Car","tag":"Player","active":true,"position":)"));
}

TEST_F(ConsoleTest, LoadRunsFramesUntilTheSceneIsActive) {
    EXPECT_TRUE(run("load Level\n").empty());
    EXPECT_EQ(engine.scene().name(), "Level");
    // The builder needs two steps, so at least two frames must pass. The command returns once the
    // new scene is active, and tag:Player then finds Loaded where it found Car before.
    EXPECT_GE(engine.time().frame_count, 2u);
    EXPECT_EQ(only_line("get tag:Player GameObject.name"), R"({"path":"tag:Player","field":"GameObject.name","value":"Loaded"})");
}

TEST_F(ConsoleTest, LoadGoesThroughTheGamesSceneChanger) {
    std::vector<std::string> asked;
    // Records the request and then starts the load itself, since the command waits for the scene
    // to become active.
    const auto previous = set_scene_changer([&](std::string_view name) {
        asked.emplace_back(name);
        return engine.load_scene_async(name);
    });
    EXPECT_TRUE(run("load Level\n").empty());
    // Put back at once: the lambda refers to a local variable and must not stay installed after
    // the test.
    set_scene_changer(previous);
    EXPECT_EQ(asked, (std::vector<std::string>{"Level"}));
    EXPECT_EQ(engine.scene().name(), "Level");
}

struct ClassCallCase {
    std::string line;
    std::string printed;  // empty: none
    std::vector<std::string> calls;
    friend std::ostream& operator<<(std::ostream& os, const ClassCallCase& c) { return os << c.line; }
};

class ConsoleClassCalls : public ConsoleTest, public testing::WithParamInterface<ClassCallCase> {};

TEST_P(ConsoleClassCalls, RunWithoutAnObjectAndCheckTheSceneTheyName) {
    // Empties what earlier rows recorded, since the list is static and belongs to no fixture.
    ConsoleRecords::calls.clear();
    const auto lines = run(GetParam().line + "\n");
    EXPECT_EQ(lines, GetParam().printed.empty() ? std::vector<std::string>{} : std::vector<std::string>{GetParam().printed});
    EXPECT_EQ(ConsoleRecords::calls, GetParam().calls);
}

// An operation that belongs to an object is refused without a path, while a class-wide one runs
// with or without it. The message for the missing argument contains a closing bracket followed by
// a quote, which would end a plain raw string, so that row uses the delimiter x.
INSTANTIATE_TEST_SUITE_P(
    Table, ConsoleClassCalls,
    testing::Values(
        ClassCallCase{"call ConsoleRecords.Open Level", "", {"Open Level"}},
        ClassCallCase{"call ConsoleRecords.Ping", "", {"Ping"}},
        // A path before a class-wide operation is allowed and not needed.
        ClassCallCase{"call /Menu ConsoleRecords.Ping", "", {"Ping"}},
        ClassCallCase{"call ConsoleRecords.Open Levle",
                      R"({"error":"script line 1: call ConsoleRecords.Open Levle: ConsoleRecords.Open: no scene \"Levle\""})", {}},
        ClassCallCase{"call ConsoleRecords.Open",
                      R"x({"error":"script line 1: call ConsoleRecords.Open: ConsoleRecords.Open needs an argument (a string)"})x", {}},
        ClassCallCase{"call ConsoleProbe.Reset",
                      R"({"error":"script line 1: call ConsoleProbe.Reset: ConsoleProbe.Reset is called on an object: call PATH ConsoleProbe.Reset"})", {}}),
    dl::test::case_name);

TEST_F(ConsoleTest, ScreenshotsGoToTheRenderersHandler) {
    // Installing an empty handler first gives the case with no renderer, whatever was registered
    // before, and keeps the previous handler for the end.
    const auto previous = set_screenshot_handler({});
    EXPECT_EQ(only_line("screenshot shot.png"),
              R"({"error":"script line 1: screenshot shot.png: no renderer is running to take a screenshot"})");
    std::vector<std::string> asked;
    set_screenshot_handler([&](const std::string& file, std::string& error) {
        asked.push_back(file);
        // The error text is set even when the result is true. "ok.png" must still print nothing,
        // so the return value alone decides and the text is used only on failure.
        error = "disk full";
        return file == "ok.png";
    });
    EXPECT_TRUE(run("screenshot ok.png\n").empty());
    EXPECT_EQ(only_line("screenshot bad.png"), R"({"error":"script line 1: screenshot bad.png: disk full"})");
    EXPECT_EQ(asked, (std::vector<std::string>{"ok.png", "bad.png"}));
    set_screenshot_handler(previous);
}

TEST_F(ConsoleTest, AQuitRequestStopsTheScript) {
    // The request is made before the script starts, so not even its first line has an effect.
    // Stopping this way prints no error.
    request_quit();
    EXPECT_TRUE(run("frames 10\nset /Car ConsoleProbe.Count 5\n").empty());
    EXPECT_EQ(probe->Updates, 0);
    EXPECT_EQ(probe->Count, 0) << "lines after the quit do not run";
}

TEST_F(ConsoleTest, ExceptionsFromGameCodeBecomeErrorLines) {
    // The exception's text becomes the fault in the usual error line and counts as a failure, so a
    // throwing operation does not end the run.
    EXPECT_EQ(only_line("call /Car ConsoleProbe.Boom"),
              R"({"error":"script line 1: call /Car ConsoleProbe.Boom: the probe blew up"})");
    EXPECT_EQ(console.failures(), 1);
}


TEST_F(ConsoleTest, StatsCountTheLiveObjectsAndTheMixersLiveSources) {
    auto stats = [&] { return nlohmann::json::parse(only_line("stats")); };
    const auto before = stats();
    EXPECT_EQ(before.at("scene"), "Test");
    // Car, Wheel, Menu, Play Button and Hidden make five; being inactive does not take an object
    // out of the count.
    EXPECT_EQ(before.at("objects"), 5);  // the wheel and the button count beside their parents
    // The mixer is shared, so the test compares with the count it finds at the start instead of
    // assuming zero.
    const int sources = before.at("sources").get<int>();
    {
        // The voice lives as long as this block. It adds one source inside, and the count must
        // return to the starting value once the voice is gone.
        Voice voice = audio().make_voice();
        engine.destroy(*car);  // and its wheel with it
        // One frame runs before counting, so the destruction has been carried out by then: 5
        // objects less the car and its wheel leave 3.
        frames.run_frames(1);
        const auto during = stats();
        EXPECT_EQ(during.at("objects"), 3);
        EXPECT_EQ(during.at("sources"), sources + 1);
    }
    EXPECT_EQ(stats().at("sources"), sources);
    EXPECT_EQ(only_line("stats now"), nlohmann::json({{"error", "script line 1: stats now: unexpected \"now\" at the end"}}).dump());
}
}  // namespace
}  // namespace dl
