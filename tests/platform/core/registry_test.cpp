/*
 * Checks that components can be read, written and called by name through dl::Registry. Sample is
 * registered with its fields and operations; a test finds its TypeInfo, picks a FieldInfo or an
 * operation by name and passes it a JSON value, and the result is compared with the plain C++
 * member. Values that refer to objects are paths, which a RefResolver turns into objects of the
 * scene. A value that doesn't fit raises dl::ValueError, whose exact text is part of what is
 * tested.
 */
#include <gtest/gtest.h>

#include "core/Engine.h"
#include "core/Registry.h"

#include "kit/Cases.h"

namespace {

// The order matters: a value's number is its place in the name list given at registration, so RWD
// is 1.
enum class Drive { FWD, RWD };

// Has a field for each kind of value under test. last_arg and last_text are not registered; they
// only keep what the operations were passed.
class Sample final : public dl::Behaviour {
public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string label;
    dl::Vec3 offset;
    dl::Color tint;
    Drive drive = Drive::FWD;
    dl::Ref<dl::GameObject> target;
    std::vector<dl::Ref<dl::Transform>> points;
    std::vector<float> table;
    int last_arg = -1;
    std::string last_text;
    void Reset() { count = 0; }
    void SetCount(int v) { last_arg = v; }
    void Say(std::string s) { last_text = s; }
};

// Looks paths up in one scene. It holds a reference, so the scene must outlive it.
class SceneResolver final : public dl::RefResolver {
public:
    explicit SceneResolver(dl::Scene& s) : scene_(s) {}
    dl::GameObject* resolve(std::string_view path) const override { return scene_.find_path(path); }

private:
    dl::Scene& scene_;
};

}  // namespace

DL_COMPONENT(Sample) {
    t.field("flag", &Sample::flag);
    t.field("count", &Sample::count);
    t.field("speed", &Sample::speed);
    t.field("label", &Sample::label);
    t.field("offset", &Sample::offset);
    t.field("tint", &Sample::tint);
    // The names follow the order of the enum's values. A value can be set by name or number, and
    // the error for an unknown name lists them.
    t.field("drive", &Sample::drive, {"FWD", "RWD"});
    t.field("target", &Sample::target);
    t.field("points", &Sample::points);
    t.field("table", &Sample::table);
    t.op("Reset", &Sample::Reset);
    t.op("SetCount", &Sample::SetCount);
    t.op("Say", &Sample::Say);
}

namespace {

TEST(Registry, SetsAndGetsEveryFieldKind) {
    dl::Engine engine;
    auto& scene = engine.scene();
    auto& a = scene.create_object("A");
    scene.create_object("B", &a.transform());
    auto& s = a.add_component<Sample>();
    const dl::TypeInfo* info = dl::Registry::instance().find("Sample");
    ASSERT_NE(info, nullptr);
    SceneResolver resolver(scene);
    // Many values come in another form than their member has: a vector and a colour as text, an
    // enum by name, references as object paths.
    const std::vector<std::pair<std::string, dl::Json>> values = {
        {"flag", true}, {"count", 7}, {"speed", 2.5}, {"label", "hi"}, {"offset", "1,2,3"}, {"tint", "#FF000080"},
        {"drive", "RWD"}, {"target", "/A/B"}, {"points", dl::Json::array({"/A", "/A/B"})}, {"table", {1, 2.5}}};
    for (const auto& [field, value] : values) {
        const dl::FieldInfo* f = info->field(field);
        // Stops before f is used if the name isn't registered.
        ASSERT_NE(f, nullptr) << field;
        f->set(s, value, resolver);
    }
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.count, 7);
    EXPECT_FLOAT_EQ(s.speed, 2.5f);
    EXPECT_EQ(s.label, "hi");
    EXPECT_EQ(s.offset, (dl::Vec3{1, 2, 3}));
    // The last two hex digits are the alpha: 80 is 128, and 128 / 255 is about 0.502.
    EXPECT_NEAR(s.tint.a, 128.0f / 255.0f, 1e-3f);
    EXPECT_EQ(s.drive, Drive::RWD);
    EXPECT_EQ(s.target.get(), scene.find_path("/A/B"));
    ASSERT_EQ(s.points.size(), 2u);
    // The path names an object, but the list holds Transform handles, so the object's transform is
    // what gets stored.
    EXPECT_EQ(s.points[1].get(), &scene.find_path("/A/B")->transform());
    // Reading gives one form, whichever was used to set: a reference comes back as its path, an
    // enum as its number and a vector as an array, though offset was set from text.
    EXPECT_EQ(info->field("target")->get(s), "/A/B");
    EXPECT_EQ(info->field("drive")->get(s), 1);
    EXPECT_EQ(info->field("offset")->get(s), dl::Json::array({1.0, 2.0, 3.0}));
}

