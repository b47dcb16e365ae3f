#pragma once

#include <OGRE/OgreVector.h>
#include <ode/ode.h>

#include <string>
#include <vector>

namespace vandu {

class CollisionSpace;
class PhysicsWorld;

// Asks where the shapes of different owners (robots, obstacles, the maze:
// the owners of their collision spaces) overlap, without contacts, joints or
// the contact rule: for the report of a project whose things start
// overlapping and for finding a free spot to place a new thing. Shapes of
// spaces without owner, and the ignored ones (the terrain, which everything
// stands on), count as no one's.
class OverlapProbe {
public:
    OverlapProbe(PhysicsWorld& world, std::vector<dGeomID> ignored);

    // The owners with a shape that reaches deeper than minDepth into a shape
    // of another owner, sorted as a reader looks for them ("Robot R2" before
    // "Robot R10"). Two shapes without bodies never count: they
    // never move into each other.
    std::vector<std::string> overlappingOwners(double minDepth) const;

    // Whether an upright box of size centred at centre meets no shape of an
    // owner, leaving out the shapes of the space skipped (the thing being
    // placed).
    bool boxIsFree(const Ogre::Vector3& centre, const Ogre::Vector3& size,
                   const CollisionSpace* skipped) const;

    // The owner of a shape's space, or null when it counts as no one's.
    const std::string* ownerOf(dGeomID shape) const;

private:
    PhysicsWorld& world_;
    std::vector<dGeomID> ignored_;
};

// The box around every shape of space, as min x, max x, min y, max y,
// min z, max z; false for a space without shapes.
bool boundsOf(const CollisionSpace& space, dReal bounds[6]);

}  // namespace vandu
