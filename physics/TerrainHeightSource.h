#pragma once

#include <OGRE/OgreVector.h>

namespace vandu {

// Answers the terrain height under a point; the terrain collider asks it for
// the height of every node it needs.
class TerrainHeightSource {
public:
    virtual ~TerrainHeightSource() = default;
    virtual double heightAt(const Ogre::Vector3& point) = 0;
};

}  // namespace vandu
