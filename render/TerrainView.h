#pragma once

#include <string>

#include <OgreMesh.h>
#include <OgreRay.h>
#include <OgreVector.h>

#include "physics/TerrainConfig.h"
#include "physics/TerrainHeightMap.h"

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
}  // namespace Ogre

namespace vandu {

// The terrain's picture: the height field of "terrain.cfg" (the very heights
// the physics terrain uses, so what is seen is what the robots drive on),
// drawn as a lit mesh with the configuration's "WorldTexture" stretched over
// the square and, when given, its "DetailTexture" repeated on top. It also
// answers where a ray first meets the surface, for the placement marker.
//
// Used on the thread that owns OGRE.
class TerrainView {
public:
    static constexpr const char* nodeName = "Terrain_Node";
    static constexpr const char* entityName = "Terrain_Entity";
    static constexpr const char* meshName = "VanduTerrain";
    static constexpr const char* materialName = "VanduTerrain/Material";

    TerrainView() = default;
    ~TerrainView();
    TerrainView(const TerrainView&) = delete;
    TerrainView& operator=(const TerrainView&) = delete;

    // Reads the configuration and its height map and adds the terrain to the
    // scene manager under a node of its own, replacing an earlier one. False
    // with error set when there is no usable terrain (nothing is drawn then);
    // a missing picture is reported in error but the terrain is still drawn
    // (flat for a missing height map, untextured for a missing texture).
    bool load(Ogre::SceneManager& sceneManager, const std::string& terrainCfg, std::string& error);
    // Takes the terrain out of its scene manager. The scene manager must still
    // exist (unload before it is cleared or destroyed).
    void unload();
    bool isLoaded() const { return entity_ != nullptr; }

    const TerrainHeightMap& heights() const { return heights_; }
    const TerrainConfig& config() const { return config_; }
    double sideLength() const { return heights_.sideLength(); }

    // The first point where the ray meets the surface of the terrain square,
    // walking the cells the ray crosses and testing their two triangles.
    bool intersect(const Ogre::Ray& ray, Ogre::Vector3& point) const;

private:
    void buildMesh();
    void buildMaterial(std::string& error);

    TerrainConfig config_;
    TerrainHeightMap heights_;
    Ogre::SceneManager* sceneManager_ = nullptr;
    Ogre::SceneNode* node_ = nullptr;
    Ogre::Entity* entity_ = nullptr;
    Ogre::MeshPtr mesh_;
};

}  // namespace vandu
