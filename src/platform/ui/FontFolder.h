#pragma once
// Where the UI's TrueType fonts are: the folder the app sets (the content root's fonts/), else a
// content/fonts folder found upward from the current directory or from the executable.
#include <filesystem>

namespace dl {

// Sets the folder (empty: search again) and drops every font and glyph atlas loaded so far.
void set_font_folder(const std::filesystem::path& folder);
// The folder set, else the one found by the search; empty when there is none.
std::filesystem::path font_folder();
// Counts set_font_folder calls, so cached text layouts know their glyphs went away.
unsigned font_generation();

}  // namespace dl
