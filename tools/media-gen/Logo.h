#pragma once

#include "tools/media-gen/Canvas.h"

namespace vandu::media {

// The program's logo, an RCX-like brick on wheels beside the name, drawn into
// the design box (0, 0)-(512, 256) of `canvas` (scale the canvas to fit).
void drawLogo(Canvas& canvas);

}  // namespace vandu::media
