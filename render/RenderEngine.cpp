/*
 * Brings OGRE up in stages and takes it down in reverse. Construction makes the root and logs,
 * adds the resource locations and settles on a render system. After it come initialiseRoot,
 * createRenderWindow and initialiseResources, in that order: the window needs an initialised root,
 * and the resources need the window. OGRE exceptions in these stages are caught and logged, so
 * callers see only false, null or an engine without a root.
 */
#include "render/RenderEngine.h"

#include <OgreException.h>
#include <OgreLogManager.h>
#include <OgreRenderSystem.h>
#include <OgreRenderSystemCapabilities.h>
#include <OgreRenderWindow.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>
#include <OgreTextureManager.h>
#include <RTShaderSystem/OgreShaderGenerator.h>
#include <RenderSystems/GL/OgreGLContext.h>

#include <vector>

#include "base/ResourceLocations.h"
#include "render/EngineLog.h"
#include "render/ShaderSchemeResolver.h"

namespace vandu {

namespace {

// Lets file names be appended directly: "conf" becomes "conf/" and "conf/" stays as it is. An
// empty folder stays empty, because a lone "/" would turn a relative "ogre.cfg" into a path at the
// file system's root.
std::string withSlash(const std::string& folder) {
    if (folder.empty() || folder.back() == '/') return folder;
    return folder + "/";
}

// Gives null both without a window and when the window refuses the attribute, so releaseContext
// and acquireContext need a single test before they touch the context.
Ogre::GLContext* glContextOf(Ogre::RenderWindow* window) {
    if (window == nullptr) return nullptr;
    Ogre::GLContext* context = nullptr;
    try {
        window->getCustomAttribute("GLCONTEXT", &context);
    } catch (const Ogre::Exception&) {
        return nullptr;  // not a GL window
    }
    return context;
}

}  // namespace

RenderEngine::RenderEngine(const std::string& configFolder) {
    const std::string folder = withSlash(configFolder);
    try {
        root_ = std::make_unique<Ogre::Root>(folder + "plugins.cfg", folder + "ogre.cfg", folder + "Ogre.log");
        // The log manager comes with the root, so this log cannot be made earlier. The first flag
        // leaves it non-default until the next line; the second echoes it to the debugger output.
        Ogre::Log* programLog = Ogre::LogManager::getSingleton().createLog(folder + "VanduMain.log", false, true);
        Ogre::LogManager::getSingleton().setDefaultLog(programLog);
    } catch (const Ogre::Exception& error) {
        // Without a root there is no 3D view; the engine log holds the reason.
        if (Ogre::LogManager::getSingletonPtr() != nullptr) log("Engine start-up failed: " + error.getDescription());
        // The root may already exist if making the log threw; dropping it makes ok() false in
        // either case. Returning here also skips the two steps below, which use the root and its
        // singletons.
        root_.reset();
        return;
    }
    addResourceLocations(folder + "resources.cfg");
    chooseRenderSystem(folder + "ogre.cfg");
}

RenderEngine::~RenderEngine() {
    if (!root_) return;
    // The order matters: removing the generator uses the material manager, and destroying the
    // window goes through the root, so both must happen while the root is alive.
    tearDownShaderGenerator();
    destroyRenderWindow();
    root_.reset();
}

void RenderEngine::log(const std::string& line) {
    EngineLog::write(line);
}

std::string RenderEngine::renderSystemName() const {
    if (!root_ || root_->getRenderSystem() == nullptr) return {};
    return root_->getRenderSystem()->getName();
}

void RenderEngine::addResourceLocations(const std::string& resourcesFile) {
    std::vector<ResourceLocation> locations;
    if (!readResourceLocations(resourcesFile, locations)) {
        log("Cannot read " + resourcesFile);
        return;
    }
    auto& resources = Ogre::ResourceGroupManager::getSingleton();
    for (const ResourceLocation& location : locations) {
        // The try sits inside the loop so that one bad location is logged and skipped while the
        // rest are still added.
        try {
            resources.addResourceLocation(location.location, location.type, location.group, false);
        } catch (const Ogre::Exception& error) {
            log("Cannot add resource location " + location.location + ": " + error.getDescription());
        }
    }
}

bool RenderEngine::chooseRenderSystem(const std::string& configFile) {
    bool restored = false;
    try {
        restored = root_->restoreConfig();
    } catch (const Ogre::Exception& error) {
        log("Cannot restore " + configFile + ": " + error.getDescription());
    }
    // A restore that threw leaves the flag false and takes the same fallback as a file without a
    // usable choice.
    if (restored && root_->getRenderSystem() != nullptr) return true;
    // No usable choice in the file: take the first render system that loaded,
    // with its default options, so that a window can still be made.
    const Ogre::RenderSystemList& available = root_->getAvailableRenderers();
    if (available.empty()) {
        log("No render system available");
        return false;
    }
    root_->setRenderSystem(available.front());
    log("Using render system " + available.front()->getName());
    return true;
}

bool RenderEngine::initialiseRoot(const std::string& title) {
    if (!root_ || root_->getRenderSystem() == nullptr) return false;
    try {
        root_->initialise(false, title);
    } catch (const Ogre::Exception& error) {
        log("Cannot initialise the engine: " + error.getDescription());
        return false;
    }
    return true;
}

Ogre::RenderWindow* RenderEngine::createRenderWindow(const std::string& name, unsigned long parentHandle,
                                                     unsigned width, unsigned height) {
    // A second call returns the existing window and ignores the new name and size; without an
    // initialised root the result is null.
    if (!root_ || !root_->isInitialised() || window_ != nullptr) return window_;
    Ogre::NameValuePairList parameters;
    parameters["title"] = name;
    // A child window of the panel's native window: it gets the full GL
    // configuration (with depth buffer), which rendering into the panel's own
    // window does not.
    parameters["parentWindowHandle"] = Ogre::StringConverter::toString(parentHandle);
    try {
        window_ = root_->createRenderWindow(name, width, height, false, &parameters);
        window_->setActive(true);
    } catch (const Ogre::Exception& error) {
        log("Cannot create the render window: " + error.getDescription());
        window_ = nullptr;
    }
    return window_;
}

bool RenderEngine::initialiseResources() {
    if (!root_ || window_ == nullptr) return false;
    try {
        // Set before the groups are initialised, since textures take the default when they are
        // created.
        Ogre::TextureManager::getSingleton().setDefaultNumMipmaps(5);
        const Ogre::RenderSystemCapabilities* capabilities = root_->getRenderSystem()->getCapabilities();
        // The generator is set up only when capabilities are reported and lack the fixed-function
        // pipeline; if that fails, no resource group is initialised.
        if (capabilities != nullptr && !capabilities->hasCapability(Ogre::RSC_FIXED_FUNCTION) &&
            !setUpShaderGenerator())
            return false;
        Ogre::ResourceGroupManager::getSingleton().initialiseAllResourceGroups();
    } catch (const Ogre::Exception& error) {
        log("Cannot initialise the resources: " + error.getDescription());
        return false;
    }
    return true;
}

bool RenderEngine::setUpShaderGenerator() {
    using Ogre::RTShader::ShaderGenerator;
    // The resolver doubles as the mark that the generator is running, for this early return, for
    // the teardown and for usesShaderGenerator.
    if (resolver_) return true;
    if (!ShaderGenerator::initialize()) {
        log("Cannot initialise the run-time shader generator");
        return false;
    }
    ShaderGenerator& generator = ShaderGenerator::getSingleton();
    for (const auto& named : root_->getSceneManagers()) generator.addSceneManager(named.second);
    resolver_ = std::make_unique<ShaderSchemeResolver>();
    Ogre::MaterialManager::getSingleton().addListener(resolver_.get());
    // Viewports made from now on draw in the generator's scheme.
    Ogre::MaterialManager::getSingleton().setActiveScheme(ShaderGenerator::DEFAULT_SCHEME_NAME);
    return true;
}

void RenderEngine::tearDownShaderGenerator() {
    if (!resolver_) return;
    // The material manager keeps only a plain pointer to the resolver, so it is unregistered
    // before the resolver is deleted; the default scheme returns before the generator goes.
    Ogre::MaterialManager::getSingleton().removeListener(resolver_.get());
    Ogre::MaterialManager::getSingleton().setActiveScheme(Ogre::MaterialManager::DEFAULT_SCHEME_NAME);
    Ogre::RTShader::ShaderGenerator::destroy();
    resolver_.reset();
}

void RenderEngine::destroyRenderWindow() {
    if (window_ == nullptr) return;
    try {
        root_->destroyRenderTarget(window_);
    } catch (const Ogre::Exception& error) {
        log("Cannot destroy the render window: " + error.getDescription());
    }
    // Cleared even when destruction threw, so the old pointer is not used again.
    window_ = nullptr;
}

// Acts on the calling thread, so the thread giving up OGRE must call it itself, before the next
// one calls acquireContext. Without a GL window both do nothing.
void RenderEngine::releaseContext() {
    if (Ogre::GLContext* context = glContextOf(window_)) context->endCurrent();
}

void RenderEngine::acquireContext() {
    if (Ogre::GLContext* context = glContextOf(window_)) context->setCurrent();
}

}  // namespace vandu
