#pragma once
// Clips by name. The built-in set is synthesised, so no audio files ship; each clip is made the
// first time it is asked for, and the audio system has a worker thread make the rest while the
// game starts, so neither start-up nor a first use later waits for them. Clips a game alone uses
// are registered by the game's own modules:
//   DL_CLIP(siren) { return dl::synth::make_clip("siren", 1, ...); }
#include "audio/Clip.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace dl {

// Makes one clip; registered before main runs, called when the clip is first wanted.
using ClipMaker = std::shared_ptr<const Clip> (*)();

class ClipLibrary {
public:
    // Adds the clip, replacing one of the same name.
    void add(std::shared_ptr<const Clip> clip);
    // Adds a clip that is made when first wanted, replacing one of the same name.
    void add_maker(std::string name, ClipMaker make);
    // The clip of that name (made now if it was not yet), or nullptr.
    std::shared_ptr<const Clip> find(std::string_view name) const;
    // Like find, but an unknown name is logged once, naming the clips there are.
    std::shared_ptr<const Clip> get(std::string_view name) const;
    std::vector<std::string> names() const;
    std::size_t size() const { return clips_.size(); }
    // How many clips have been made so far.
    std::size_t made_count() const;
    // Makes every clip not made yet on a worker thread; the run's exit waits for the clip in hand.
    void make_rest_in_background() const;

    // The engine's "engine", "skid", "skid_grass", "crash", "chime", "purchase", "refusal",
    // "rain", "wind", "birdsong" and "music", and every registered clip; shared by every user.
    static const ClipLibrary& standard();

private:
    struct Slot {
        mutable std::mutex guard;
        ClipMaker make = nullptr;
        std::shared_ptr<const Clip> clip;
        std::shared_ptr<const Clip> made();
    };
    std::map<std::string, std::shared_ptr<Slot>, std::less<>> clips_;
};

// Registers a clip of the standard set by name; it is made when first wanted.
bool register_clip_maker(std::string_view name, ClipMaker make);
// A maker whose clip's name is only known once made: made with the standard set.
bool register_clip_maker(ClipMaker make);

}  // namespace dl

#define DL_CLIP(Name)                                                                       \
    static std::shared_ptr<const ::dl::Clip> dl_make_clip_##Name();                         \
    [[maybe_unused]] static const bool dl_clip_registered_##Name =                          \
        ::dl::register_clip_maker(#Name, &dl_make_clip_##Name);                             \
    static std::shared_ptr<const ::dl::Clip> dl_make_clip_##Name()
