#pragma once

#include <memory>
#include <string>

namespace Ogre {
class Root;
class RenderWindow;
class SceneManager;
}  // namespace Ogre

namespace vandu {

class ShaderSchemeResolver;

// The 3D engine's start-up and the engine objects the whole run shares: the
// root with its plug-ins, configuration and logs, the resource locations,
// the render window and, for render systems without a fixed-function
// pipeline, the run-time shader generator.
//
// Construction and destruction run on the GUI thread; every other operation
// on the thread that owns OGRE at the time (the render thread once it runs).
class RenderEngine {
public:
    // configFolder holds "plugins.cfg", "ogre.cfg" and "resources.cfg"; the
    // logs "Ogre.log" and "VanduMain.log" are written there, and
    // "VanduMain.log" becomes the default log.
    explicit RenderEngine(const std::string& configFolder);
    ~RenderEngine();
    RenderEngine(const RenderEngine&) = delete;
    RenderEngine& operator=(const RenderEngine&) = delete;

    Ogre::Root& root() { return *root_; }
    // False when the root could not be made; nothing else works then.
    bool ok() const { return root_ != nullptr; }
    // The render system chosen from "ogre.cfg" (or the first available one
    // when the file names none that loaded), or empty.
    std::string renderSystemName() const;

    // A progress line in the program's log, at the normal level.
    static void log(const std::string& line);

    // Initialises the root without an automatic window.
    bool initialiseRoot(const std::string& title);
    // Creates the render window as a child of the native window parentHandle
    // and makes it active. Returns null on failure (the reason is logged).
    Ogre::RenderWindow* createRenderWindow(const std::string& name, unsigned long parentHandle, unsigned width,
                                           unsigned height);
    // Default texture mipmaps, the shader generator where the render system
    // needs one (with every scene manager made so far), and all resource groups.
    bool initialiseResources();
    Ogre::RenderWindow* renderWindow() const { return window_; }
    // Destroys the render window; before the native parent window goes.
    void destroyRenderWindow();

    // The render window's GL context may be current on one thread only:
    // the thread that stops using OGRE releases it, the next one takes it.
    void releaseContext();
    void acquireContext();

    bool usesShaderGenerator() const { return resolver_ != nullptr; }

private:
    bool chooseRenderSystem(const std::string& configFile);
    void addResourceLocations(const std::string& resourcesFile);
    bool setUpShaderGenerator();
    void tearDownShaderGenerator();

    std::unique_ptr<Ogre::Root> root_;
    Ogre::RenderWindow* window_ = nullptr;
    std::unique_ptr<ShaderSchemeResolver> resolver_;
};

}  // namespace vandu
