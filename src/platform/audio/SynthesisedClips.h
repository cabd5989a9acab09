#pragma once
// The built-in sounds, made from oscillators and seeded noise: the same samples on every run.
#include "audio/Clip.h"

#include <memory>
#include <utility>
#include <vector>

namespace dl {

// engine, skid, skid_grass, crash, chime, purchase, refusal, rain.
std::vector<std::shared_ptr<const Clip>> synthesise_effect_clips();
// The same clips' makers by name, for making each one when it is first wanted.
std::vector<std::pair<const char*, std::shared_ptr<const Clip> (*)()>> effect_clip_makers();
// A loop of a few bars: chords, bass, melody and light drums.
std::shared_ptr<const Clip> synthesise_music_clip();

}  // namespace dl
