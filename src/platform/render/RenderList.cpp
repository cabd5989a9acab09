/*
 * Builds the one shared render registry on first use.
 */
#include "render/RenderList.h"

namespace dl {

RenderRegistry& render_registry() {
    static RenderRegistry registry;
    return registry;
}

}  // namespace dl