// A value that set must refuse, with the full text of the error it must give.
struct BadValue {
    const char* field;
    dl::Json value;
    const char* message;
    friend std::ostream& operator<<(std::ostream& os, const BadValue& c) {
        return os << c.field << " " << c.value.dump();
    }
};

class RegistryErrors : public testing::TestWithParam<BadValue> {};

TEST_P(RegistryErrors, NameWhatIsWrong) {
    const auto c = GetParam();
    dl::Engine engine;
    auto& a = engine.scene().create_object("A");
    auto& s = a.add_component<Sample>();
    SceneResolver resolver(engine.scene());
    const dl::FieldInfo* f = dl::Registry::instance().find("Sample")->field(c.field);
    try {
        f->set(s, c.value, resolver);
        // Reached only if set took the value. An exception of another type isn't caught here and
        // fails the test as well.
        FAIL() << "accepted " << c.value.dump();
    } catch (const dl::ValueError& e) {
        EXPECT_EQ(std::string(e.what()), c.message);
    }
}

// Numbers for drive end at 1 because it has two names. For a list, the message starts with the
// index of the bad element: "/A" exists and "/X" at index 1 doesn't, hence "[1]: ".
INSTANTIATE_TEST_SUITE_P(
    Table, RegistryErrors,
    testing::Values(BadValue{"count", "seven", "expected a whole number, got a string"},
                    BadValue{"count", 1.5, "expected a whole number, got 1.5"},
                    BadValue{"flag", "yes", "expected true or false, got a string"},
                    BadValue{"speed", dl::Json::array(), "expected a number, got an array"},
                    BadValue{"offset", "1,2", "expected a vector [x, y, z], got \"1,2\""},
                    BadValue{"drive", "AWD", "\"AWD\" is not one of FWD, RWD"},
                    BadValue{"drive", 5, "5 is out of range 0..1"},
                    BadValue{"target", "/Nope", "no object at path \"/Nope\""},
                    BadValue{"points", dl::Json::array({"/A", "/X"}), "[1]: no object at path \"/X\""}),
                    dl::test::case_name);

TEST(Registry, OperationsTakeTheirArgument) {
    dl::Engine engine;
    auto& s = engine.scene().create_object("A").add_component<Sample>();
    const dl::TypeInfo* info = dl::Registry::instance().find("Sample");
    // Reset must bring this to 0; left at its default of 0, the count couldn't show that the call
    // ran.
    s.count = 3;
    info->operation("Reset")->call(s, nullptr);
    info->operation("SetCount")->call(s, 9);
    info->operation("Say")->call(s, "hello");
    EXPECT_EQ(s.count, 0);
    EXPECT_EQ(s.last_arg, 9);
    EXPECT_EQ(s.last_text, "hello");
    EXPECT_EQ(info->operation("SetCount")->arg, dl::ArgKind::Int);
    EXPECT_THROW(info->operation("SetCount")->call(s, "x"), dl::ValueError);
    EXPECT_EQ(info->operation("Missing"), nullptr);
}

TEST(Registry, TransformAnswersWorldAndLocalValues) {
    dl::Engine engine;
    auto& go = engine.scene().create_object("A");
    const dl::TypeInfo* info = dl::Registry::instance().find("Transform");
    ASSERT_NE(info, nullptr);
    // Position goes in as text and rotation as an array of angles. Neither holds a path, so none()
    // is enough as the resolver.
    info->field("position")->set(go.transform(), "1,2,3", dl::RefResolver::none());
    info->field("rotation")->set(go.transform(), dl::Json::array({0, 90, 0}), dl::RefResolver::none());
    EXPECT_EQ(go.transform().position(), (dl::Vec3{1, 2, 3}));
    const auto rot = info->field("rotation")->get(go.transform());
    // Index 1 is the angle about y, in degrees.
    EXPECT_NEAR(rot[1].get<float>(), 90.0f, 1e-3f);
}

}  // namespace
