#include "data/CarInput.h"

#include "core/Registry.h"

// Known to the registry by name, so a reference to it reads "ref<CarInput>"; content cannot add
// one, only a component that fills it.
DL_COMPONENT(CarInput) {}
