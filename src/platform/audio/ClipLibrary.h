#pragma once
// Clips by name. The built-in set is synthesised once per run, so no audio files ship. Clips a
// game alone uses are registered by the game's own modules:
//   DL_CLIP(siren) { return dl::synth::make_clip("siren", 1, ...); }
#include "audio/Clip.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace dl {

class ClipLibrary {
public:
    // Adds the clip, replacing one of the same name.
    void add(std::shared_ptr<const Clip> clip);
    // The clip of that name, or nullptr.
    std::shared_ptr<const Clip> find(std::string_view name) const;
    // Like find, but an unknown name is logged once, naming the clips there are.
    std::shared_ptr<const Clip> get(std::string_view name) const;
    std::vector<std::string> names() const;
    std::size_t size() const { return clips_.size(); }

    // The engine's "engine", "skid", "skid_grass", "crash", "chime", "purchase", "refusal",
    // "rain" and "music", and every registered clip; made on first use, then shared.
    static const ClipLibrary& standard();

private:
    std::map<std::string, std::shared_ptr<const Clip>, std::less<>> clips_;
};

// Makes one clip; registered before main runs, called when the standard set is first made.
using ClipMaker = std::shared_ptr<const Clip> (*)();
bool register_clip_maker(ClipMaker make);

}  // namespace dl

#define DL_CLIP(Name)                                                                       \
    static std::shared_ptr<const ::dl::Clip> dl_make_clip_##Name();                         \
    [[maybe_unused]] static const bool dl_clip_registered_##Name =                          \
        ::dl::register_clip_maker(&dl_make_clip_##Name);                                    \
    static std::shared_ptr<const ::dl::Clip> dl_make_clip_##Name()
