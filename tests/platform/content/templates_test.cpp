// Template instances in scene files (overrides, extra children, template-relative paths,
// templates of templates), instantiate into a live scene, and cloning object trees.
#include <gtest/gtest.h>

#include "content/ContentLibrary.h"
#include "content_test_components.h"
#include "content_test_support.h"

namespace {

using namespace content_test;

// Templates become objects in three ways here: as instances inside a loaded scene, through a
// direct instantiate into the live scene, and by cloning a tree that already exists. In each case
// the tests follow the references by address, because the point is that an instance is wired to
// its own parts and not to those of a twin. The fixture joins a library and an engine, and the
// cloning tests inherit it. Loaded scenes need run_load first, while instantiate works on the
// scene the engine starts with.
class Templates : public testing::Test {
protected:
    Templates() { engine.set_content(&library); }
    dl::GameObject& object(const std::string& path) {
        dl::GameObject* go = engine.scene().find_path(path);
        if (!go) throw std::runtime_error("missing " + path);
        return *go;
    }
    // The component is dereferenced unchecked, so the path must name an object that has a Probe; a
    // missing object throws in object().
    Probe& probe(const std::string& path) { return *object(path).get_component<Probe>(); }
    // Stands before the engine so that it outlives it, since the engine is given its address.
    dl::ContentLibrary library{fixture_content()};
    dl::Engine engine;
};

TEST_F(Templates, InstanceTakesRootKeysOverridesAndExtraChildren) {
    auto load = run_load(engine, "Templates");
    ASSERT_TRUE(load->done) << load->error;
    dl::GameObject& car = object("/Garage/Car1");
    EXPECT_EQ(car.tag(), "Player");
    EXPECT_EQ(car.transform().local_position(), dl::Vec3(5, 0, 0));
    ASSERT_EQ(car.get_components<Probe>().size(), 1u) << "a root component override changes the template's component";
    // The label is the template's own, the same that a plain cars/Car carries, so overriding the
    // component leaves its other fields alone.
    EXPECT_EQ(probe("/Garage/Car1").label, "car");
    EXPECT_FLOAT_EQ(probe("/Garage/Car1").speed, 9);

    EXPECT_FALSE(object("/Garage/Car1/Lights").active_self());
    dl::GameObject& body = object("/Garage/Car1/Body");
    EXPECT_EQ(body.tag(), "Shell");
    EXPECT_EQ(body.get_component<Marker>()->value, 42);
    ASSERT_NE(body.get_component<Probe>(), nullptr) << "an override of a missing component adds it";
    EXPECT_EQ(body.get_component<Probe>()->label, "added");
    // A component that exists just through an override still has its references resolved, and
    // within this instance.
    EXPECT_EQ(body.get_component<Probe>()->target.get(), &object("/Garage/Car1/Lights"));
    EXPECT_EQ(object("/Garage/Car1/Body/Wheel").transform().local_position(), dl::Vec3(0, -1, 0));

    // The template's Lights and Body come first and the instance's own child is appended, so Extra
    // has index 2.
    ASSERT_EQ(car.transform().child_count(), 3);
    EXPECT_EQ(car.transform().child(2)->game_object().name(), "Extra");
    EXPECT_EQ(probe("/Garage/Car1/Extra").target.get(), &body);
}

TEST_F(Templates, RelativePathsStartAtTheInstanceRoot) {
    auto load = run_load(engine, "Templates");
    ASSERT_TRUE(load->done) << load->error;
    // One instance sits below a parent and the other is a scene root, so the paths cannot depend
    // on the depth at which an instance stands.
    for (const std::string root : {"/Garage/Car1", "/RaceCar"}) {
        SCOPED_TRACE(root);
        Probe& p = probe(root);
        EXPECT_EQ(p.target.get(), &object(root + "/Body/Wheel"));
        // A reference can also lead to the instance root itself, not just to something below it.
        EXPECT_EQ(p.pivot.get(), &object(root).transform());
        ASSERT_EQ(p.points.size(), 2u);
        EXPECT_EQ(p.points[0].get(), &object(root + "/Body").transform());
        // "Body" from the wheel means the instance's Body, not a child of the wheel.
        EXPECT_EQ(probe(root + "/Body/Wheel").target.get(), &object(root + "/Body"));
    }
    // From outside the instance an absolute path reaches its inner parts.
    EXPECT_EQ(probe("/Spectator").target.get(), &object("/Garage/Car1/Body/Wheel"));
}

TEST_F(Templates, TemplatesBuildOnTemplatesAndBareNamesFindNestedFiles) {
    auto load = run_load(engine, "Templates");
    ASSERT_TRUE(load->done) << load->error;
    EXPECT_EQ(object("/RaceCar").tag(), "Player");
    EXPECT_EQ(object("/RaceCar/Body").get_component<Marker>()->value, 9);
    EXPECT_EQ(object("/LoadingLevel").get_component<Marker>()->value, 5) << "a template root without a name takes the file's";
    // A bare name is looked up in subfolders and gives the full name; a name that is already full
    // comes back unchanged.
    EXPECT_EQ(library.template_name("RaceCar"), "cars/RaceCar");
    EXPECT_EQ(library.template_name("cars/Car"), "cars/Car");
    // A path that climbs out of the template folder throws, where has_scene answers false for such
    // a name.
    EXPECT_THROW(library.template_name("../scenes/Basic"), dl::ValueError);
    // The addresses are compared, so both spellings must lead to one kept template and not to two
    // equal ones.
    EXPECT_EQ(&library.load_template("Car"), &library.load_template("cars/Car")) << "parsed once";
}

TEST_F(Templates, InstantiateBuildsSynchronouslyAndWakesAfterWiring) {
    dl::GameObject* parent = &engine.scene().create_object("Traffic");
    dl::GameObject* car = engine.instantiate("cars/Car", {1, 0, 2}, dl::Quat::identity(), &parent->transform());
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->path(), "/Traffic/Car");
    EXPECT_EQ(car->transform().position(), dl::Vec3(1, 0, 2));
    Probe& p = *car->get_component<Probe>();
    // No frame has run since instantiate, so awake must already have happened when it returns.
    EXPECT_EQ(p.awakes, 1);
    EXPECT_TRUE(p.awake_saw_target);
    EXPECT_EQ(p.awake_points, 2u);
    EXPECT_EQ(p.target.get(), &object("/Traffic/Car/Body/Wheel"));

