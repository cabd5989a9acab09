// The shipped weather template as a map uses it: one instance whose WeatherSystem.Weather the
// scene overrides.
#include <gtest/gtest.h>

#include <string>

#include "core/Engine.h"
#include "core/GameObject.h"
#include "render/FramePlanner.h"
#include "render/Precipitation.h"
#include "world/WeatherSystem.h"

#include "content_world.h"
#include "kit/Cases.h"

namespace {

using content_world::ContentCopy;
using content_world::Game;

// One row of the weather table. When `effect` is nullptr both effects must be off, and `height` is
// not read.
struct MapWeather : dl::test::Named {
    const char* weather;
    const char* sound;   // the one weather sound on, beside "Air"
    const char* effect;  // the effect on, or nullptr
    // Distance of the effect above the car's origin, not above the ground.
    float height;
    bool wet, snowy;
};

class WeatherTemplate : public testing::TestWithParam<MapWeather> {};

TEST_P(WeatherTemplate, AMapPicksItsWeatherByOverridingTheField) {
    const MapWeather c = GetParam();
    ContentCopy content;
    // The weather name is spliced between two raw strings, and the whole is parsed before it is
    // written. Broken JSON thus throws here instead of showing up later as a scene that fails to
    // load.
    content.write("scenes/WeatherCheck.json", nlohmann::json::parse(R"({"objects": [
        {"name": "Camera", "position": [0, 3, -10], "components": [{"type": "Camera"}]},
        {"name": "Sky", "components": [{"type": "Environment"}]},
        {"name": "Car", "tag": "Player", "position": [30, 1, 40]},
        {"template": "world/Weather", "components": [{"type": "WeatherSystem", "Weather": ")" +
                                                      std::string(c.weather) + R"("}]}]})"));
    Game game(content.root());
    // The last log line becomes the failure message, and the empty check keeps back() from being
    // called on an empty log.
    ASSERT_TRUE(game.load("WeatherCheck")->done) << (game.log.empty() ? "" : game.log.back());
    game.frames(3);
    dl::Scene& s = game.engine.scene();
    // Comparing each sound's state with the expected name proves both that the right one is on and
    // that the other two are off.
    for (const char* sound : {"Birdsong", "RainSound", "SnowWind"})
        EXPECT_EQ(s.find_path(std::string("/Weather/") + sound)->active_self(), std::string(sound) == c.sound) << sound;
    EXPECT_TRUE(s.find_path("/Weather/Air")->active_self());
    for (const char* effect : {"Snow", "Rain"}) {
        dl::GameObject& fx = *s.find_path(std::string("/Weather/") + effect);
        // The null test must come first, since comparing a std::string with a null pointer is
        // undefined.
        const bool on = c.effect && std::string(effect) == c.effect;
        EXPECT_EQ(fx.active_self(), on) << effect;
        if (!on) continue;
        // The car stands at y 1, so rain is expected at 1 + 8 = 9 and snow at 1 + 7.43 = 8.43,
        // straight above x 30, z 40.
        EXPECT_NEAR(distance(fx.transform().position(), dl::Vec3{30, 1 + c.height, 40}), 0, 1e-4f);
        EXPECT_GE(fx.get_component<dl::Precipitation>()->drops().size(), 4000u);
    }
    dl::FramePlanner planner;
    dl::FramePlan plan;
    planner.prepare(s, 640, 360, plan);
    // Wetness and snow cover are compared only with zero, so their strength can be tuned without
    // touching this table.
    EXPECT_EQ(plan.environment.wetness > 0, c.wet);
    EXPECT_EQ(plan.environment.snow_cover > 0, c.snowy);
    EXPECT_EQ(plan.stats.precipitation_draws, c.effect ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Table, WeatherTemplate,
                         testing::Values(MapWeather{{"Sunny"}, "Sunny", "Birdsong", nullptr, 0, false, false},
                                         MapWeather{{"Rainy"}, "Rainy", "RainSound", "Rain", 8, true, false},
                                         MapWeather{{"Snowy"}, "Snowy", "SnowWind", "Snow", 7.43f, false, true}),
                         dl::test::case_name);

// Reads the real content directly instead of a ContentCopy, as it adds no scene of its own. It
// pins the weather the City scene ends up with, so changing that scene's weather means changing
// this test.
TEST(WeatherTemplate, CityIsSunny) {
    Game game(content_world::real_content());
    ASSERT_TRUE(game.load("City")->done);
    game.frames(2);
    dl::GameObject* weather = game.engine.scene().find_path("/Weather");
    ASSERT_NE(weather, nullptr);
    EXPECT_EQ(weather->get_component<WeatherSystem>()->Weather, "Sunny");
    EXPECT_TRUE(game.engine.scene().find_path("/Weather/Birdsong")->active_self());
    EXPECT_FALSE(game.engine.scene().find_path("/Weather/Rain")->active_self());
}

// In the rain the car's body box shelters the drops and the splashes land on the ground found
// under the car, not on the car itself.
TEST(WeatherTemplate, TheRainKnowsTheCarsBodyAndTheGroundUnderIt) {
    ContentCopy content;
    // The ground box is 1 high and centred at y -0.5, which puts its top at y 0. The car's root is
    // at 0.6 and its body box is centred 0.3 higher and is 1.2 high, so the body fills heights 0.3
    // to 1.5. A splash on the roof would be near 1.5, well outside the tolerance used below.
    content.write("scenes/WeatherCheck.json", std::string(R"({"objects": [
        {"name": "Camera", "position": [0, 3, -10], "components": [{"type": "Camera"}]},
        {"name": "Ground", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [200, 1, 200]}]},
        {"name": "Car", "tag": "Player", "position": [30, 0.6, 40], "rotation": [0, 30, 0],
         "components": [{"type": "RigidBody", "is_kinematic": true}],
         "children": [{"name": "Body", "components": [{"type": "BoxCollider", "center": [0, 0.3, 0], "size": [1.8, 1.2, 4.4]}]}]},
        {"template": "world/Weather", "components": [{"type": "WeatherSystem", "Weather": "Rainy"}]}]})"));
    Game game(content.root());
    ASSERT_TRUE(game.load("WeatherCheck")->done) << (game.log.empty() ? "" : game.log.back());
    game.frames(3);
    dl::Scene& s = game.engine.scene();
    const auto& rain = *s.find_path("/Weather/Rain")->get_component<dl::Precipitation>();
    const dl::Transform& car = s.find_path("/Car")->transform();
    // In the car's own axes this point is inside the box, whose half width is 0.9 and half length
    // 2.2. Turned by 30 degrees it lies about 1.47 to the side in world axes, so a check that
    // ignored the car's rotation would call it open to the rain.
    EXPECT_TRUE(rain.sheltered(car.position() + car.rotation() * dl::Vec3{0.6f, 0.7f, 1.9f})) << "in the cabin";
    // The height is within the box's range, so only the length decides: 3.5 is 1.3 beyond the
    // front face at 2.2.
    EXPECT_FALSE(rain.sheltered(car.position() + car.rotation() * dl::Vec3{0, 0.3f, 3.5f})) << "ahead of the bonnet";
    // Without a minimum count, the loop below would pass on an empty list.
    ASSERT_GT(rain.splashes().size(), 100u);
    for (const dl::DropInstance& d : rain.splashes()) EXPECT_NEAR(d.position.y, 0, 0.05f) << "on the ground, not on the car";
}

}  // namespace
