/*
 * Turns the object a little each frame, in proportion to the frame's length: at 30 degrees per
 * second, a frame of 0.1 s turns it 3 degrees.
 */
#include "render/Spinner.h"

#include "core/Registry.h"
#include "core/Time.h"
#include "core/Transform.h"

namespace dl {

void Spinner::update() {
    transform().rotate(axis, degrees_per_second * time().delta(), Space::Self);
}

}  // namespace dl

DL_COMPONENT_AS(dl::Spinner, Spinner) {
    t.field("axis", &dl::Spinner::axis);
    t.field("degrees_per_second", &dl::Spinner::degrees_per_second);
    t.op("set_degrees_per_second", &dl::Spinner::set_degrees_per_second);
    t.property<bool>("enabled", &dl::Component::enabled, &dl::Component::set_enabled);
}
