#pragma once
// The built-in sounds, made from oscillators and seeded noise: the same samples on every run.
#include "audio/Clip.h"

#include <memory>
#include <vector>

namespace dl {

// engine, skid, skid_grass, crash, chime, purchase, refusal, rain.
std::vector<std::shared_ptr<const Clip>> synthesise_effect_clips();
// A loop of a few bars: chords, bass, melody and light drums.
std::shared_ptr<const Clip> synthesise_music_clip();

}  // namespace dl
