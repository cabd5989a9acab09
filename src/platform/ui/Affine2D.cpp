/*
 * Combines two scissor rectangles, where a clip of zero width means unlimited and so yields the
 * other one unchanged.
 */
#include "ui/Affine2D.h"

#include <algorithm>

namespace dl {

ClipRect intersect(const ClipRect& a, const ClipRect& b) {
    if (a.none()) return b;
    if (b.none()) return a;
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.x + a.w, b.x + b.w), y1 = std::min(a.y + a.h, b.y + b.h);
    // The width must not be 0 here, or the empty result would read as "no clipping" and show
    // everything.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 1, 0};
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace dl
