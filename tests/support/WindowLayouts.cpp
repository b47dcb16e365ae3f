/*
 * Loads the named XRC layouts into wxWidgets' global resource object, after registering the
 * handlers they need, and stops at the first failure, keeping those already loaded.
 */
#include "tests/support/WindowLayouts.h"

#include "base/MediaPaths.h"

#include <wx/image.h>
#include <wx/xrc/xmlres.h>

#include <cstdio>

namespace vandu::testing {

bool loadWindowLayouts(std::initializer_list<const char*> layouts) {
    wxInitAllImageHandlers();
    wxXmlResource::Get()->InitAllHandlers();
    for (const char* layout : layouts) {
        if (!wxXmlResource::Get()->Load(xrcPath(layout))) {
            std::fprintf(stderr, "cannot load the layout %s\n", layout);
            return false;
        }
    }
    return true;
}

}  // namespace vandu::testing
