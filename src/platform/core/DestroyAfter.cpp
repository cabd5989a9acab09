/*
 * Its start asks the engine to destroy the object after the delay, counted from then.
 */
#include "core/DestroyAfter.h"

#include "core/Engine.h"
#include "core/Registry.h"

namespace dl {

void DestroyAfter::start() { game_object().scene().engine().destroy(game_object(), seconds); }

}  // namespace dl

DL_COMPONENT_AS(dl::DestroyAfter, DestroyAfter) { t.field("seconds", &dl::DestroyAfter::seconds); }
