#pragma once
// Scenes and templates from a content folder:
//   ROOT/scenes/NAME.json         a scene: {"name": ..., "objects": [OBJECT, ...]}
//   ROOT/templates/**/NAME.json   a template: one OBJECT, named by its path below templates/
//                                 without ".json" ("cars/Car0"), or by its bare file name when
//                                 that is unique ("LoadingLevel").
// OBJECT: name, tag, active, position, rotation (Euler degrees), scale (all local),
// components [{"type": T, FIELD: VALUE, "enabled": bool}], children [OBJECT]; or an instance:
// "template": NAME with the root keys above overriding the template's, "components" (matched to
// the root's first component of each type, added when missing), "overrides" {"Child/Path": {active,
// tag, position, rotation, scale, components}} and extra "children".
// Reference fields hold paths: "/A/B" from the scene root; "B/C" below the root of the template
// instance the field's object belongs to (from the scene root outside templates); "." that root.
// Paths in an instance's overrides and extra children start at the instance root.
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Engine.h"

namespace dl {

class ContentLibrary final : public ContentSource {
public:
    struct Template {
        std::string name;  // full name, "cars/Car0"
        std::string file;  // as shown in messages
        std::shared_ptr<const nlohmann::json> doc;
    };

    explicit ContentLibrary(std::filesystem::path root);

    const std::filesystem::path& root() const { return root_; }

    bool has_scene(std::string_view name) const override;
    // Starts reading the scene file in the background; objects are made by the builder's steps.
    std::unique_ptr<SceneBuilder> begin_scene(std::string_view name) override;
    // Builds the template into the scene now; on a content error nothing of it stays active.
    GameObject& instantiate(Scene& scene, std::string_view template_name, Transform* parent) override;
    // Copies the tree through the registry; throws when a component is not registered.
    GameObject& clone(Scene& scene, const GameObject& original, Transform* parent) override;

    std::vector<std::string> scene_names() const;
    std::vector<std::string> template_names() const;
    bool has_template(std::string_view name) const;
    // The full name for a full or bare template name; throws ValueError when unknown or ambiguous.
    std::string template_name(std::string_view name) const;
    // The parsed template, read once and kept. Throws ValueError for an unknown name and
    // std::runtime_error naming the file when it cannot be read or parsed.
    const Template& load_template(std::string_view name);

    // Throws ValueError for an unknown template, and for one that does not build (built once
    // into a scratch scene, the answer kept). Templates that fields name are checked this way when
    // the content naming them is read, so a broken one stops that load, not the game later.
    void check_template(std::string_view name, Engine& engine);

    // A file as messages show it: relative to the content folder's parent ("content/scenes/X.json").
    std::string shown_path(const std::filesystem::path& file) const;

private:
    std::filesystem::path scene_file(std::string_view name) const;
    void index_templates() const;

    std::filesystem::path root_;
    mutable std::map<std::string, std::filesystem::path, std::less<>> templates_;
    mutable std::map<std::string, std::vector<std::string>, std::less<>> by_bare_name_;
    std::map<std::string, std::unique_ptr<Template>, std::less<>> loaded_;
    // Results of check_template: empty for a good template, else why it fails; "checking" while
    // its check runs (a template naming itself passes).
    struct Check {
        bool done = false;
        std::string error;
    };
    std::map<std::string, Check, std::less<>> checks_;
    int checks_running_ = 0;
};

}  // namespace dl
