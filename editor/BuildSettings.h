#pragma once

#include <wx/string.h>

namespace vandu {

// The settings the build tools read at every start, so that a change in the
// preferences applies to the next compile or link. A key that is not in the
// configuration store reads as what the preferences show for it.
class BuildSettings {
public:
    // Address of the leJOS API documentation: a web address or a file.
    static constexpr const char* kLejosApi = "LEJOS_API";

    // The leJOS home: the tools are below it, and they get it as LEJOS_HOME.
    static wxString lejosHome();
    // The javac program the tools run, passed to them as JAVAC.
    static wxString javac();
    // The configured API documentation, else the leJOS home's
    // "/docs/api/index.html".
    static wxString apiDocumentation();
    // The link tool keeps to the brick's original instruction set.
    static bool strictLink();
};

}  // namespace vandu
