#pragma once
// What the UI hands the renderer each frame: textured, coloured triangles in window pixels
// (origin top left), drawn in order after the 3D scene. Texture 0 is plain white.
#include <cstdint>
#include <vector>

#include "math/Math.h"

namespace dl {

struct Vertex2D {
    Vec2 position;  // window pixels, origin top left
    Vec2 uv;
    Color color;
};

// A texture the UI owns (a glyph atlas, a generated picture). Pixels are RGBA8, row by row from
// the top. `version` changes whenever the pixels change so the renderer re-uploads.
struct Texture2D {
    std::uint32_t id = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    std::uint64_t version = 0;
};

struct DrawCommand2D {
    std::uint32_t texture = 0;  // 0: white
    std::uint32_t first_index = 0;
    std::uint32_t index_count = 0;
    // Scissor in window pixels; width 0 means none.
    int clip_x = 0, clip_y = 0, clip_w = 0, clip_h = 0;
};

struct DrawList2D {
    std::vector<Vertex2D> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<DrawCommand2D> commands;
    std::vector<const Texture2D*> textures;  // every texture a command names, valid this frame

    void clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
        textures.clear();
    }
};

// Whether one plain, opaque, unclipped rectangle of the list covers the whole window, so nothing
// drawn before it (the 3D scene under a loading page) can show.
bool covers_window(const DrawList2D& list, int width, int height);

// The list the renderer draws after the scene this frame; the UI fills it.
DrawList2D& ui_draw_list();

}  // namespace dl
