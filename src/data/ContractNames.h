#pragma once
// The one list of the names and numbers that code and scene content agree on: the tags the game
// looks objects up by, the object, scene and template names it expects, and the numbers of the
// control schemes and grip modes. Code spells them only through here; content spells them as
// written here.
//
//   dl::find_with_tag(Tags::Player)
//   if (Controls == ControlScheme::Tilt) ...
#include <string_view>

// Tags of scene objects.
namespace Tags {
inline constexpr std::string_view Player = "Player";                // the player car
inline constexpr std::string_view CenterofMass = "CenterofMass";    // the player car's centre-of-mass marker
inline constexpr std::string_view Features = "Features";            // touch controls, dashboard, settings
inline constexpr std::string_view Steering = "Steering";            // the on-screen steering wheel
inline constexpr std::string_view Interior = "Interior";            // the cockpit camera
inline constexpr std::string_view MissionManager = "MissionManager";
inline constexpr std::string_view Loading = "Loading";              // the loading screen
inline constexpr std::string_view Levels = "Levels";
inline constexpr std::string_view Paused = "Paused";
inline constexpr std::string_view Canvas = "Canvas";
inline constexpr std::string_view Fueling = "Fueling";
inline constexpr std::string_view Grass = "Grass";                  // ground that sounds and smokes as grass
inline constexpr std::string_view Gorev = "Gorev";                  // mission objects that traffic ignores
}  // namespace Tags

// Names of scene objects.
namespace ObjectNames {
inline constexpr std::string_view Admob = "Admob";                  // the persistent ad object
inline constexpr std::string_view Uper = "Uper";                    // the detector object on the player car
inline constexpr std::string_view WheelColliderFL = "WheelColliderFL";
inline constexpr std::string_view WheelColliderFR = "WheelColliderFR";
inline constexpr std::string_view SkidTrailsDetached = "Skid Trails - Detached";
}  // namespace ObjectNames

// Scenes the game loads by name; the maps are named by their buttons.
namespace SceneNames {
inline constexpr std::string_view Start = "Start";
inline constexpr std::string_view Garage = "Garage";
inline constexpr std::string_view Bos = "Bos";                      // an empty scene
}  // namespace SceneNames

// Templates the game instantiates by name.
namespace TemplateNames {
inline constexpr std::string_view LoadingLevel = "LoadingLevel";    // the loading screen
}  // namespace TemplateNames

// The touch control schemes, as AndroidPhone.Controls, the saved key "Controls" and the settings
// screen's scheme list number them. Any other number shows and reads no scheme.
namespace ControlScheme {
inline constexpr int Buttons = 0;        // pedal and arrow buttons
inline constexpr int SteeringWheel = 1;  // the on-screen steering wheel
inline constexpr int Automatic = 2;      // throttle on unless reverse is held
inline constexpr int Tilt = 3;           // steering by tilting the device
}  // namespace ControlScheme

// The six grip modes of CarPhysics.WheelsPhysics, in the order of the dashboard's mode list (whose
// labels are scene data). Any other number leaves the grip as it was.
namespace GripMode {
inline constexpr int Drift = 0;
inline constexpr int Grip = 1;
inline constexpr int Loose = 2;
inline constexpr int Ice = 3;
inline constexpr int Sport = 4;
inline constexpr int Street = 5;
}  // namespace GripMode
