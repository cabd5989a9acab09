// A field list declares a component's members with their defaults and registers the same names,
// in the same order; named enums read their names, number-named ones any whole number too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Engine.h"
#include "core/FieldList.h"

namespace listed {

// One macro list is expanded twice, once into the members of a component and once into their
// registration, so names, order and defaults cannot drift apart. The tests then go through the
// registry: they look up the type by name and write and read its fields as JSON. Two enums show
// the two ways of naming values, one strict and one that also takes numbers without a name.
enum class Shape { Round, Square };
enum class Layout : int { Front = 0, Rear = 1 };

}  // namespace listed

// Names belong to values by position: "Round" is 0 and "Square" is 1. A number beyond the names is
// refused.
DL_ENUM_NAMES(listed::Shape, "Round", "Square");
// Here the names are only another way to write a number. The field registers as an int, and
// reading it gives the number back, never the name.
DL_NUMBER_NAMES(listed::Layout, "Front", "Rear");

namespace listed {

// Registered after Listed, which refers to it.
class Later final : public dl::Behaviour {};

// Each entry is a type, a name and then the initial values, which may hold commas. They work as a
// braced list: Table with 4, 5 holds those two elements and not four fives. An entry without
// values starts at zero or empty, as Count does. The order of the entries is the order of
// registration.
#define LISTED_FIELDS(FIELD)                        \
    FIELD(float, Speed, 2.5f)                       \
    FIELD(int, Count)                               \
    FIELD(bool, On, true)                           \
    FIELD(std::string, Label, "start")              \
    FIELD(dl::Vec3, Offset, 1, 2, 3)                \
    FIELD(std::vector<int>, Table, 4, 5)            \
    FIELD(Shape, Form, Shape::Square)               \
    FIELD(Layout, Drive, Layout::Rear)              \
    FIELD(dl::Ref<dl::GameObject>, Target)          \
    FIELD(dl::Ref<Later>, Next)

class Listed final : public dl::Behaviour {
public:
    // Members declared outside the list, like Hidden, are ordinary members that the registry does
    // not know.
    DL_FIELDS(LISTED_FIELDS)
    float Hidden = 0;
};

}  // namespace listed

DL_COMPONENT_AS(listed::Listed, Listed) {
    DL_REGISTER_FIELDS(LISTED_FIELDS);
    // A computed value with no member behind it and no setter. It is registered after the list, so
    // it comes last among the fields.
    t.property<float>("Doubled", [](const listed::Listed& l) { return 2 * l.Speed; }, nullptr);
}

DL_COMPONENT_AS(listed::Later, Later) {}

namespace {

using listed::Layout;
using listed::Listed;
using listed::Shape;

const dl::TypeInfo& listed_type() {
    const dl::TypeInfo* info = dl::Registry::instance().find("Listed");
    EXPECT_NE(info, nullptr);
    return *info;
}

// The resolver finds nothing, so this suits fields that hold no references. The name must be a
// registered one, because the lookup gives null for others.
void set(Listed& l, const char* field, const dl::Json& value) {
    listed_type().field(field)->set(l, value, dl::RefResolver::none());
}

TEST(FieldList, MembersStartWithTheirListedDefaults) {
    Listed l;
    EXPECT_EQ(l.Speed, 2.5f);
    EXPECT_EQ(l.Count, 0);
    EXPECT_TRUE(l.On);
    EXPECT_EQ(l.Label, "start");
    EXPECT_EQ(l.Offset, (dl::Vec3{1, 2, 3}));
    EXPECT_EQ(l.Table, (std::vector<int>{4, 5}));
    EXPECT_EQ(l.Form, Shape::Square);
    EXPECT_EQ(l.Drive, Layout::Rear);
    EXPECT_FALSE(l.Target);
}

// A reference kind names its target as registered, also when the target registers later.
TEST(FieldList, RegistersTheListedNamesInOrderWithTheirKindsAndThenTheRest) {
    // The whole list is compared in order, so a field that is added, moved or changed in kind
    // needs the same change here.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Speed", "float"},   {"Count", "int"},        {"On", "bool"},  {"Label", "string"},
        {"Offset", "vec3"},   {"Table", "array<int>"}, {"Form", "enum"}, {"Drive", "int"},
        {"Target", "ref<GameObject>"}, {"Next", "ref<Later>"}, {"Doubled", "float"}};
    std::vector<std::pair<std::string, std::string>> registered;
    for (const dl::FieldInfo& f : listed_type().fields) registered.emplace_back(f.name, f.kind);
    EXPECT_EQ(registered, expected);
    EXPECT_EQ(listed_type().field("Hidden"), nullptr);
    EXPECT_TRUE(listed_type().field("Target")->holds_references);
}

