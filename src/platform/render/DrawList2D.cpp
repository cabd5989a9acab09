#include "render/DrawList2D.h"

namespace dl {

DrawList2D& ui_draw_list() {
    static DrawList2D list;
    return list;
}

}  // namespace dl
