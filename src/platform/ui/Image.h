#pragma once
// A generated picture filling its object's UiRect: a shape in a colour, optionally shown only in
// part (fill amount 0..1 by a horizontal, vertical or radial sweep), with an optional padlock.
// Disabling the component hides it.
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "ui/ShapeGeometry.h"

namespace dl {

class DrawBuilder;
class UiRect;

#define DL_IMAGE_FIELDS(FIELD)                             \
    FIELD(Color, color, Color::white())                    \
    FIELD(ImageShape, shape, ImageShape::rectangle)        \
    FIELD(float, corner_radius, 12)                        \
    FIELD(float, ring_thickness, 0.2f)                     \
    FIELD(FillMethod, fill_method, FillMethod::horizontal) \
    FIELD(float, fill_amount, 1)                           \
    FIELD(int, fill_origin, 0) /* see FillParams */        \
    FIELD(bool, fill_clockwise, true)                      \
    FIELD(bool, padlock, false)                            \
    FIELD(Color, padlock_color, 0.1f, 0.1f, 0.12f, 1)      \
    FIELD(bool, raycast_target, true)

class Image final : public Component {
public:
    DL_FIELDS(DL_IMAGE_FIELDS)

    // A multiplier the owning widget sets (a button's pressed tint).
    void set_tint(Color tint) { tint_ = tint; }
    Color tint() const { return tint_; }

    // The triangles drawn for a rect of this size (fill applied), in its local frame.
    const std::vector<Vec2>& geometry(Vec2 size);
    const std::vector<Vec2>& padlock_geometry() const { return padlock_; }
    void draw(DrawBuilder& out, const UiRect& rect);
    // Hit test in the rect's local frame: circles and rings hit inside their ellipse.
    bool hit(Vec2 local, Vec2 size) const;

private:
    struct Key {
        ImageShape shape;
        Vec2 size;
        float corner_radius, ring_thickness, fill_amount;
        FillMethod fill_method;
        int fill_origin;
        bool fill_clockwise, padlock;
        bool operator==(const Key&) const = default;
    };
    Color tint_ = Color::white();
    Key key_{};
    bool cached_ = false;
    std::vector<Vec2> triangles_;
    std::vector<Vec2> padlock_;
};

Color multiply(Color a, Color b);

}  // namespace dl
