#pragma once
// Builds objects from content JSON into a scene: first every object of the tree (template
// instances expanded, overrides applied), then every reference field, so references may point
// forward. Works in slices when given a deadline.
#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Registry.h"
#include "core/Scene.h"

namespace dl {

class ContentLibrary;

// Where a piece of content comes from: its file (for messages), the parsed document (kept alive
// while nodes of it are in use) and the object relative reference paths start from.
struct BuildContext {
    std::string file;
    std::shared_ptr<const Json> doc;
    GameObject* base = nullptr;  // root of the template instance; null: the scene root
    std::vector<std::string> chain;  // templates being expanded, outermost first
    std::string default_root_name;   // name of a template's root when the file gives none
};

// Limits that keep hostile or broken content from exhausting the stack or the memory; each is
// one content error when passed.
inline constexpr int kMaxObjectDepth = 10'000;   // objects inside objects
inline constexpr int kMaxTemplateDepth = 32;     // templates instancing templates

// Where an object sits, for messages; its path is only worked out when a message needs it, since
// building every object's path costs time in the square of the depth.
struct Slot {
    Transform* parent = nullptr;
    std::string name;       // the object's name when it has one
    std::size_t index = 0;  // else its place among the parent's children, "[3]"
    std::string text;       // else a path given up front
    std::string shown() const;
};

class ObjectBuilder {
public:
    using Clock = std::chrono::steady_clock;

    ObjectBuilder(ContentLibrary& library, Scene& scene) : library_(library), scene_(scene) {}

    // Queues an object tree to be built under parent. Counted nodes make up the progress.
    void add(const Json& node, Transform* parent, std::shared_ptr<BuildContext> context, std::string slot, bool counted);
    // Objects below parent count from its depth (an instance under an existing object).
    void set_base_depth(int depth) { base_depth_ = depth; }
    void expect_nodes(std::size_t n) { expected_nodes_ = n; }

    // Works until everything is built (true) or the deadline has passed. Throws
    // std::runtime_error with one message naming file, object path and field.
    bool run(std::optional<Clock::time_point> deadline);
    // Objects built, then references resolved, 0..1.
    float progress() const;
    // Once built: lets go of the content nodes and the contexts that keep documents alive.
    void release_nodes();
    // The first object made (the root of a single instance).
    GameObject* first_object() const { return first_; }

private:
    struct Create {
        const Json* node;
        Transform* parent;
        std::shared_ptr<BuildContext> context;
        Slot slot;  // shown for an object that has no name yet
        bool counted;
        int depth;  // 1 for a root
    };
    struct Finish {
        const Json* instance;
        GameObject* root;
        std::shared_ptr<BuildContext> context;
    };
    using Item = std::variant<Create, Finish>;
    struct PendingRef {
        Component* component;
        const FieldInfo* field;
        const TypeInfo* type;
        const Json* value;
        std::shared_ptr<BuildContext> context;
    };

    void create(const Create& item, std::vector<Item>& follow_ups);
    GameObject& create_node(const Json& node, Transform* parent, const std::shared_ptr<BuildContext>& context,
                            const Slot& slot, int depth, bool template_root, std::vector<Item>& follow_ups);
    void add_children(const Json& node, GameObject& go, const std::shared_ptr<BuildContext>& context, int depth,
                      std::vector<Item>& follow_ups);
    void finish_instance(const Finish& item);
    void apply_pose(GameObject& go, const Json& node, const BuildContext& context);
    void apply_component(GameObject& go, const Json& recipe, const std::shared_ptr<BuildContext>& context, bool reuse);
    void resolve(const PendingRef& ref);

    ContentLibrary& library_;
    Scene& scene_;
    std::vector<Create> roots_;
    std::size_t next_root_ = 0;
    std::vector<Item> stack_;  // last in, first out: a tree is built depth first
    std::vector<PendingRef> refs_;
    std::size_t refs_done_ = 0;
    std::unordered_map<std::string_view, GameObject*> roots_by_name_;
    bool roots_indexed_ = false;
    std::size_t expected_nodes_ = 0;
    std::size_t nodes_done_ = 0;
    int base_depth_ = 0;
    GameObject* first_ = nullptr;
};

// "FILE: PATH: FIELD: message", with FIELD left out when empty and "[i]" joined to the field.
[[noreturn]] void content_error(const std::string& file, const std::string& object_path, const std::string& field,
                                const std::string& message);

}  // namespace dl
