#pragma once

#include <string>
#include <vector>

namespace vandu {

// One configuration option of a render system: its name, current value and
// the values it may take.
struct RenderOption {
    std::string name;
    std::string currentValue;
    std::vector<std::string> possibleValues;
};

// An available render system and its options, ordered by name.
struct RenderSystemOptions {
    std::string name;
    std::vector<RenderOption> options;
};

// The render system choices the preferences dialog edits: every available
// render system in the engine's order, and which one is selected. Edited in
// place; reaches the engine only through the controller's setRenderSystem.
struct RenderConfiguration {
    int selectedIndex = 0;
    std::string selectedName;
    std::vector<RenderSystemOptions> systems;

    // The selected render system's entry, or null when the index is outside.
    RenderSystemOptions* selected() {
        if (selectedIndex < 0 || selectedIndex >= int(systems.size())) return nullptr;
        return &systems[std::size_t(selectedIndex)];
    }
};

}  // namespace vandu
