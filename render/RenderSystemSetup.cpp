/*
 * Translates between the engine's live render systems and a plain RenderConfiguration, in both
 * directions. The system's name links the two: reading records the name of the current system, and
 * applying looks that name up again without consulting the index. Applying settles the system
 * first and its options second, and writes only the options of the chosen system.
 */
#include "render/RenderSystemSetup.h"

#include "render/RenderEngine.h"

#include <OgreException.h>
#include <OgreRenderSystem.h>
#include <OgreRoot.h>

#include <algorithm>

namespace vandu {

RenderConfiguration readRenderConfiguration(Ogre::Root& root) {
    RenderConfiguration configuration;
    const Ogre::RenderSystem* current = root.getRenderSystem();
    configuration.selectedName = current != nullptr ? current->getName() : std::string();
    const Ogre::RenderSystemList& available = root.getAvailableRenderers();
    for (std::size_t i = 0; i < available.size(); ++i) {
        RenderSystemOptions system;
        system.name = available[i]->getName();
        for (const auto& entry : available[i]->getConfigOptions()) {
            RenderOption option;
            option.name = entry.second.name;
            option.currentValue = entry.second.currentValue;
            option.possibleValues.assign(entry.second.possibleValues.begin(), entry.second.possibleValues.end());
            system.options.push_back(std::move(option));
        }
        std::sort(system.options.begin(), system.options.end(),
                  [](const RenderOption& a, const RenderOption& b) { return a.name < b.name; });
        // The index counts in the engine's order, which systems keeps because each pass pushes one
        // entry; without a match it keeps its default.
        if (system.name == configuration.selectedName) configuration.selectedIndex = int(i);
        configuration.systems.push_back(std::move(system));
    }
    return configuration;
}

bool applyRenderConfiguration(Ogre::Root& root, const RenderConfiguration& configuration, bool windowExists) {
    Ogre::RenderSystem* chosen = root.getRenderSystemByName(configuration.selectedName);
    if (chosen == nullptr) return false;
    // Choosing the system that is already current passes this test, so its options can still be
    // set while the window exists.
    if (windowExists && chosen != root.getRenderSystem()) {
        RenderEngine::log("The render system cannot change while the 3D view is shown: " + configuration.selectedName);
        return false;
    }
    const RenderSystemOptions* options = nullptr;
    for (const RenderSystemOptions& system : configuration.systems)
        if (system.name == configuration.selectedName) options = &system;
    if (!windowExists) root.setRenderSystem(chosen);
    // A configuration may name a system without listing it: the choice still counts, there are
    // just no options to set.
    if (options == nullptr) return true;
    for (const RenderOption& option : options->options) {
        // Caught per option, so one refusal does not keep the later ones from being set, and the
        // result stays true.
        try {
            chosen->setConfigOption(option.name, option.currentValue);
        } catch (const Ogre::Exception& error) {
            RenderEngine::log("Render option " + option.name + " refused: " + error.getDescription());
        }
    }
    return true;
}

}  // namespace vandu
