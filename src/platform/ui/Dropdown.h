#pragma once
// A drop-down list: shows options[value] as its caption; a tap opens the list of options below
// it (drawn above everything else on its canvas), a tap on an entry selects it and closes the
// list, a tap anywhere else closes it. on_value_changed gets the new index. A scene may give the
// entries in a second language too; use_alternative_options puts them in place.
#include <string>
#include <vector>

#include "core/Component.h"
#include "core/FieldList.h"
#include "ui/PointerHandler.h"
#include "ui/TextMesh.h"
#include "ui/UiBinding.h"

namespace dl {

class DrawBuilder;
class UiRect;

#define DL_DROPDOWN_FIELDS(FIELD)                                    \
    FIELD(std::vector<std::string>, options)                         \
    /* The entries in the scene's other language, indexed like options; empty: none given. */ \
    FIELD(std::vector<std::string>, alternative_options)             \
    FIELD(int, value, 0)                                             \
    FIELD(bool, interactable, true)                                  \
    FIELD(float, font_size, 22)                                      \
    FIELD(Color, text_color, Color::white())                         \
    FIELD(Color, list_color, 0.12f, 0.13f, 0.16f, 0.96f)             \
    FIELD(Color, highlight_color, 0.25f, 0.45f, 0.85f, 1)            \
    FIELD(float, item_height, 0) /* 0: the drop-down's own height */ \
    FIELD(ValueBindings, on_value_changed)

class Dropdown final : public Component, public PointerHandler {
public:
    DL_FIELDS(DL_DROPDOWN_FIELDS)

    bool is_open() const { return open_; }
    void show();
    void hide();
    void set_value(int index);
    // Shows the alternative entries instead of the authored ones. An entry without an
    // alternative keeps its text, with one log line.
    void use_alternative_options();
    // The entry the closed drop-down shows; empty when value is not an entry.
    std::string caption() const;

    // The entry under a window point while open, else -1.
    int item_at(Vec2 window_point) const;

    void start() override;
    void on_disable() override;
    bool pointer_down(const PointerEvent& e) override;
    void pointer_up(const PointerEvent& e, bool over) override;
    void arrange() override;

    void draw_caption(DrawBuilder& out, const UiRect& rect);
    void draw_list(DrawBuilder& out, const UiRect& rect);

private:
    float row_height(const UiRect& rect) const;
    void notify_if_changed();
    bool open_ = false;
    bool ready_ = false;
    int notified_ = 0;
    int pressed_item_ = -1;
    bool pressed_caption_ = false;
    TextMesh caption_;
    std::vector<TextMesh> items_;
};

}  // namespace dl
