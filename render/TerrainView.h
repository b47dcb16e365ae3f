#pragma once

#include <optional>
#include <string>
#include <vector>

#include <OgreAxisAlignedBox.h>
#include <OgreRay.h>
#include <OgreSceneManager.h>
#include <OgreVector.h>

#include "physics/TerrainConfig.h"
#include "physics/TerrainHeightMap.h"

namespace Ogre {
class ManualObject;
class SceneNode;
}  // namespace Ogre

namespace vandu {

// The terrain's picture: the height field of "terrain.cfg" (the very heights
// the physics terrain uses, so what is seen is what the robots drive on),
// drawn as a lit mesh with the configuration's "WorldTexture" stretched over
// the square and, when given, its "DetailTexture" repeated on top. The mesh
// is cut into square tiles so that the camera's view culls what it does not
// see. Each tile can be drawn with every node or with every second, fourth,
// eighth or sixteenth; each tile shows the coarsest of these whose surface
// strays from the full height field, seen from the camera, by no more than
// the configuration's "MaxPixelError" pixels on the screen (one without it).
// So the flat arena is drawn with a few large triangles, hills near the
// camera with every node, and far hills coarser the farther they are. A
// skirt hanging from each tile's edges, deeper than the two neighbours can
// stray together, hides the seams between tiles of different detail. A
// tile's level is built the first time it is needed, so that opening a
// world builds only what the first view shows.
// It also answers where a ray first meets the surface, for the placement
// marker, always from the full height field.
//
// Used on the thread that owns OGRE.
class TerrainView : public Ogre::SceneManager::Listener {
public:
    // The terrain's node; each tile hangs on a child node of its own.
    static constexpr const char* nodeName = "Terrain_Node";
    // Tile (i, j) at detail level l is the object "Terrain_Tile_<i>_<j>_<l>";
    // level l uses every 2^l-th node.
    static constexpr const char* tilePrefix = "Terrain_Tile_";
    static constexpr int detailLevels = 5;
    static constexpr const char* materialName = "VanduTerrain/Material";
    // Cells along each side of a tile (the last tiles may be smaller).
    static constexpr int tileCells = 32;
    // The most a shown level may stray from the full height field, in
    // pixels of the view: the configuration's "MaxPixelError" within
    // [minPixelError, maxPixelError], else defaultPixelError.
    static constexpr double defaultPixelError = 1.0;
    static constexpr double minPixelError = 0.5;
    static constexpr double maxPixelError = 4.0;
    // Pixels per world unit at distance 1 (the view's height in pixels over
    // twice the tangent of half its vertical field of view) of an 800 x 600
    // view with OGRE's default field of view of 45 degrees.
    static constexpr double defaultProjection = 724.26;

    TerrainView() = default;
    ~TerrainView() override;
    TerrainView(const TerrainView&) = delete;
    TerrainView& operator=(const TerrainView&) = delete;

    // Reads the configuration and its height map and adds the terrain to the
    // scene manager under a node of its own, replacing an earlier one. False
    // with error set when there is no usable terrain (nothing is drawn then).
    // A missing picture is reported in error too, but the terrain is still
    // drawn and true returned (flat for a missing height map, untextured for
    // a missing texture).
    bool load(Ogre::SceneManager& sceneManager, const std::string& terrainCfg, std::string& error);
    // Takes the terrain out of its scene manager. The scene manager must still
    // hold it (unload before the scene is cleared or destroyed); after a
    // clear, forget() drops the pointers without touching the scene.
    void unload();
    void forget();
    bool isLoaded() const { return node_ != nullptr; }

    const TerrainHeightMap& heights() const { return heights_; }
    const TerrainConfig& config() const { return config_; }
    double sideLength() const { return heights_.sideLength(); }
    // The tiles at full detail, row by row along z: section 0 the surface,
    // section 1 the skirt. Builds those not built yet.
    std::vector<Ogre::ManualObject*> tiles();
    // Tile (ti, tj) at a detail level, built if it was not; null outside.
    Ogre::ManualObject* tile(int ti, int tj, int level);
    // How far the surface of tile (ti, tj) at a detail level strays from the
    // full height field, in height: the largest difference at the nodes the
    // level leaves out (0 for the full level); negative outside.
    double levelError(int ti, int tj, int level) const;
    // The detail level a tile shows when its nearest point is distance away
    // in a view of the given projection: the coarsest whose error, seen from
    // there, stays within pixelError pixels.
    static int levelFor(const double (&errors)[detailLevels], double distance, double projection,
                        double pixelError);
    double pixelError() const { return pixelError_; }
    // Before each view's scene graph is updated: each tile shows its level
    // for the camera (objects built here are in the node's bounds in time).
    void preUpdateSceneGraph(Ogre::SceneManager* source, Ogre::Camera* camera) override;
    void showLevelsFor(const Ogre::Vector3& eye, double projection = defaultProjection);

    // The first point where the ray meets the surface of the terrain square
    // (either side), walking the cells the ray crosses in order and testing
    // their two triangles. False when it meets none.
    bool intersect(const Ogre::Ray& ray, Ogre::Vector3& point) const;
    // Height of the surface at (x, z); outside the square, at the nearest
    // point of its edge. 0 without a usable terrain.
    double groundHeight(double x, double z) const;
    // The point of the surface that the ray's direction points at most
    // nearly (the smallest angle seen from the ray's origin), for a line of
    // sight that meets no terrain. False without a usable terrain.
    bool nearestToSight(const Ogre::Ray& ray, Ogre::Vector3& point) const;

private:
    // Where tile (ti, tj) is in tiles_, if it and the level exist.
    std::optional<std::size_t> tileIndex(int ti, int tj, int level) const;
    void buildMaterial(std::string& error);
    struct Tile;
    Ogre::ManualObject* levelOf(Tile& tile, int level);
    Ogre::ManualObject* buildTile(const Tile& tile, int level);
    double surfaceError(const Tile& tile, int level) const;
    std::vector<int> levelNodes(int first, int cells, int level) const;
    bool hitCell(int i, int j, const double origin[3], const double direction[3], double& t) const;
    double node(int i, int j) const { return heights_.nodeHeight(i, j); }

    TerrainConfig config_;
    TerrainHeightMap heights_;
    double lowest_ = 0.0, highest_ = 0.0;
    double detailRepeats_ = 1.0;
    double pixelError_ = defaultPixelError;
    Ogre::SceneManager* sceneManager_ = nullptr;
    Ogre::SceneNode* node_ = nullptr;
    struct Tile {
        int firstI = 0, firstJ = 0, cellsI = 0, cellsJ = 0;
        Ogre::AxisAlignedBox bounds;
        Ogre::SceneNode* node = nullptr;                // with the first level built
        Ogre::ManualObject* levels[detailLevels] = {};  // null until built
        double errors[detailLevels] = {};               // levelError
        double seamDepth = 0;  // how deep its skirts hang, below the edge
        int shown = -1;        // none yet
    };
    std::vector<Tile> tiles_;
};

}  // namespace vandu
