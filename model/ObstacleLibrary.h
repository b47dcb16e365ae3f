#pragma once

#include "model/Obstacle.h"

#include <string>
#include <vector>

namespace vandu {

// The obstacle templates of the media folder's "/obstacles/": for a base
// name B, the files B.mesh, B.material, a picture (B.bmp, B.gif, B.xbm or
// B.xpm) and a description B.xml whose root gives "mass" (and "type").
// Templates missing any of these are left out.
class ObstacleLibrary {
public:
    // The process-wide library, built from the media folder on first request
    // and never rebuilt.
    static const ObstacleLibrary& instance();

    // A library built from a folder of its own (for tests).
    explicit ObstacleLibrary(const std::string& folder);

    // In the folder's listing order; never changes after construction.
    const std::vector<Obstacle>& templates() const { return templates_; }

private:
    void addTemplate(const std::string& folder, const std::string& fileName);

    std::vector<Obstacle> templates_;
};

}  // namespace vandu