    dl::GameObject* second = engine.instantiate("Car", {}, dl::Quat::identity(), &parent->transform());
    ASSERT_NE(second, nullptr);
    // Both cars have the path /Traffic/Car, so a lookup by path could not tell them apart. The
    // expected wheel is therefore found from the second car's own transform.
    EXPECT_EQ(second->get_component<Probe>()->target.get(), &second->transform().find("Body/Wheel")->game_object())
        << "a second instance with the same path wires to its own parts";
}

class Cloning : public Templates {};

TEST_F(Cloning, CopiesFieldsAndRepointsReferencesInsideTheTree) {
    dl::GameObject& outside = engine.scene().create_object("Outside");
    auto& outside_probe = outside.add_component<Probe>();
    dl::GameObject* original = engine.instantiate("cars/Car", {3, 0, 0}, dl::Quat::identity());
    ASSERT_NE(original, nullptr);
    Probe& op = *original->get_component<Probe>();
    // This reference leaves the tree, while target, pivot and points stay inside it; cloning has
    // to treat the two cases differently.
    op.partner = &outside_probe;
    // These changes are made after instantiate, so the copy can show them only if it is taken from
    // the live objects and not from the template.
    op.speed = 4;
    op.weights = {1, 2};
    original->transform().find("Lights")->game_object().set_active(false);
    original->transform().find("Body")->game_object().get_component<Marker>()->set_enabled(false);

    dl::GameObject* copy = engine.instantiate(*original, {0, 0, 7}, dl::Quat::identity());
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, original);
    EXPECT_EQ(copy->path(), original->path()) << "same name, same place";
    // The position passed in replaces the original's (3, 0, 0) and is not added to it.
    EXPECT_EQ(copy->transform().position(), dl::Vec3(0, 0, 7));
    Probe& cp = *copy->get_component<Probe>();
    EXPECT_EQ(cp.label, "car");
    EXPECT_FLOAT_EQ(cp.speed, 4);
    EXPECT_EQ(cp.weights, (std::vector<float>{1, 2}));
    EXPECT_EQ(cp.target.get(), &copy->transform().find("Body/Wheel")->game_object());
    EXPECT_EQ(cp.pivot.get(), &copy->transform());
    ASSERT_EQ(cp.points.size(), 2u);
    EXPECT_EQ(cp.points[1].get(), copy->transform().find("Body/Wheel"));
    EXPECT_EQ(cp.partner.get(), &outside_probe) << "references outside the tree keep their target";
    // The original had already woken once. A copy that took over this counter would show 2 after
    // its own awake, so 1 means that it started afresh.
    EXPECT_EQ(cp.awakes, 1);
    EXPECT_TRUE(cp.awake_saw_target);
    EXPECT_FALSE(copy->transform().find("Lights")->game_object().active_self());
    EXPECT_FALSE(copy->transform().find("Body")->game_object().get_component<Marker>()->enabled());
    EXPECT_EQ(op.target.get(), &original->transform().find("Body/Wheel")->game_object()) << "the original is untouched";
}

TEST_F(Cloning, RefusesUnregisteredComponentsBeforeMakingAnything) {
    dl::GameObject& original = engine.scene().create_object("Thing");
    // The component sits on a child, so the check has to search the whole tree and not just the
    // object being cloned.
    engine.scene().create_object("Part", &original.transform()).add_component<Unregistered>();
    // Counted after both objects exist, so an equal count at the end means that the refused clone
    // left nothing behind, not even a partial tree.
    const std::size_t before = engine.scene().object_count();
    try {
        library.clone(engine.scene(), original, nullptr);
        FAIL() << "cloned an unregistered component";
    } catch (const std::runtime_error& e) {
        // The message names the object and the C++ type, since an unregistered component has no
        // registered name to give.
        EXPECT_EQ(std::string(e.what()),
                  "clone /Thing: components that are not registered cannot be copied: /Thing/Part content_test::Unregistered");
    }
    EXPECT_EQ(engine.scene().object_count(), before);
}

}  // namespace
