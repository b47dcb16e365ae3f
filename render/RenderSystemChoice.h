#pragma once

namespace vandu {

struct RenderConfiguration;

// What the preferences dialog asks of the 3D side: the render system choice
// it edits, and making that choice the engine's. GUI thread.
class RenderSystemChoice {
public:
    virtual ~RenderSystemChoice() = default;
    // The engine's render systems and its current choice, read from the
    // engine on first request; edits made in it stay for the next dialog.
    virtual RenderConfiguration& renderConfiguration() = 0;
    // Makes the configuration's chosen render system the engine's, with its
    // options; false when the engine has no render system of that name.
    virtual bool setRenderSystem(const RenderConfiguration& configuration) = 0;
};

}  // namespace vandu
