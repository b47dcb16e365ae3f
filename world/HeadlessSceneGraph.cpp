/*
 * Brings up the Ogre engine far enough to hold meshes and scene nodes, with nothing to draw on.
 * create makes the buffers, the log and the root in that order, does by hand the set-up a render
 * window would bring, then registers the media locations. The destructor undoes it in reverse.
 */
#include "world/HeadlessSceneGraph.h"

#include "base/ResourceLocations.h"

#include <OGRE/OgreDefaultHardwareBufferManager.h>
#include <OGRE/OgreException.h>
#include <OGRE/OgreLogManager.h>
#include <OGRE/OgreMaterialManager.h>
#include <OGRE/OgreMeshManager.h>
#include <OGRE/OgreResourceGroupManager.h>
#include <OGRE/OgreRoot.h>
#include <OGRE/OgreSceneManager.h>

namespace vandu {

std::unique_ptr<HeadlessSceneGraph> HeadlessSceneGraph::create(const std::string& mediaFolder,
                                                               const std::string& logName,
                                                               std::vector<std::string>& notes, std::string& error) {
    std::unique_ptr<HeadlessSceneGraph> graph(new HeadlessSceneGraph);
    try {
        graph->buffers_ = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        graph->logs_ = std::make_unique<Ogre::LogManager>();
        // Made before the root, which would otherwise open a log of its own. The last argument
        // suppresses the file.
        graph->logs_->createLog(logName, true, false, true);
        graph->root_ = std::make_unique<Ogre::Root>("", "", "");
        Ogre::MaterialManager::getSingleton().initialise();
        Ogre::MeshManager::getSingleton()._initialise();
        std::vector<ResourceLocation> locations;
        const std::string config = mediaFolder + "/config/resources.cfg";
        if (!readResourceLocations(config, locations)) notes.push_back("cannot read " + config);
        auto& resources = Ogre::ResourceGroupManager::getSingleton();
        for (const ResourceLocation& location : locations) {
            // Caught here, one bad location costs a note; the outer handler would give up the
            // whole graph.
            try {
                resources.addResourceLocation(location.location, location.type, location.group, false);
            } catch (const Ogre::Exception& e) {
                notes.push_back("cannot use resource location " + location.location + ": " + e.getDescription());
            }
        }
        graph->sceneManager_ = graph->root_->createSceneManager();
    } catch (const Ogre::Exception& e) {
        error = "cannot start the 3D engine's scene graph: " + e.getDescription();
        return nullptr;
    }
    return graph;
}

// Also runs on a half-built graph when create gives up, hence the checks. Meshes hold hardware
// buffers, so they must go while the buffer manager still lives.
HeadlessSceneGraph::~HeadlessSceneGraph() {
    if (root_ && sceneManager_ != nullptr) root_->destroySceneManager(sceneManager_);
    if (Ogre::MeshManager::getSingletonPtr() != nullptr) Ogre::MeshManager::getSingleton().removeAll();
    root_.reset();
    logs_.reset();
    buffers_.reset();
}

}  // namespace vandu
