// Every game component's registered values read back what content or the console writes, and a
// write reaches only its own field.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Registry.h"

namespace {

class GameFields : public testing::TestWithParam<const char*> {};

// A different value of the same kind, or null when the kind is not one of the plain ones.
dl::Json changed(const dl::Json& v, const std::string& kind) {
    if (kind == "bool") return !v.get<bool>();
    if (kind == "int") return v.get<int>() + 3;
    if (kind == "float") return static_cast<double>(v.get<float>() + 0.5f);
    if (kind == "string") return v.get<std::string>() + "x";
    return nullptr;
}

TEST_P(GameFields, ReadBackWhatIsWrittenAndLeaveTheOthersAlone) {
    const dl::TypeInfo* type = dl::Registry::instance().find(GetParam());
    ASSERT_NE(type, nullptr);
    ASSERT_TRUE(type->create);
    const std::unique_ptr<dl::Component> c = type->create();
    for (const dl::FieldInfo& f : type->fields) {
        if (!f.set || f.holds_references) continue;
        const dl::Json before = f.get(*c);
        f.set(*c, before, dl::RefResolver::none());
        EXPECT_EQ(f.get(*c), before) << f.name << " does not keep its own value";

        const dl::Json other = changed(before, f.kind);
        if (other.is_null()) continue;
        std::vector<dl::Json> rest;
        for (const dl::FieldInfo& g : type->fields) rest.push_back(g.get(*c));
        f.set(*c, other, dl::RefResolver::none());
        EXPECT_EQ(f.get(*c), other) << f.name;
        for (std::size_t i = 0; i < type->fields.size(); ++i) {
            if (type->fields[i].name == f.name) continue;
            EXPECT_EQ(type->fields[i].get(*c), rest[i]) << "writing " << f.name << " changed " << type->fields[i].name;
        }
        f.set(*c, before, dl::RefResolver::none());
    }
}

INSTANTIATE_TEST_SUITE_P(Components, GameFields,
                         testing::Values("CarPhysics", "WheelEffects", "WheelPhysics", "AndroidPhone", "Reversing",
                                         "CameraPhysics", "DashboardDisplay", "GameSettings", "Language",
                                         "DefaultSettings", "PlayingEggs"),
                         [](const auto& p) { return std::string(p.param); });

}  // namespace
