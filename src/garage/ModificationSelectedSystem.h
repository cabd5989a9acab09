#pragma once
// One car's chosen look: paint, wheels, spoiler, neon, hood, roof, glass tint, and the body's
// height and tilt. Every car carries its own, with its own keys, so the car on the garage's
// turntable and the car spawned on a map look the same. In the garage the variant buttons preview
// a look (shown, not saved) or save it, and two sliders set the height and tilt.
//
// The look is applied again every frame from the index fields, which hold what is shown; the keys
// hold what is saved. A stored index that lies beyond a list of parts shows the first part (one
// log line) instead of reading past the list; a colour index outside the palette leaves the colour
// as it was.
#include <array>
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "core/GameObject.h"
#include "garage/ModificationCategories.h"
#include "ui/Slider.h"

namespace dl {
class MeshRenderer;
}

#define MODIFICATION_SELECTED_SYSTEM_FIELDS(FIELD)                                        \
    /* Painted body parts: their own material's colour is the paint. */                   \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, BodyModels)                               \
    FIELD(std::string, Database0)                                                          \
    /* The visible wheels take mesh and material from the wheel template of the index. */ \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, WheelsModels)                             \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, WheelsPrefabs)                            \
    FIELD(std::string, Database1)                                                          \
    /* One spoiler per index; only the chosen one shows. */                               \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, SpoilerModels)                            \
    FIELD(std::string, Database2)                                                          \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, NeonModels)                               \
    FIELD(std::string, Database3)                                                          \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, HoodModels)                               \
    FIELD(std::string, Database4)                                                          \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, RoofModels)                               \
    FIELD(std::string, Database5)                                                          \
    /* Glass objects: their own material's colour is the tint. */                         \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, CamModels)                                \
    FIELD(std::string, Database6)                                                          \
    /* Raised or lowered and tilted by the height and tilt; they stand at the origin. */  \
    FIELD(std::vector<dl::Ref<dl::GameObject>>, ChassisModels)                            \
    /* The height key, then the tilt key. */                                              \
    FIELD(std::vector<std::string>, Database7, std::vector<std::string>(2))               \
    /* The height slider, then the tilt slider; read only in the garage. */               \
    FIELD(std::vector<dl::Ref<dl::Slider>>, Sliders)                                      \
    FIELD(float, UpDowning, 0)                                                             \
    FIELD(float, LeftRighting, 0)                                                          \
    FIELD(bool, Reset, false)

class ModificationSelectedSystem final : public dl::Behaviour {
public:
    DL_FIELDS(MODIFICATION_SELECTED_SYSTEM_FIELDS)

    // Variant buttons: save and select, or preview only.
    void SaveDatabaseColoring(int Count);
    void LockedColoring(int Count);
    void SaveDatabaseWheelsing(int Count);
    void LockedWheeling(int Count);
    void SaveDatabaseSpoilering(int Count);
    void LockedSpoilering(int Count);
    void SaveDatabaseNeoning(int Count);
    void LockedNeoning(int Count);
    void SaveDatabaseHooding(int Count);
    void LockedHooding(int Count);
    void SaveDatabaseRoofing(int Count);
    void LockedRoofing(int Count);
    void SaveDatabaseCaming(int Count);
    void LockedCaming(int Count);

    void start() override;
    void update() override;

    // The shown variant of a category (ModificationCategory::Paint .. Glass).
    int Shown(int category) const { return *Index(category); }
    // The key a category's choice is saved under (Database0 .. Database6).
    const std::string& KeyOf(int category) const;

private:
    int* Index(int category);
    const int* Index(int category) const;
    void Save(int category, int Count);
    void PlaceChassis();
    void Paint(const std::vector<dl::Ref<dl::GameObject>>& models, int category, int index);
    void Wheels();
    void ShowOne(const std::vector<dl::Ref<dl::GameObject>>& models, int category);
    void Suspension();
    void ResetKeys();
    // The renderer of a coloured or re-meshed part, with a material of its own (made once).
    dl::MeshRenderer* OwnRenderer(dl::GameObject& part, const char* field);
    // The entry of `list` the index picks, or entry 0 (said once per category) when the index is
    // outside the list.
    int Within(std::size_t size, int category);

    int Coloring = 0;
    int Wheeling = 0;
    int Spoilering = 0;
    int Neoning = 0;
    int Hooding = 0;
    int Roofing = 0;
    int Caming = 0;
    bool InGarage = false;
    // Which problems were said already, so a frame step that repeats them builds no text.
    std::array<bool, ModificationCategory::Count> OutOfList{};
    bool NoRenderer = false;
    bool NoSlider = false;
};
