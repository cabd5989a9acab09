#include "content/SceneFileBuilder.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "content/ContentFile.h"
#include "content/MeshGenerators.h"
#include "core/FieldTraits.h"

namespace dl {

namespace {
// Every entry of an object list and of its objects' children lists, walked with a list of its
// own: object trees may be far deeper than the stack.
template <class Visit>
void walk_objects(const Json& objects, Visit&& visit) {
    std::vector<const Json*> lists{&objects};
    while (!lists.empty()) {
        const Json* list = lists.back();
        lists.pop_back();
        if (!list->is_array()) continue;
        for (const auto& o : *list) {
            visit(o);
            if (o.is_object())
                if (auto ch = o.find("children"); ch != o.end()) lists.push_back(&*ch);
        }
    }
}

std::size_t count_nodes(const Json& objects) {
    std::size_t n = 0;
    walk_objects(objects, [&](const Json&) { ++n; });
    return n;
}

// The mesh recipes of the scene's components.
std::vector<const Json*> mesh_recipes(const Json& objects) {
    std::vector<const Json*> out;
    walk_objects(objects, [&](const Json& o) {
        if (!o.is_object()) return;
        auto components = o.find("components");
        if (components == o.end() || !components->is_array()) return;
        for (const auto& c : *components)
            if (auto mesh = c.is_object() ? c.find("mesh") : c.end(); mesh != c.end() && mesh->is_object()) out.push_back(&*mesh);
    });
    return out;
}

// Meshes are pure functions of their recipes and shared by recipe, so any thread may make them
// first and the builder then finds them made. The workers only read the document. A bad recipe
// is left for the builder to report where it stands.
std::vector<std::future<void>> start_meshing(std::shared_ptr<const Json> doc, std::shared_ptr<std::atomic<bool>> stop) {
    std::vector<std::future<void>> workers;
    const unsigned cores = std::thread::hardware_concurrency();
    const std::size_t count = std::min<std::size_t>(cores > 2 ? cores - 2 : 1, 3);
    auto recipes = std::make_shared<const std::vector<const Json*>>(mesh_recipes((*doc)["objects"]));
    if (recipes->empty()) return workers;
    for (std::size_t w = 0; w < count; ++w)
        workers.push_back(std::async(std::launch::async, [doc, recipes, stop, w, count] {
            const auto& all = *recipes;
            for (std::size_t i = w; i < all.size() && !stop->load(std::memory_order_relaxed); i += count) {
                try {
                    MeshGenerators::instance().make(*all[all.size() - 1 - i]);
                } catch (const std::exception&) {
                }
            }
        }));
    return workers;
}

}  // namespace

SceneFileBuilder::SceneFileBuilder(ContentLibrary& library, const std::filesystem::path& file, std::string shown_as)
    : library_(library), shown_(std::move(shown_as)) {
    parsing_ = std::async(std::launch::async, &SceneFileBuilder::parse, file, shown_);
}

// A load dropped half way still waits for its parser thread (the future does); the thread only
// reads the file.
SceneFileBuilder::~SceneFileBuilder() { stop_meshing(); }

void SceneFileBuilder::stop_meshing() {
    if (stop_meshing_) stop_meshing_->store(true);
    for (auto& w : meshing_)
        if (w.valid()) w.wait();
    meshing_.clear();
}

SceneFileBuilder::Parsed SceneFileBuilder::parse(const std::filesystem::path& file, const std::string& shown_as) {
    Parsed p;
    // Only this builder holds the document, so it may take it apart later.
    p.doc = std::const_pointer_cast<Json>(read_content_file(file, shown_as));
    const Json& doc = *p.doc;
    if (!doc.is_object()) throw std::runtime_error(shown_as + ": expected {\"objects\": [...]}, got " + describe_json(doc));
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "objects" && it.key() != "name") throw std::runtime_error(shown_as + ": unknown key \"" + it.key() + "\"");
    if (auto name = doc.find("name"); name != doc.end() && !name->is_string())
        throw std::runtime_error(shown_as + ": name: expected a string, got " + describe_json(*name));
    auto objects = doc.find("objects");
    if (objects == doc.end() || !objects->is_array())
        throw std::runtime_error(shown_as + ": objects: expected an array of objects");
    p.nodes = count_nodes(*objects);
    return p;
}

bool SceneFileBuilder::step(Scene& into, double budget_seconds) {
    if (complete_) return true;
    const auto deadline = ObjectBuilder::Clock::now() + std::chrono::duration_cast<ObjectBuilder::Clock::duration>(
                                                            std::chrono::duration<double>(budget_seconds));
    if (!builder_) {
        if (parsing_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
        Parsed parsed = parsing_.get();  // rethrows the parser's error
        doc_ = parsed.doc;
        stop_meshing_ = std::make_shared<std::atomic<bool>>(false);
        meshing_ = start_meshing(doc_, stop_meshing_);
        auto context = std::make_shared<BuildContext>();
        context->file = shown_;
        context->doc = doc_;
        builder_ = std::make_unique<ObjectBuilder>(library_, into);
        builder_->expect_nodes(parsed.nodes);
        const Json& objects = (*parsed.doc)["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i)
            builder_->add(objects[i], nullptr, context, "/[" + std::to_string(i) + "]", true);
    }
    if (!built_) {
        built_ = builder_->run(deadline);
        if (!built_) return false;
        builder_->release_nodes();
        stop_meshing();
    }
    complete_ = release_document(deadline);
    return complete_;
}

// Drops one object at a time, deepest last child first, until the document is empty.
bool SceneFileBuilder::release_document(ObjectBuilder::Clock::time_point deadline) {
    constexpr int kDropsPerClockCheck = 32;
    if (!doc_) return true;
    // The lists from the top down to the one being emptied; only the last of each list is ever
    // dropped, so the pointers above it stay valid and a deep chain costs no more than a wide one.
    if (release_lists_.empty()) release_lists_.push_back(&(*doc_)["objects"]);
    for (int n = 1; !release_lists_.empty(); ++n) {
        Json& list = *release_lists_.back();
        if (list.empty()) {
            release_lists_.pop_back();
            continue;
        }
        Json& last = list.back();
        auto children = last.is_object() ? last.find("children") : last.end();
        if (children != last.end() && children->is_array() && !children->empty()) {
            release_lists_.push_back(&*children);
            continue;
        }
        list.erase(list.size() - 1);
        if (n % kDropsPerClockCheck == 0 && ObjectBuilder::Clock::now() >= deadline) return false;
    }
    doc_.reset();
    return true;
}

float SceneFileBuilder::progress() const {
    if (built_) return 1;
    return builder_ ? builder_->progress() : 0;
}

}  // namespace dl
