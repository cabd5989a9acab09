#pragma once
// A drop-down list: shows options[value] as its caption; a tap opens the list of options below
// it (drawn above everything else on its canvas), a tap on an entry selects it and closes the
// list, a tap anywhere else closes it. on_value_changed gets the new index.
#include <string>
#include <vector>

#include "core/Component.h"
#include "ui/PointerHandler.h"
#include "ui/TextMesh.h"
#include "ui/UiBinding.h"

namespace dl {

class DrawBuilder;
class UiRect;

class Dropdown final : public Component, public PointerHandler {
public:
    std::vector<std::string> options;
    int value = 0;
    bool interactable = true;
    float font_size = 22;
    Color text_color = Color::white();
    Color list_color{0.12f, 0.13f, 0.16f, 0.96f};
    Color highlight_color{0.25f, 0.45f, 0.85f, 1};
    float item_height = 0;  // 0: the drop-down's own height
    ValueBindings on_value_changed;

    bool is_open() const { return open_; }
    void show();
    void hide();
    void set_value(int index);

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
