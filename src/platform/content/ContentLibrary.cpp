/*
 * Turns names into scene builders, parsed templates and live objects. The constructor indexes the
 * template files, template_name resolves a full or bare name against that index, and load_template
 * parses a file on first use and keeps it. Both instantiate and check_template then build through
 * build_instance, one into the caller's scene and the other into a scratch scene. Parsed templates
 * and check results are keyed by full name, so a name has to be resolved before either is looked
 * up.
 */
#include "content/ContentLibrary.h"

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <system_error>

#include "content/ContentFile.h"
#include "content/ObjectBuilder.h"
#include "content/ObjectCloner.h"
#include "content/SceneFileBuilder.h"

namespace dl {

namespace fs = std::filesystem;

namespace {

// Names come from content and the command line: they pick a file inside the content folder and
// nothing else.
bool safe_part(std::string_view part) {
    if (part.empty() || part == "." || part == "..") return false;
    for (char c : part)
        if (c == '\\' || c == '\0' || c == ':') return false;
    return true;
}

// Scenes lie directly in their folder, so a slash is refused here, as is a leading dot.
bool safe_scene_name(std::string_view name) { return safe_part(name) && name.find('/') == std::string_view::npos && !name.starts_with('.'); }

bool safe_template_name(std::string_view name) {
    while (true) {
        const auto slash = name.find('/');
        // Each part between slashes is tested by itself. "cars/Car0" passes, while "/Car0",
        // "cars//Car0" and "cars/" fail on an empty part and "../Car0" on its first part.
        if (!safe_part(name.substr(0, slash))) return false;
        if (slash == std::string_view::npos) return true;
        name.remove_prefix(slash + 1);
    }
}

}  // namespace

ContentLibrary::ContentLibrary(fs::path root) : root_(std::move(root)) { index_templates(); }

std::string ContentLibrary::shown_path(const fs::path& file) const {
    // A root written with a trailing slash has no file name, and its first parent_path only drops
    // that slash. "/game/content/" therefore needs two steps to reach "/game", where
    // "/game/content" needs one.
    const fs::path base = root_.has_filename() ? root_.parent_path() : root_.parent_path().parent_path();
    return file.lexically_relative(base).generic_string();
}

fs::path ContentLibrary::scene_file(std::string_view name) const {
    return root_ / "scenes" / (std::string(name) + ".json");
}

bool ContentLibrary::has_scene(std::string_view name) const {
    if (!safe_scene_name(name)) return false;
    std::error_code ec;
    return fs::is_regular_file(scene_file(name), ec);
}

std::unique_ptr<SceneBuilder> ContentLibrary::begin_scene(std::string_view name) {
    // A name that has_scene refuses for its form is reported as not found too.
    if (!has_scene(name)) throw std::runtime_error("scene \"" + std::string(name) + "\" not found in " + root_.string());
    const fs::path file = scene_file(name);
    return std::make_unique<SceneFileBuilder>(*this, file, shown_path(file));
}

std::vector<std::string> ContentLibrary::scene_names() const {
    std::vector<std::string> out;
    std::error_code ec;
    for (auto it = fs::directory_iterator(root_ / "scenes", ec); !ec && it != fs::directory_iterator(); it.increment(ec))
        if (it->path().extension() == ".json") out.push_back(it->path().stem().string());
    std::sort(out.begin(), out.end());
    return out;
}

void ContentLibrary::index_templates() const {
    // Both maps are rebuilt together, since by_bare_name_ holds keys of templates_. A missing
    // folder leaves them empty, and an error during the walk ends it with the entries found so
    // far.
    templates_.clear();
    by_bare_name_.clear();
    const fs::path dir = root_ / "templates";
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(dir, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (it->path().extension() != ".json" || !it->is_regular_file(ec)) continue;
        fs::path rel = it->path().lexically_relative(dir);
        rel.replace_extension();
        const std::string name = rel.generic_string();
        templates_[name] = it->path();
        // "cars/Car0.json" is stored as "cars/Car0" and listed under "Car0". A file directly in
        // the folder has the same full and bare name.
        by_bare_name_[rel.filename().string()].push_back(name);
    }
    // Directory order is unspecified; sorting keeps the list in the "ambiguous" message stable.
    for (auto& [bare, names] : by_bare_name_) std::sort(names.begin(), names.end());
}

std::vector<std::string> ContentLibrary::template_names() const {
    std::vector<std::string> out;
    for (auto& [name, file] : templates_) out.push_back(name);
    return out;
}

bool ContentLibrary::has_template(std::string_view name) const {
    try {
        template_name(name);
        return true;
    } catch (const ValueError&) {
        // An ambiguous bare name counts as absent here, just like an unknown one.
        return false;
    }
}

std::string ContentLibrary::template_name(std::string_view name) const {
    if (!safe_template_name(name)) throw ValueError("\"" + std::string(name) + "\" is not a template name");
    for (int attempt = 0; attempt < 2; ++attempt) {
        // Full names are tried first, so with both "Car0" and "cars/Car0" present, "Car0" means
        // the first and is not ambiguous.
        if (templates_.contains(name)) return std::string(name);
        if (auto it = by_bare_name_.find(name); it != by_bare_name_.end()) {
            if (it->second.size() == 1) return it->second.front();
            std::string all;
            for (auto& n : it->second) all += (all.empty() ? "" : ", ") + n;
            throw ValueError("template name \"" + std::string(name) + "\" is ambiguous (" + all + ")");
        }
        // Files may have been added since the folder was read.
        if (attempt == 0) index_templates();
    }
    throw ValueError("no template \"" + std::string(name) + "\"");
}

const ContentLibrary::Template& ContentLibrary::load_template(std::string_view name) {
    const std::string full = template_name(name);
    if (auto it = loaded_.find(full); it != loaded_.end()) return *it->second;
    const fs::path file = templates_.at(full);
    auto t = std::make_unique<Template>();
    t->name = full;
    t->file = shown_path(file);
    // A failed read throws before anything is stored in loaded_, so the next call tries the file
    // again.
    t->doc = read_content_file(file, t->file);
    return *loaded_.emplace(full, std::move(t)).first->second;
}

namespace {

int depth_of(const Transform* t) {
    int depth = 0;
    for (; t; t = t->parent()) ++depth;
    return depth;
}

// Builds the template under parent; on a content error nothing of it stays awake or active.
GameObject& build_instance(ContentLibrary& library, Scene& scene, const ContentLibrary::Template& tpl, Transform* parent) {
    auto context = std::make_shared<BuildContext>();
    context->file = tpl.file;
    // The instance is described by a small document that only names the template, so ObjectBuilder
    // handles it as an object with a "template" key. The context owns the document that the
    // builder is given a reference into.
    context->doc = std::make_shared<const Json>(Json{{"template", tpl.name}});
    Scene::Batch batch(scene);
    ObjectBuilder builder(library, scene);
    // Takes the last part of the name: "cars/Car0" gives "Car0". Without a slash rfind returns
    // npos, and npos + 1 wraps to 0, which keeps the whole name.
    const std::string slot = (parent ? parent->game_object().path() : std::string()) + "/" + tpl.name.substr(tpl.name.rfind('/') + 1);
    // Counts the parent and everything above it: 0 without a parent, 1 under a top-level object.
    builder.set_base_depth(depth_of(parent));
    builder.add(*context->doc, parent, context, slot, false);
    try {
        builder.run(std::nullopt);
    } catch (...) {
        // The failure may come before any object was made, so the root can be null. This handler
        // runs while batch is still in scope, so the root is already inactive when the batch ends.
        if (GameObject* root = builder.first_object()) {
            root->set_active(false);
            scene.engine().destroy(*root);
        }
        throw;
    }
    return *builder.first_object();
}

}  // namespace

void ContentLibrary::check_template(std::string_view name, Engine& engine) {
    const std::string full = template_name(name);
    auto it = checks_.find(full);
    if (it != checks_.end()) {
        if (!it->second.error.empty()) throw ValueError(it->second.error);
        return;  // good, or being checked further out
    }
    // Tested before the entry is added, so a refusal for depth leaves no unfinished result behind
    // for this name.
    if (checks_running_ >= kMaxTemplateDepth)
        throw ValueError("templates name templates more than " + std::to_string(kMaxTemplateDepth) + " deep (at \"" + full + "\")");
    // The empty entry has to exist before the build starts: a template that leads back to itself
    // finds it above and returns, instead of recursing.
    checks_.emplace(full, Check{});
    ++checks_running_;
    std::string error;
    try {
        const Template& tpl = load_template(full);
        // A scene that never goes live: nothing in it wakes, and it goes with everything in it.
        Scene scratch(engine, "template check");
        build_instance(*this, scratch, tpl, nullptr);
    } catch (const std::exception& e) {
        error = "template \"" + full + "\" does not load: " + e.what();
    }
    --checks_running_;
    // Failures are kept as well, so later checks throw the same text without building again.
    checks_[full] = Check{true, error};
    if (!error.empty()) throw ValueError(error);
}

GameObject& ContentLibrary::instantiate(Scene& scene, std::string_view name, Transform* parent) {
    std::string full;
    try {
        full = template_name(name);
    } catch (const ValueError& e) {
        // The name is resolved apart from the build so that only a bad name gets the "instantiate:
        // " prefix; load and build errors pass on unchanged. Both paths report content_failed
        // first.
        scene.engine().content_failed();
        throw std::runtime_error(std::string("instantiate: ") + e.what());
    }
    try {
        return build_instance(*this, scene, load_template(full), parent);
    } catch (const std::exception&) {
        // Content that breaks while the game runs is a failure of the run, not only a log line.
        scene.engine().content_failed();
        throw;
    }
}

GameObject& ContentLibrary::clone(Scene& scene, const GameObject& original, Transform* parent) {
    return clone_object(scene, original, parent);
}

}  // namespace dl
