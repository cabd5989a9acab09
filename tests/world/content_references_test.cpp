// A broken reference in a copy of the real content stops the load of City with one line naming
// the file, the object path and the field: one case per kind of reference, each a small edit.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>

#include "content_world.h"

namespace {

using content_world::ContentCopy;
using content_world::Game;
using Json = nlohmann::json;

// The component of `type` on the object at `path` ("/A/B" in a scene or below a template's root,
// "" for a template's root).
Json& component(Json& doc, const std::string& path, const std::string& type) {
    Json* object = &doc;
    // A scene lists its objects; a template's root is the document itself.
    Json* list = doc.contains("objects") ? &doc["objects"] : doc.contains("children") ? &doc["children"] : nullptr;
    std::string rest = path;
    while (!rest.empty()) {
        rest.erase(0, 1);
        const auto slash = rest.find('/');
        const std::string name = rest.substr(0, slash);
        rest = slash == std::string::npos ? "" : rest.substr(slash);
        object = nullptr;
        for (Json& o : *list)
            if (o.value("name", "") == name) object = &o;
        if (!object) throw std::runtime_error("no object " + name + " in the copy");
        list = object->contains("children") ? &(*object)["children"] : nullptr;
    }
    for (Json& c : (*object)["components"])
        if (c["type"] == type) return c;
    throw std::runtime_error("no " + type + " at " + path + " in the copy");
}

struct BrokenCase {
    const char* name;
    std::string file;  // below content/
    std::string path;  // the object whose component is edited
    std::string type;
    std::function<void(Json&)> edit;
    std::string message;
    friend std::ostream& operator<<(std::ostream& os, const BrokenCase& c) { return os << c.name; }
};

class BrokenReference : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenReference, StopsTheLoadWithOneLineNamingFilePathAndField) {
    const BrokenCase& c = GetParam();
    ContentCopy copy;
    Json doc = copy.read(c.file);
    c.edit(component(doc, c.path, c.type));
    copy.write(c.file, doc);

    Game game(copy.root());
    auto load = game.load("City");
    ASSERT_TRUE(load->failed);
    EXPECT_EQ(load->error, c.message);
    ASSERT_EQ(game.log.size(), 1u) << testing::PrintToString(game.log);
    EXPECT_EQ(game.log[0], load->error);
}

// City brings its driving interface and spawner in from the shared map templates, so the edits
// are made there and the messages name the template file with the object's path in City.
const std::string kTouch = "content/templates/map/TouchControls.json: ";
const std::string kHud = "content/templates/map/HudCanvas.json: ";
const std::string kSpawn = "content/templates/map/PlayerSpawn.json: /PlayerSpawn: PlayingEggs.";

INSTANTIATE_TEST_SUITE_P(Table, BrokenReference, testing::Values(
    BrokenCase{"BindingOperation", "templates/map/TouchControls.json", "/ButtonUI/Gas", "Button",
               [](Json& c) { c["on_press"][0]["operation"] = "AndroidPhone.GasTru"; },
               kTouch + R"(/Features/ButtonUI/Gas: Button.on_press[0]: AndroidPhone has no operation "GasTru")"},
    BrokenCase{"BindingArgument", "templates/map/HudCanvas.json", "/TopRight/IndicatorLeft", "Button",
               [](Json& c) { c["on_click"][0]["argument"] = "left"; },
               kHud + "/Features/Dashboard/TopRight/IndicatorLeft: Button.on_click[0]: argument: expected a whole number, got a string"},
    BrokenCase{"BindingTargetWithoutComponent", "templates/map/TouchControls.json", "/ButtonUI/Gas", "Button",
               [](Json& c) { c["on_press"][0]["target"] = "/PlayerSpawn"; },
               kTouch + "/Features/ButtonUI/Gas: Button.on_press[0]: the target /PlayerSpawn has no AndroidPhone"},
    BrokenCase{"RoutineAsOperation", "templates/map/HudCanvas.json", "/TopRight/Camera", "Button",
               [](Json& c) { c["on_click"][0]["operation"] = "PlayingEggs.Poz"; },
               kHud + R"(/Features/Dashboard/TopRight/Camera: Button.on_click[0]: PlayingEggs has no operation "Poz" (it is a routine, which buttons cannot start))"},
    BrokenCase{"TemplateName", "templates/map/PlayerSpawn.json", "", "PlayingEggs",
               [](Json& c) { c["Player"][1] = "cars/Car99"; },
               kSpawn + R"(Player[1]: no template "cars/Car99")"},
    BrokenCase{"BrokenCarTemplate", "templates/cars/Car1.json", "", "CarPhysics",
               [](Json& c) { c["SteerAngle"] = "thirty"; },
               kSpawn + R"(Player[1]: template "cars/Car1" does not load: content/templates/cars/Car1.json: /Car1: CarPhysics.SteerAngle: expected a number, got a string)"},
    BrokenCase{"TemplateNamedByATemplate", "templates/cars/Car0.json", "", "CarPhysics",
               [](Json& c) { c["Sparkleting"] = "effects/Spark"; },
               kSpawn + R"(Player[0]: template "cars/Car0" does not load: content/templates/cars/Car0.json: /Car0: CarPhysics.Sparkleting: no template "effects/Spark")"},
    BrokenCase{"EnumName", "templates/cars/Car2.json", "", "CarPhysics",
               [](Json& c) { c["_wheelTypeChoise"] = "AWD"; },
               kSpawn + R"(Player[2]: template "cars/Car2" does not load: content/templates/cars/Car2.json: /Car2: CarPhysics._wheelTypeChoise: "AWD" is not one of FWD, RWD)"},
    BrokenCase{"FieldType", "templates/map/PlayerSpawn.json", "", "PlayingEggs",
               [](Json& c) { c["Reseting"] = 5; },
               kSpawn + "Reseting: expected a path, got a number"}),
    [](const testing::TestParamInfo<BrokenCase>& p) { return std::string(p.param.name); });

TEST(BrokenReference, TheUneditedCopyLoads) {
    // The cases above fail for their edit, not for the copy.
    ContentCopy copy;
    Game game(copy.root());
    auto load = game.load("City");
    EXPECT_TRUE(load->done) << load->error;
}

}  // namespace
