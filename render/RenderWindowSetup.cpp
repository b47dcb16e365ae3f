#include "render/RenderWindowSetup.h"

#include <OgreRoot.h>
#include <OgreWorkQueue.h>

#include "render/RenderEngine.h"
#include "render/RenderPanel.h"
#include "render/RenderThread.h"
#include "render/SceneRegistry.h"

namespace vandu {

namespace {

// OGRE's default work queue starts worker threads with the first window. We
// give it no background work (everything loads on the render thread), and
// OGRE as installed has no lock in its log: the workers' start and stop
// lines would be written while the render thread writes its own. Without
// workers every OGRE call, and every line of its log, stays on the thread
// that owns OGRE.
void startNoEngineWorkers(Ogre::Root& root) {
    if (auto* queue = dynamic_cast<Ogre::DefaultWorkQueueBase*>(root.getWorkQueue())) queue->setWorkerThreadCount(0);
}

}  // namespace

Ogre::RenderWindow* createRenderWindow(RenderEngine& engine, RenderThread& thread, SceneRegistry& registry,
                                       RenderPanel& panel) {
    bool initialised = false;
    thread.invoke([&] {
        if (engine.ok()) startNoEngineWorkers(engine.root());
        initialised = engine.initialiseRoot("OGRE Render Window");
    });
    if (!initialised) return nullptr;

    const unsigned long handle = panel.nativeHandle();
    const wxSize size = panel.size();
    if (handle == 0 || size.GetWidth() <= 0 || size.GetHeight() <= 0) {
        RenderEngine::log("The render panel has no native window or no size");
        return nullptr;
    }

    Ogre::RenderWindow* window = nullptr;
    bool resourcesReady = false;
    thread.invoke([&] {
        window = engine.createRenderWindow("VANDU Simulation Window", handle, static_cast<unsigned>(size.GetWidth()),
                                           static_cast<unsigned>(size.GetHeight()));
        if (window == nullptr) return;
        registry.setEngine(&engine.root(), window);
        registry.addView(kStudioScene);
        registry.addView(kSimulationScene);
        resourcesReady = engine.initialiseResources();
    });
    return resourcesReady ? window : nullptr;
}

}  // namespace vandu
