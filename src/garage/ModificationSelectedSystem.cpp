/*
 * Dresses one car from seven index fields, one per category. start() loads them from the
 * preference store, and each update() applies them to renderers and active flags, so a button only
 * has to change a field. The save methods write field and key together, while the Locked ones
 * touch the field alone. Height and tilt take another route in the garage: slider to key, key to
 * field, and field to chassis in the following frame.
 */
#include "garage/ModificationSelectedSystem.h"

#include "core/Log.h"
#include "core/Random.h"
#include "core/Registry.h"
#include "core/Scene.h"
#include "data/ContractNames.h"
#include "garage/ModificationPalette.h"
#include "input/Input.h"
#include "input/KeyNames.h"
#include "prefs/PreferenceStore.h"
#include "render/MeshRenderer.h"

namespace {

namespace Cat = ModificationCategory;

// Tries a random look on every car; nothing is saved.
constexpr auto kRandomLookKey = dl::key_name("J");

// Indexed by category, so the order must match ModificationCategory. Wheels name the template
// list, because that is the list their index is checked against.
constexpr const char* kModelFields[Cat::Count] = {"BodyModels", "WheelsPrefabs", "SpoilerModels", "NeonModels",
                                                  "HoodModels", "RoofModels",    "CamModels"};

// An empty key is skipped, so components with blank key fields do not write to one shared nameless
// entry.
void WriteInt(const std::string& key, int value) {
    if (!key.empty()) dl::prefs().set_int(key, value);
}

void WriteFloat(const std::string& key, float value) {
    if (!key.empty()) dl::prefs().set_float(key, value);
}

}  // namespace

// Forwards to the const overload so that the category switch exists once. Casting const away is
// valid because this overload is called on a non-const object.
int* ModificationSelectedSystem::Index(int category) {
    return const_cast<int*>(static_cast<const ModificationSelectedSystem*>(this)->Index(category));
}

const int* ModificationSelectedSystem::Index(int category) const {
    switch (category) {
    case Cat::Paint: return &Coloring;
    case Cat::Wheels: return &Wheeling;
    case Cat::Spoiler: return &Spoilering;
    case Cat::Neon: return &Neoning;
    case Cat::Hood: return &Hooding;
    case Cat::Roof: return &Roofing;
    default: return &Caming;
    }
}

// A category out of range gets the glass key, matching the default branch of Index(): category 9
// gives Database6 here and Caming there, so key and field stay paired.
const std::string& ModificationSelectedSystem::KeyOf(int category) const {
    const std::string* keys[Cat::Count] = {&Database0, &Database1, &Database2, &Database3,
                                           &Database4, &Database5, &Database6};
    return *keys[category < 0 || category >= Cat::Count ? Cat::Glass : category];
}

// The saved values must be in the fields before the sliders and the chassis are set from them.
void ModificationSelectedSystem::start() {
    for (int category = 0; category < Cat::Count; ++category) *Index(category) = dl::prefs().get_int(KeyOf(category));
    if (Database7.size() >= 2) {
        UpDowning = dl::prefs().get_float(Database7[0]);
        LeftRighting = dl::prefs().get_float(Database7[1]);
    }
    InGarage = game_object().scene().name() == SceneNames::Garage;
    // Suspension() writes the slider values to the keys on every garage frame. Without this
    // hand-over, the first frame would replace the saved height and tilt with whatever the sliders
    // started at.
    if (InGarage && Sliders.size() >= 2) {
        if (auto* height = Sliders[0].get()) height->set_value(UpDowning);
        if (auto* tilt = Sliders[1].get()) tilt->set_value(LeftRighting);
    }
    // Outside the garage this is the only time the chassis is placed, since update() calls
    // Suspension() only when InGarage is set.
    PlaceChassis();
    // The coloured parts get materials of their own now, not in a frame step.
    for (const auto* models : {&BodyModels, &NeonModels, &CamModels, &WheelsModels})
        for (const auto& part : *models)
            if (part) OwnRenderer(*part, "models");
}

void ModificationSelectedSystem::update() {
    Paint(BodyModels, Cat::Paint, Coloring);
    Wheels();
    ShowOne(SpoilerModels, Cat::Spoiler);
    Paint(NeonModels, Cat::Neon, Neoning);
    ShowOne(HoodModels, Cat::Hood);
    ShowOne(RoofModels, Cat::Roof);
    Paint(CamModels, Cat::Glass, Caming);
    if (InGarage) Suspension();
    if (Reset) ResetKeys();
    // Drawn after this frame's look was applied, so the random look appears with the next
    // update().
    if (dl::input().key_down(kRandomLookKey))
        for (int category = 0; category < Cat::Count; ++category) *Index(category) = dl::random().range(0, 6);
}