TEST(FieldList, EveryListedFieldReadsBackWhatWasWritten) {
    Listed l;
    // 7.25 is exact in a float, so it still equals the JSON number after the round trip; a value
    // such as 0.1 would not.
    const std::vector<std::pair<const char*, dl::Json>> values = {
        {"Speed", 7.25},   {"Count", -3},           {"On", false},   {"Label", "done"},
        {"Offset", dl::Json::array({4.0, 5.0, 6.0})}, {"Table", dl::Json::array({9})},
        {"Form", 0},       {"Drive", 0}};
    for (const auto& [field, value] : values) set(l, field, value);
    // Reading starts after the last write, so a field that overwrote another one would show up.
    for (const auto& [field, value] : values) EXPECT_EQ(listed_type().field(field)->get(l), value) << field;
    EXPECT_EQ(l.Speed, 7.25f);
    EXPECT_EQ(l.Form, Shape::Round);
    EXPECT_EQ(l.Drive, Layout::Front);
}

TEST(FieldList, ANamedEnumReadsItsNamesAndRefusesOtherNumbers) {
    Listed l;
    set(l, "Form", "Round");
    EXPECT_EQ(l.Form, Shape::Round);
    EXPECT_EQ(listed_type().field("Form")->enum_names, (std::vector<std::string>{"Round", "Square"}));
    // With two names the valid numbers are 0 and 1, so 2 is the first one past the end.
    EXPECT_THROW(set(l, "Form", 2), dl::ValueError);
    EXPECT_THROW(set(l, "Form", "Oval"), dl::ValueError);
}

struct NumberCase {
    const char* name;
    dl::Json value;
    int stored;
};

class NumberNames : public testing::TestWithParam<NumberCase> {};

TEST_P(NumberNames, AreReadAsTheirNumbersBesideAnyWholeNumber) {
    const auto c = GetParam();
    Listed l;
    set(l, "Drive", c.value);
    EXPECT_EQ(static_cast<int>(l.Drive), c.stored);
    // Whatever form was written, the number is read: "Rear" comes back as 1 and 7.0 as 7.
    EXPECT_EQ(listed_type().field("Drive")->get(l), c.stored);
}

INSTANTIATE_TEST_SUITE_P(Table, NumberNames,
                         testing::Values(NumberCase{"FirstName", "Front", 0}, NumberCase{"SecondName", "Rear", 1},
                                         NumberCase{"NamedNumber", 1, 1}, NumberCase{"UnnamedNumber", 2, 2},
                                         NumberCase{"Negative", -1, -1}, NumberCase{"WholeFloat", 7.0, 7}),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(FieldList, ANumberNamedFieldRefusesUnknownNamesAndFractions) {
    Listed l;
    try {
        set(l, "Drive", "Middle");
        FAIL() << "accepted an unknown name";
    } catch (const dl::ValueError& e) {
        EXPECT_EQ(std::string(e.what()), "\"Middle\" is not one of Front, Rear");
    }
    EXPECT_THROW(set(l, "Drive", 1.5), dl::ValueError);
    // Refused writes leave the field at its default. Cutting 1.5 down to 1 would also give Rear,
    // so it is the exception above that proves the fraction was refused.
    EXPECT_EQ(l.Drive, Layout::Rear);
}

}  // namespace
