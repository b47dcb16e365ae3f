#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class DefaultHardwareBufferManager;
class LogManager;
class Root;
class SceneManager;
}  // namespace Ogre

namespace vandu {

// The 3D engine's scene graph without a window or render system: a root
// whose meshes stay in system memory, the media folder's resource locations
// and one scene manager. The physics takes its meshes and node transforms
// from it. One at a time in a process (the engine's singletons).
class HeadlessSceneGraph {
public:
    // Starts the engine with its log (named logName, written nowhere) and
    // the resource locations of mediaFolder's "config/resources.cfg".
    // Locations that cannot be used are left out and said in notes; null
    // with error when the engine does not start.
    static std::unique_ptr<HeadlessSceneGraph> create(const std::string& mediaFolder, const std::string& logName,
                                                      std::vector<std::string>& notes, std::string& error);
    // The scene manager goes first, then the meshes, the root, the log and
    // the buffers.
    ~HeadlessSceneGraph();
    HeadlessSceneGraph(const HeadlessSceneGraph&) = delete;
    HeadlessSceneGraph& operator=(const HeadlessSceneGraph&) = delete;

    Ogre::Root& root() const { return *root_; }
    Ogre::SceneManager* sceneManager() const { return sceneManager_; }

private:
    HeadlessSceneGraph() = default;

    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers_;
    std::unique_ptr<Ogre::LogManager> logs_;
    std::unique_ptr<Ogre::Root> root_;
    Ogre::SceneManager* sceneManager_ = nullptr;
};

}  // namespace vandu
