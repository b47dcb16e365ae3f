#pragma once

#include <initializer_list>

namespace vandu::testing {

// Readies wx's image and layout handlers and loads the named layouts of the
// media folder, as the application does before its windows are made; false,
// with a line on standard error, when a layout cannot be loaded.
bool loadWindowLayouts(std::initializer_list<const char*> layouts);

}  // namespace vandu::testing
