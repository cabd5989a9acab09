#pragma once
// A component that is in its RenderList exactly while it is enabled on an active object.
#include "core/Component.h"
#include "render/RenderList.h"

namespace dl {

template <class Self, RenderList<Self> RenderRegistry::*List>
class ListedComponent : public Component {
public:
    ~ListedComponent() override { leave(); }
    void on_enable() override { (render_registry().*List).add(static_cast<Self&>(*this)); }
    void on_disable() override { leave(); }

private:
    friend class RenderList<Self>;
    void leave() {
        if (render_list_index_ >= 0) (render_registry().*List).remove(static_cast<Self&>(*this));
    }
    int render_list_index_ = -1;
};

}  // namespace dl
