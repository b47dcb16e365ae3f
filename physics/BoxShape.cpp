/*
 * Wraps an ODE box given by its full side lengths, not half extents; size() asks ODE for them, so
 * no second copy can drift.
 */
#include "physics/BoxShape.h"

#include "physics/CollisionSpace.h"

namespace vandu {

BoxShape::BoxShape(const Ogre::Vector3& size, CollisionSpace* space)
    : CollisionShape(dCreateBox(space ? space->id() : nullptr, size.x, size.y, size.z)) {}

Ogre::Vector3 BoxShape::size() const {
    dVector3 lengths;
    dGeomBoxGetLengths(geometry(), lengths);
    return Ogre::Vector3(static_cast<Ogre::Real>(lengths[0]), static_cast<Ogre::Real>(lengths[1]),
                         static_cast<Ogre::Real>(lengths[2]));
}

}  // namespace vandu