// Sets an absolute local pose, so calling it every frame does not add up the height or tilt.
void ModificationSelectedSystem::PlaceChassis() {
    for (const auto& model : ChassisModels) {
        if (!model) continue;
        model->transform().set_local_euler_angles({LeftRighting, 0, 0});
        model->transform().set_local_position({0, UpDowning, 0});
    }
}

// Returns null for a part without a renderer, and callers skip that part. NoRenderer is shared by
// the whole component, so only the first such part is named in the log.
dl::MeshRenderer* ModificationSelectedSystem::OwnRenderer(dl::GameObject& part, const char* field) {
    auto* renderer = part.get_component<dl::MeshRenderer>();
    if (!renderer) {
        if (!NoRenderer)
            dl::log_once(describe() + ".renderer", describe() + "." + field + ": " + part.path() +
                                                       " has no MeshRenderer to colour; it is skipped");
        NoRenderer = true;
        return nullptr;
    }
    // Colouring a shared material would also tint the other objects that use it, so the part is
    // detached before anyone writes a colour.
    if (renderer->shared_material()) renderer->set_shared_material(false);
    return renderer;
}

// Any category besides Paint and Neon takes its colour from the glass column.
void ModificationSelectedSystem::Paint(const std::vector<dl::Ref<dl::GameObject>>& models, int category, int index) {
    const PaletteColumn column = category == Cat::Paint  ? PaletteColumn::Paint
                                 : category == Cat::Neon ? PaletteColumn::Neon
                                                         : PaletteColumn::Glass;
    const dl::Color* color = PaletteColor(column, index);
    if (!color) return;  // outside the palette: the colour stays as it was
    for (const auto& part : models)
        if (part)
            if (auto* renderer = OwnRenderer(*part, kModelFields[category])) renderer->set_color(*color);
}

// Callers must rule out an empty list first, because the fallback 0 is only a valid entry when
// there is one. With three spoilers and a stored index of 5 this logs once and returns 0; the
// field and the key both keep the 5.
int ModificationSelectedSystem::Within(std::size_t size, int category) {
    const int index = *Index(category);
    if (index >= 0 && static_cast<std::size_t>(index) < size) return index;
    if (!OutOfList[static_cast<std::size_t>(category)]) {
        OutOfList[static_cast<std::size_t>(category)] = true;
        dl::log_once(describe() + "." + kModelFields[category] + "#stored",
                     describe() + ": variant " + std::to_string(index) + " (key \"" + KeyOf(category) + "\") is not one of the " +
                         std::to_string(size) + " entries of " + kModelFields[category] + "; showing entry 0");
    }
    return 0;
}

// Copies the look of the chosen template onto the car's own wheels. If the template is null or has
// no renderer, the wheels keep what they show now.
void ModificationSelectedSystem::Wheels() {
    if (WheelsPrefabs.empty()) return;
    const auto& prefab = WheelsPrefabs[static_cast<std::size_t>(Within(WheelsPrefabs.size(), Cat::Wheels))];
    const dl::MeshRenderer* source = prefab ? prefab->get_component<dl::MeshRenderer>() : nullptr;
    if (!source) return;
    for (const auto& wheel : WheelsModels) {
        dl::MeshRenderer* renderer = wheel ? OwnRenderer(*wheel, "WheelsModels") : nullptr;
        if (!renderer) continue;
        // Copied only when they differ, so a frame that changes nothing allocates nothing.
        if (renderer->mesh.mesh != source->mesh.mesh) renderer->mesh = source->mesh;
        // Of the material, colour, emissive and transparency are carried over. OwnRenderer() has
        // already given the wheel its own material, so these writes do not reach a shared one.
        const dl::Material& from = source->material();
        if (renderer->material() != from) {
            renderer->set_color(from.color);
            renderer->set_emissive(from.emissive);
            renderer->set_transparent(from.transparent);
        }
    }
}

// Switches every part of the list on or off, so a former choice needs no separate hiding. A null
// entry at the chosen index leaves no part of the list visible.
void ModificationSelectedSystem::ShowOne(const std::vector<dl::Ref<dl::GameObject>>& models, int category) {
    if (models.empty()) return;
    const std::size_t shown = static_cast<std::size_t>(Within(models.size(), category));
    for (std::size_t i = 0; i < models.size(); ++i)
        if (models[i]) models[i]->set_active(i == shown);
}

