#pragma once
// Ray casts and contacts find a static mesh's triangles through their bounding boxes. A long thin
// triangle across a map (a slice of a big disc's fan, a strip of road cut corner to corner) has a
// box far bigger than itself, so every ray anywhere near it tests it, and a map with a few
// hundred of them tests dozens of triangles per wheel ray. These are cut along their longest
// edge until their boxes fit them: the same surface, in more triangles that each cover less.
#include <vector>

namespace dl {

struct LooseTriangleLimits {
    // A triangle is cut while the largest face of its bounding box exceeds this (m²) ... Smaller
    // pieces test fewer triangles per ray but take longer to sort into the mesh's tree when a
    // scene loads: on City, 181 m boxes halve a frame's ray work and cost less at load than
    // the static batches headless runs no longer build.
    float max_box_face = 32768;
    // ... and is more than this many times the triangle's own area.
    float looseness = 4;
};

// Cuts loose triangles of an indexed mesh (xyz per vertex, three indices per triangle), keeping
// each piece's winding. Cuts share the midpoint of an edge, so neighbours stay joined. Returns
// how many triangles were added.
int split_loose_triangles(std::vector<float>& xyz, std::vector<int>& indices, const LooseTriangleLimits& limits = {});

}  // namespace dl
