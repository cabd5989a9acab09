/*
 * Builds a scene's objects from JSON without recursing through children: run() takes one work item
 * at a time from a stack, and creating a node yields follow-up items for its children and, for a
 * template instance, a final item for its components and overrides. Reference fields met on the
 * way are put aside in refs_ and set once the stack and the queued roots are empty, when their
 * targets exist. Items and references hold raw pointers into the JSON, and the shared BuildContext
 * they carry keeps a template's document alive. Because this state lives in members, run() can
 * stop at a deadline and continue on the next call.
 */
#include "content/ObjectBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>

#include "content/ContentFile.h"
#include "content/ContentLibrary.h"

namespace dl {

namespace {

// The clock is read after this many work items, not after each one. The count starts afresh in
// each run(), so a call whose deadline has already passed still gets through up to 8 items and the
// build moves forward.
constexpr std::size_t kObjectsPerClockCheck = 8;
constexpr std::size_t kRefsPerClockCheck = 64;
// Building objects is most of the work; references are cheap.
constexpr float kObjectShare = 0.8f;

const char* const kObjectKeys[] = {"name", "tag", "active", "position", "rotation", "scale", "components", "children"};
const char* const kInstanceKeys[] = {"template", "name", "tag", "active", "position", "rotation", "scale",
                                     "components", "children", "overrides"};
// An override changes an object that exists already, so it cannot rename it, give it children or
// turn it into an instance.
const char* const kOverrideKeys[] = {"active", "tag", "position", "rotation", "scale", "components"};

// `path` gives the object's path, worked out only for the message.
template <std::size_t N, class PathOf>
void check_keys(const Json& node, const char* const (&allowed)[N], const std::string& file, PathOf&& path) {
    for (auto it = node.begin(); it != node.end(); ++it) {
        if (std::find_if(std::begin(allowed), std::end(allowed), [&](const char* k) { return it.key() == k; }) == std::end(allowed))
            content_error(file, path(), "", "unknown key \"" + it.key() + "\"");
    }
}

// Reference paths: "/A/B" from the scene root, "." the instance root, "B/C" below the instance
// root (or from the scene root outside any template). Roots are looked up in an index made once
// all objects exist, picking the first root of a name as Scene::find_path does. Template and
// scene names are checked against the content folder; a template must also build.
class ContentResolver final : public RefResolver {
public:
    using RootIndex = std::unordered_map<std::string_view, GameObject*>;
    ContentResolver(ContentLibrary& library, Engine& engine, const RootIndex* roots, GameObject* base)
        : library_(library), engine_(engine), roots_(roots), base_(base) {}
    GameObject* resolve(std::string_view path) const override {
        // Without an index no path can be looked up. apply_component() passes none for fields
        // without references, which need just the template and scene checks.
        if (!roots_) return nullptr;
        if (path == ".") return base_;
        if (path.starts_with('/')) return from_root(path.substr(1));
        if (!base_) return from_root(path);
        Transform* t = base_->transform().find(path);
        return t ? &t->game_object() : nullptr;
    }
    void check_template(std::string_view name) const override { library_.check_template(name, engine_); }
    void check_scene(std::string_view name) const override {
        if (!library_.has_scene(name)) throw ValueError("no scene \"" + std::string(name) + "\"");
    }

private:
    GameObject* from_root(std::string_view path) const {
        // For "A/B/C" the index gives the root "A" and the rest, "B/C", is searched below it.
        // Without a slash, substr() takes the whole path and the root itself is the answer.
        const auto slash = path.find('/');
        auto it = roots_->find(path.substr(0, slash));
        if (it == roots_->end()) return nullptr;
        if (slash == std::string_view::npos) return it->second;
        Transform* t = it->second->transform().find(path.substr(slash + 1));
        return t ? &t->game_object() : nullptr;
    }
    ContentLibrary& library_;
    Engine& engine_;
    const RootIndex* roots_;
    GameObject* base_;
};

std::string chain_text(const std::vector<std::string>& chain, const std::string& last) {
    std::string text;
    for (std::size_t i = 0; i < chain.size(); ++i) {
        // A long chain shows its ends.
        if (chain.size() > 6 && i == 3) {
            // With 8 templates a to h and last x the text is "a -> b -> c -> ... -> g -> h -> x":
            // at i = 3 the index jumps to 6, and the loop goes on with the final two.
            text += "... -> ";
            i = chain.size() - 2;
        }
        text += chain[i] + " -> ";
    }
    return text + last;
}

}  // namespace

void content_error(const std::string& file, const std::string& object_path, const std::string& field, const std::string& message) {
    std::string line = file + ": " + (object_path.empty() ? std::string("/") : object_path) + ": ";
    // A message that begins with an index is joined straight on, so field "position" and message
    // "[1]: ..." read as "position[1]: ...".
    if (!field.empty()) line += field + (message.starts_with("[") ? "" : ": ");
    throw std::runtime_error(line + message);
}

std::string Slot::shown() const {
    // The given text wins, then the parent's path with the name, then the parent's path with the
    // index, as in "/[3]" for the fourth child without a name.
    if (!text.empty()) return text;
    const std::string base = parent ? parent->game_object().path() : std::string();
    return base + "/" + (name.empty() ? "[" + std::to_string(index) + "]" : name);
}

void ObjectBuilder::add(const Json& node, Transform* parent, std::shared_ptr<BuildContext> context, std::string slot, bool counted) {
    // The node is stored as a pointer, so its document must stay alive until the node is built and
    // its references are resolved.
    roots_.push_back(Create{&node, parent, std::move(context), Slot{parent, {}, 0, std::move(slot)}, counted, base_depth_ + 1});
}

// Runs in two phases, objects and then references, and both pick up where the last call stopped.
// Without a deadline, out_of_time() is false throughout and one call does everything.
bool ObjectBuilder::run(std::optional<Clock::time_point> deadline) {
    std::size_t since_check = 0;
    auto out_of_time = [&](std::size_t every) {
        if (!deadline || ++since_check < every) return false;
        since_check = 0;
        return Clock::now() >= *deadline;
    };
    std::vector<Item> follow_ups;
    while (!stack_.empty() || next_root_ < roots_.size()) {
        // The next root is taken up once the stack is empty, so one root's tree is complete before
        // another begins.
        if (stack_.empty()) stack_.push_back(std::move(roots_[next_root_++]));
        Item item = std::move(stack_.back());
        stack_.pop_back();
        follow_ups.clear();
        if (auto* c = std::get_if<Create>(&item)) {
            create(*c, follow_ups);
            if (c->counted) ++nodes_done_;
        } else {
            finish_instance(std::get<Finish>(item));
        }
        // Pushed in reverse so that they come off in the order they were listed. From children A,
        // B and a Finish, A is popped first and its whole subtree is built before B; the Finish
        // comes last, when the objects its overrides name exist.
        for (auto it = follow_ups.rbegin(); it != follow_ups.rend(); ++it) stack_.push_back(std::move(*it));
        if (out_of_time(kObjectsPerClockCheck)) return false;
    }
    if (refs_done_ < refs_.size() && !roots_indexed_) {
        roots_by_name_.clear();
        // Roots being destroyed are left out, so a reference cannot land on one. try_emplace keeps
        // the first root of a name. The keys are views, valid just as long as the names they point
        // to stay unchanged.
        for (GameObject* root : scene_.roots())
            if (!root->destroying()) roots_by_name_.try_emplace(root->name(), root);
        roots_indexed_ = true;
    }
    while (refs_done_ < refs_.size()) {
        resolve(refs_[refs_done_]);
        ++refs_done_;
        if (out_of_time(kRefsPerClockCheck)) return false;
    }
    return true;
}

void ObjectBuilder::release_nodes() {
    roots_ = {};
    // Reset together with roots_: progress() takes equal values as a sign that the objects are
    // done, so it still reports 1 after the release.
    next_root_ = 0;
    stack_ = {};
    refs_ = {};
    refs_done_ = 0;
    roots_by_name_ = {};
}

float ObjectBuilder::progress() const {
    const bool objects_done = stack_.empty() && next_root_ == roots_.size();
    float objects = objects_done ? 1.0f : 0.0f;
    // Without an expected count this part stays 0 until the objects are done. The cap keeps a
    // count set too low from passing 1.
    if (!objects_done && expected_nodes_ > 0)
        objects = std::min(1.0f, static_cast<float>(nodes_done_) / static_cast<float>(expected_nodes_));
    float refs = 0;
    if (objects_done) refs = refs_.empty() ? 1.0f : static_cast<float>(refs_done_) / static_cast<float>(refs_.size());
    // Half of the expected nodes built gives 0.8 * 0.5 = 0.4; all objects built and 1 of 4
    // references set gives 0.8 + 0.2 * 0.25 = 0.85.
    return kObjectShare * objects + (1 - kObjectShare) * refs;
}

void ObjectBuilder::create(const Create& item, std::vector<Item>& follow_ups) {
    create_node(*item.node, item.parent, item.context, item.slot, item.depth, false, follow_ups);
}

void ObjectBuilder::add_children(const Json& node, GameObject& go, const std::shared_ptr<BuildContext>& context, int depth,
                                 std::vector<Item>& follow_ups) {
    auto ch = node.find("children");
    if (ch == node.end()) return;
    if (!ch->is_array()) content_error(context->file, go.path(), "children", "expected an array, got " + describe_json(*ch));
    // Roots have depth 1 unless a base depth is set, so an object at depth 10,000 may exist but
    // may not have children. An empty array is accepted at that depth.
    if (!ch->empty() && depth >= kMaxObjectDepth)
        content_error(context->file, go.path(), "children", "objects are nested more than " + std::to_string(kMaxObjectDepth) + " deep");
    // Children count toward the progress while the chain is empty, that is, when they are written
    // outside any template. Objects that come out of a template do not count one by one. The slot
    // carries the index, for messages about a child that lacks a name.
    for (std::size_t i = 0; i < ch->size(); ++i)
        follow_ups.push_back(Create{&(*ch)[i], &go.transform(), context, Slot{&go.transform(), {}, i, {}}, context->chain.empty(), depth + 1});
}

// Makes the object for one node and returns it; its children go to follow_ups instead of being
// built here. A template instance is made by calling this again on the template's document with
// the same parent and depth, so the instance is the template's root object itself, with no wrapper
// around it. template_root tells that inner call to set the context's base and to accept a missing
// name.
GameObject& ObjectBuilder::create_node(const Json& node, Transform* parent, const std::shared_ptr<BuildContext>& context,
                                       const Slot& slot, int depth, bool template_root, std::vector<Item>& follow_ups) {
    const std::string& file = context->file;
    if (!node.is_object()) content_error(file, slot.shown(), "", "expected an object {\"name\": ...}, got " + describe_json(node));
    auto name_it = node.find("name");
    if (name_it != node.end() && !name_it->is_string())
        content_error(file, slot.shown(), "name", "expected a string, got " + describe_json(*name_it));
    const Slot here = name_it != node.end() ? Slot{parent, name_it->get<std::string>(), 0, {}} : slot;

    if (auto t = node.find("template"); t != node.end()) {
        check_keys(node, kInstanceKeys, file, [&] { return here.shown(); });
        if (!t->is_string()) content_error(file, here.shown(), "template", "expected a template name, got " + describe_json(*t));
        const ContentLibrary::Template* tpl = nullptr;
        try {
            const std::string name = library_.template_name(t->get<std::string>());
            // Checked before the template is loaded. If a instances b and b instances a again, the
            // chain is [a, b] and the message reads "template cycle: a -> b -> a".
            if (std::find(context->chain.begin(), context->chain.end(), name) != context->chain.end())
                throw ValueError("template cycle: " + chain_text(context->chain, name));
            if (context->chain.size() >= static_cast<std::size_t>(kMaxTemplateDepth))
                throw ValueError("templates nested more than " + std::to_string(kMaxTemplateDepth) +
                                 " deep: " + chain_text(context->chain, name));
            tpl = &library_.load_template(name);
        } catch (const ValueError& e) {
            content_error(file, here.shown(), "template", e.what());
        }
        // The inner context belongs to the template: errors in its nodes name its file, and the
        // shared doc keeps those nodes in memory while items and references still point at them.
        auto inner = std::make_shared<BuildContext>();
        inner->file = tpl->file;
        inner->doc = tpl->doc;
        inner->chain = context->chain;
        inner->chain.push_back(tpl->name);
        // A template named "props/crate" gets the default root name "crate". Without a slash
        // rfind() gives npos, and adding 1 wraps it to 0, so the whole name is used.
        inner->default_root_name = tpl->name.substr(tpl->name.rfind('/') + 1);
        // Recursion here is bounded by kMaxTemplateDepth.
        GameObject& go = create_node(*tpl->doc, parent, inner, here, depth, true, follow_ups);
        // This node is itself a template's root: that template's paths start here too.
        if (template_root) context->base = &go;
        // The instance's own keys win over the template root's.
        if (name_it != node.end()) go.set_name(name_it->get<std::string>());
        else if (template_root) go.set_name(context->default_root_name);
        // Runs after the template's root has its own pose, and touches just the keys the instance
        // gives, so the others keep the template's values.
        apply_pose(go, node, *context);
        // A copy with its own base: relative paths in the instance's children, components and
        // overrides start at this instance, while file and chain stay those of the surrounding
        // content. Changing the shared context instead would move the base for the node's siblings
        // as well.
        auto outer = std::make_shared<BuildContext>(*context);
        outer->base = &go;
        add_children(node, go, outer, depth, follow_ups);
        // Put after both the template's children and the instance's own, so overrides can reach
        // either. When instances are nested, the inner Finish is listed earlier, and the outer
        // instance's values are applied over it.
        if (node.contains("overrides") || node.contains("components")) follow_ups.push_back(Finish{&node, &go, outer});
        return go;
    }

    check_keys(node, kObjectKeys, file, [&] { return here.shown(); });
    std::string name;
    if (name_it != node.end()) name = name_it->get<std::string>();
    else if (template_root) name = context->default_root_name;
    else content_error(file, slot.shown(), "", "the object has no \"name\"");

    GameObject& go = scene_.create_object(name, parent);
    // For an instance this is the template's root, since that is the object made first.
    if (!first_) first_ = &go;
    if (template_root) context->base = &go;
    apply_pose(go, node, *context);
    if (auto cs = node.find("components"); cs != node.end()) {
        if (!cs->is_array()) content_error(file, go.path(), "components", "expected an array, got " + describe_json(*cs));
        // Without reuse each recipe attaches a new component, so two recipes of one type give two
        // components. The base was set above because apply_component() hands it to the resolver.
        for (const auto& recipe : *cs) apply_component(go, recipe, context, false);
    }
    add_children(node, go, context, depth, follow_ups);
    return go;
}

void ObjectBuilder::apply_pose(GameObject& go, const Json& node, const BuildContext& context) {
    // An absent key leaves the object as it is, which lets the same function set up new objects
    // and apply partial changes from instances and overrides. Keys are applied in the order of the
    // calls below, not in that of the file.
    auto field = [&](const char* key, auto&& apply) {
        auto it = node.find(key);
        if (it == node.end()) return;
        try {
            apply(*it);
        } catch (const ValueError& e) {
            content_error(context.file, go.path(), key, e.what());
        } catch (const Json::exception& e) {
            content_error(context.file, go.path(), key, plain_json_message(e));
        }
    };
    field("tag", [&](const Json& j) {
        std::string tag;
        FieldTraits<std::string>::from_json(j, tag, RefResolver::none());
        go.set_tag(std::move(tag));
    });
    field("position", [&](const Json& j) { go.transform().set_local_position(vec3_from_json(j)); });
    field("rotation", [&](const Json& j) { go.transform().set_local_euler_angles(vec3_from_json(j)); });
    field("scale", [&](const Json& j) { go.transform().set_local_scale(vec3_from_json(j)); });
    field("active", [&](const Json& j) {
        bool active = true;
        FieldTraits<bool>::from_json(j, active, RefResolver::none());
        go.set_active(active);
    });
}

void ObjectBuilder::apply_component(GameObject& go, const Json& recipe, const std::shared_ptr<BuildContext>& context, bool reuse) {
    const std::string& file = context->file;
    if (!recipe.is_object()) content_error(file, go.path(), "components", "expected {\"type\": ...}, got " + describe_json(recipe));
    auto type_it = recipe.find("type");
    if (type_it == recipe.end() || !type_it->is_string()) content_error(file, go.path(), "components", "a component needs a \"type\"");
    const std::string type = type_it->get<std::string>();
    const TypeInfo* info = Registry::instance().find(type);
    // Comparing the type as well as the name catches Transform even when it is registered under
    // another name.
    if (type == "Transform" || (info && info->type == typeid(Transform)))
        content_error(file, go.path(), type, "every object has its Transform; set position, rotation and scale on the object");
    if (!info) content_error(file, go.path(), type, "unknown component type \"" + type + "\"");

    // With reuse, a recipe changes the component of that type the object already has, and adds one
    // if there is none. Fields the recipe leaves out keep their values.
    Component* c = reuse ? go.component_by_type(type) : nullptr;
    if (!c) {
        // Reached just when a component has to be made, so a type without a create function can
        // still be changed through reuse.
        if (!info->create) content_error(file, go.path(), type, type + " cannot be added by content");
        c = &go.attach(info->create());
    }
    for (auto it = recipe.begin(); it != recipe.end(); ++it) {
        const std::string& key = it.key();
        if (key == "type") continue;
        const std::string where = type + "." + key;
        // Handled ahead of the field lookup, because it is set on the component itself and not
        // through a registered field.
        if (key == "enabled") {
            bool on = true;
            try {
                FieldTraits<bool>::from_json(*it, on, RefResolver::none());
            } catch (const ValueError& e) {
                content_error(file, go.path(), where, e.what());
            }
            c->set_enabled(on);
            continue;
        }
        const FieldInfo* f = info->field(key);
        if (!f) content_error(file, go.path(), where, type + " has no field \"" + key + "\"");
        if (!f->set) content_error(file, go.path(), where, "the field is read-only");
        if (json_deeper_than(*it, kMaxValueDepth))
            content_error(file, go.path(), where, "the value is nested more than " + std::to_string(kMaxValueDepth) + " levels deep");
        if (f->holds_references) {
            // Put off because the target may not be built yet. The context is shared and not read
            // now, so its base is looked up at resolve time. If a template and an override both
            // set the field, both are queued and the override, queued later, wins.
            refs_.push_back({c, f, info, &*it, context});
            continue;
        }
        try {
            f->set(*c, *it, ContentResolver(library_, scene_.engine(), nullptr, context->base));
        } catch (const ValueError& e) {
            content_error(file, go.path(), where, e.what());
        } catch (const Json::exception& e) {
            content_error(file, go.path(), where, plain_json_message(e));
        }
    }
}

void ObjectBuilder::finish_instance(const Finish& item) {
    const BuildContext& context = *item.context;
    GameObject& root = *item.root;
    if (auto cs = item.instance->find("components"); cs != item.instance->end()) {
        if (!cs->is_array()) content_error(context.file, root.path(), "components", "expected an array, got " + describe_json(*cs));
        for (const auto& recipe : *cs) apply_component(root, recipe, item.context, true);
    }
    auto ov = item.instance->find("overrides");
    if (ov == item.instance->end()) return;
    if (!ov->is_object())
        content_error(context.file, root.path(), "overrides", "expected an object {\"Child/Path\": {...}}, got " + describe_json(*ov));
    for (auto it = ov->begin(); it != ov->end(); ++it) {
        GameObject* target = &root;
        // An empty key means the instance's root; other keys are paths below it, such as
        // "Body/Wheel".
        if (!it.key().empty()) {
            Transform* t = root.transform().find(it.key());
            if (!t) content_error(context.file, root.path(), "overrides", "no object at path \"" + it.key() + "\"");
            target = &t->game_object();
        }
        const Json& o = *it;
        if (!o.is_object())
            content_error(context.file, target->path(), "overrides", "expected an object, got " + describe_json(o));
        check_keys(o, kOverrideKeys, context.file, [&] { return target->path(); });
        apply_pose(*target, o, context);
        if (auto cs = o.find("components"); cs != o.end()) {
            if (!cs->is_array()) content_error(context.file, target->path(), "components", "expected an array, got " + describe_json(*cs));
            for (const auto& recipe : *cs) apply_component(*target, recipe, item.context, true);
        }
    }
}

// Runs the field's setter again with a resolver that has the index of roots. The base comes from
// the context the value was written in, so the same relative path leads to a different object in
// each instance.
void ObjectBuilder::resolve(const PendingRef& ref) {
    const ContentResolver resolver(library_, scene_.engine(), &roots_by_name_, ref.context->base);
    try {
        ref.field->set(*ref.component, *ref.value, resolver);
    } catch (const ValueError& e) {
        content_error(ref.context->file, ref.component->game_object().path(), ref.type->name + "." + ref.field->name, e.what());
    } catch (const Json::exception& e) {
        content_error(ref.context->file, ref.component->game_object().path(), ref.type->name + "." + ref.field->name,
                      plain_json_message(e));
    }
}

}  // namespace dl
