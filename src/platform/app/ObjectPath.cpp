/*
 * Turns the text of a console path into an object of a scene, by tag or by place in the hierarchy,
 * and serves as the lookup for references and scene names written in values.
 */
#include "app/ObjectPath.h"

#include "core/Engine.h"

namespace dl {

GameObject* find_by_console_path(const Scene& scene, std::string_view path, std::string& why) {
    if (path.starts_with("tag:")) {
        const std::string_view tag = path.substr(4);
        // A bare "tag:" finds nothing, without asking the scene.
        GameObject* found = tag.empty() ? nullptr : scene.find_with_tag(tag);
        if (!found) why = "no active object tagged \"" + std::string(tag) + "\"";
        return found;
    }
    if (!path.starts_with("/")) {
        why = "bad path \"" + std::string(path) + "\" (paths are /Name/Child or tag:TAG)";
        return nullptr;
    }
    GameObject* found = scene.find_path(path);
    if (!found) why = "no object at " + std::string(path);
    return found;
}

GameObject* ActiveSceneResolver::resolve(std::string_view path) const {
    // A resolver answers only with a pointer, so the reason is dropped.
    std::string ignored;
    return find_by_console_path(engine_.scene(), path, ignored);
}

void ActiveSceneResolver::check_scene(std::string_view name) const {
    const ContentSource* content = engine_.content();
    // An engine without content refuses every name.
    if (!content || !content->has_scene(name)) throw ValueError("no scene \"" + std::string(name) + "\"");
}

}  // namespace dl
