#pragma once

#include "physics/CollisionShape.h"

namespace vandu {

class CollisionSpace;

class BoxShape : public CollisionShape {
public:
    // space may be null: a box encapsulated by an OffsetShape lives in none.
    BoxShape(const Ogre::Vector3& size, CollisionSpace* space);
    Ogre::Vector3 size() const;
};

}  // namespace vandu
