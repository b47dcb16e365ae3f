#pragma once

#include <ode/ode.h>

namespace vandu {

class PhysicsWorld;

// Collides the shapes of one space with each other. Nested spaces are
// descended into: a space meets another space or a shape through
// dSpaceCollide2, and a nested space with internal collisions on is also
// collided by itself. Shape pairs make contact joints in the world's contact
// group through the world's contact filter.
void collideSpace(PhysicsWorld& world, dSpaceID space);

}  // namespace vandu