// The chassis is placed first, from the values read at the end of the last call, so a slider
// movement becomes visible one frame later.
void ModificationSelectedSystem::Suspension() {
    PlaceChassis();
    if (Database7.size() < 2) return;
    for (std::size_t i = 0; i < 2; ++i) {
        const dl::Slider* slider = i < Sliders.size() ? Sliders[i].get() : nullptr;
        // A missing slider skips only its own value; the other one is still saved.
        if (!slider) {
            if (!NoSlider)
                dl::log_once(describe() + ".Sliders", describe() + ".Sliders[" + std::to_string(i) +
                                                          "]: no slider; that value is not saved from the garage");
            NoSlider = true;
            continue;
        }
        WriteFloat(Database7[i], slider->value);
    }
    // Read back from the store rather than from the sliders, so a value without a slider still
    // follows its saved key.
    UpDowning = dl::prefs().get_float(Database7[0]);
    LeftRighting = dl::prefs().get_float(Database7[1]);
}

// Clears what is saved, not what is shown: the seven index fields keep the current look until
// start() reads the keys again.
void ModificationSelectedSystem::ResetKeys() {
    for (int category = 0; category < Cat::Count; ++category) WriteInt(KeyOf(category), 0);
    for (const std::string& key : Database7) WriteFloat(key, 0.0f);
}

// The number is stored without a range check; Within() and PaletteColor() deal with an unusable
// one when the look is applied.
void ModificationSelectedSystem::Save(int category, int Count) {
    *Index(category) = Count;
    WriteInt(KeyOf(category), Count);
}

void ModificationSelectedSystem::SaveDatabaseColoring(int Count) { Save(Cat::Paint, Count); }
// A preview leaves the key alone, so the saved choice returns when start() next runs. Until then
// the preview stays, unless another button or the random look replaces it.
void ModificationSelectedSystem::LockedColoring(int Count) { Coloring = Count; }
void ModificationSelectedSystem::SaveDatabaseWheelsing(int Count) { Save(Cat::Wheels, Count); }
void ModificationSelectedSystem::LockedWheeling(int Count) { Wheeling = Count; }
void ModificationSelectedSystem::SaveDatabaseSpoilering(int Count) { Save(Cat::Spoiler, Count); }
void ModificationSelectedSystem::LockedSpoilering(int Count) { Spoilering = Count; }
void ModificationSelectedSystem::SaveDatabaseNeoning(int Count) { Save(Cat::Neon, Count); }
void ModificationSelectedSystem::LockedNeoning(int Count) { Neoning = Count; }
void ModificationSelectedSystem::SaveDatabaseHooding(int Count) { Save(Cat::Hood, Count); }
void ModificationSelectedSystem::LockedHooding(int Count) { Hooding = Count; }
void ModificationSelectedSystem::SaveDatabaseRoofing(int Count) { Save(Cat::Roof, Count); }
void ModificationSelectedSystem::LockedRoofing(int Count) { Roofing = Count; }
void ModificationSelectedSystem::SaveDatabaseCaming(int Count) { Save(Cat::Glass, Count); }
void ModificationSelectedSystem::LockedCaming(int Count) { Caming = Count; }

DL_COMPONENT(ModificationSelectedSystem) {
    using M = ModificationSelectedSystem;
    DL_REGISTER_FIELDS(MODIFICATION_SELECTED_SYSTEM_FIELDS);
    // The shown variants, for the console and the checks; the buttons change them.
    constexpr const char* kShown[Cat::Count] = {"Coloring", "Wheeling", "Spoilering", "Neoning",
                                                "Hooding",  "Roofing",  "Caming"};
    // The position in kShown is the category passed to Shown(), so the names must keep category
    // order. The lambda captures the number by value, which gives each property its own category
    // after the loop ends.
    for (int category = 0; category < Cat::Count; ++category)
        t.property<int>(kShown[category], [category](const M& m) { return m.Shown(category); }, nullptr);
    t.op("SaveDatabaseColoring", &M::SaveDatabaseColoring);
    t.op("LockedColoring", &M::LockedColoring);
    t.op("SaveDatabaseWheelsing", &M::SaveDatabaseWheelsing);
    t.op("LockedWheeling", &M::LockedWheeling);
    t.op("SaveDatabaseSpoilering", &M::SaveDatabaseSpoilering);
    t.op("LockedSpoilering", &M::LockedSpoilering);
    t.op("SaveDatabaseNeoning", &M::SaveDatabaseNeoning);
    t.op("LockedNeoning", &M::LockedNeoning);
    t.op("SaveDatabaseHooding", &M::SaveDatabaseHooding);
    t.op("LockedHooding", &M::LockedHooding);
    t.op("SaveDatabaseRoofing", &M::SaveDatabaseRoofing);
    t.op("LockedRoofing", &M::LockedRoofing);
    t.op("SaveDatabaseCaming", &M::SaveDatabaseCaming);
    t.op("LockedCaming", &M::LockedCaming);
}
