#pragma once
// Splits a body's mass among its wheels by their positions around the centre of mass: the
// shares sum to the mass and balance about the centre of mass, as evenly as that allows (equal
// shares for a symmetric car).
#include <vector>

namespace dl {

class RigidBody;
class PhysicsWheel;

void split_sprung_mass(RigidBody& body, const std::vector<PhysicsWheel*>& wheels);

}  // namespace dl
