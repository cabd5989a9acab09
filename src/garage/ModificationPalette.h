#pragma once
// The colours of the three colour categories, by variant. Paint runs from amber to grey; neon and
// glass run the other way, from grey (neon's fully transparent, so variant 0 is no neon) to amber.
#include "math/Math.h"

enum class PaletteColumn { Paint, Neon, Glass };

// The colour of `variant` in that column, or nullptr for a variant outside 0..6: the caller then
// leaves the colour as it was.
const dl::Color* PaletteColor(PaletteColumn column, int variant);
