#pragma once
// A material as a component field. Content writes its values, {"color": "#D9B38C", "emissive":
// [0, 0, 0, 0], "transparent": false}, and the field holds the shared material with those
// values. Fields written alike hold the same material; renderers' own shared materials are a
// separate pool, so a renderer that changes its colour never changes these.
#include <memory>
#include <vector>

#include "core/FieldTraits.h"
#include "render/Material.h"

namespace dl {

inline std::shared_ptr<Material> field_material_like(const Material& values) {
    static std::vector<std::weak_ptr<Material>> pool;
    std::erase_if(pool, [](const std::weak_ptr<Material>& w) { return w.expired(); });
    for (auto& w : pool)
        if (auto m = w.lock(); m && *m == values) return m;
    auto made = std::make_shared<Material>(values);
    pool.push_back(made);
    return made;
}

template <>
struct FieldTraits<std::shared_ptr<Material>> {
    static constexpr bool holds_references = false;
    static std::string kind() { return "material"; }
    static nlohmann::json to_json(const std::shared_ptr<Material>& m) {
        if (!m) return nullptr;
        return {{"color", FieldTraits<Color>::to_json(m->color)},
                {"emissive", FieldTraits<Color>::to_json(m->emissive)},
                {"transparent", m->transparent}};
    }
    static void from_json(const nlohmann::json& j, std::shared_ptr<Material>& out, const RefResolver& r) {
        if (j.is_null()) {
            out.reset();
            return;
        }
        if (!j.is_object()) throw ValueError("expected a material object, got " + describe_json(j));
        Material values;
        for (const auto& [key, value] : j.items()) {
            try {
                if (key == "color") FieldTraits<Color>::from_json(value, values.color, r);
                else if (key == "emissive") FieldTraits<Color>::from_json(value, values.emissive, r);
                else if (key == "transparent") FieldTraits<bool>::from_json(value, values.transparent, r);
                else throw ValueError("a material has no value \"" + key + "\" (color, emissive, transparent)");
            } catch (const ValueError& e) {
                const std::string msg = e.what();
                throw ValueError(msg.starts_with("a material") ? msg : "." + key + ": " + msg);
            }
        }
        out = field_material_like(values);
    }
};

}  // namespace dl
