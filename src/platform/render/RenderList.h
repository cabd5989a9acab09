#pragma once
// Enabled render components of every live scene, listed as they are enabled and dropped as they
// are disabled, so a frame never walks the whole object tree to find them.
#include <cstdint>
#include <vector>

namespace dl {

// T keeps `int render_list_index_ = -1` and makes RenderList<T> a friend.
template <class T>
class RenderList {
public:
    void add(T& item) {
        if (item.render_list_index_ >= 0) return;
        item.render_list_index_ = static_cast<int>(items_.size());
        items_.push_back(&item);
        ++version_;
    }
    void remove(T& item) {
        const int i = item.render_list_index_;
        if (i < 0) return;
        T* last = items_.back();
        items_[static_cast<std::size_t>(i)] = last;
        last->render_list_index_ = i;
        items_.pop_back();
        item.render_list_index_ = -1;
        ++version_;
    }
    const std::vector<T*>& items() const { return items_; }
    // Changes whenever the list does.
    std::uint64_t version() const { return version_; }

private:
    std::vector<T*> items_;
    std::uint64_t version_ = 0;
};

class MeshRenderer;
class Camera;
class Light;
class Environment;
class ParticleEmitter;
class TrailRenderer;
class LensFlare;
class SkinnedSurface;
class Precipitation;
class WeatherShelter;

struct RenderRegistry {
    RenderList<MeshRenderer> meshes;
    RenderList<Camera> cameras;
    RenderList<Light> lights;
    RenderList<Environment> environments;
    RenderList<ParticleEmitter> emitters;
    RenderList<TrailRenderer> trails;
    RenderList<LensFlare> flares;
    RenderList<SkinnedSurface> skinned;
    RenderList<Precipitation> precipitation;
    RenderList<WeatherShelter> shelters;
    // Bumped when a static renderer comes or goes, so merged geometry is rebuilt.
    std::uint64_t static_version = 0;
};

RenderRegistry& render_registry();

}  // namespace dl
