#include "audio/ClipLibrary.h"

#include "audio/SynthesisedClips.h"
#include "core/Log.h"

namespace dl {
namespace {
std::vector<ClipMaker>& clip_makers() {
    static std::vector<ClipMaker> makers;
    return makers;
}
}  // namespace

bool register_clip_maker(ClipMaker make) {
    clip_makers().push_back(make);
    return true;
}

void ClipLibrary::add(std::shared_ptr<const Clip> clip) {
    if (!clip) return;
    const std::string name = clip->name();
    clips_[name] = std::move(clip);
}

std::shared_ptr<const Clip> ClipLibrary::find(std::string_view name) const {
    const auto it = clips_.find(name);
    return it == clips_.end() ? nullptr : it->second;
}

std::shared_ptr<const Clip> ClipLibrary::get(std::string_view name) const {
    auto clip = find(name);
    if (!clip) {
        std::string known;
        for (const auto& [n, c] : clips_) known += (known.empty() ? "" : ", ") + n;
        log_once("audio.clip." + std::string(name),
                 "audio: no clip named \"" + std::string(name) + "\" (there are: " + known + ")");
    }
    return clip;
}

std::vector<std::string> ClipLibrary::names() const {
    std::vector<std::string> out;
    out.reserve(clips_.size());
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

const ClipLibrary& ClipLibrary::standard() {
    static const ClipLibrary library = [] {
        ClipLibrary made;
        for (auto& clip : synthesise_effect_clips()) made.add(std::move(clip));
        made.add(synthesise_music_clip());
        for (ClipMaker make : clip_makers()) made.add(make());
        return made;
    }();
    return library;
}

}  // namespace dl
