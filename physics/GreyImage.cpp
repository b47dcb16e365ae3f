#include "physics/GreyImage.h"

#include <OGRE/OgreColourValue.h>
#include <OGRE/OgreDataStream.h>
#include <OGRE/OgreException.h>
#include <OGRE/OgreImage.h>

#include <algorithm>
#include <fstream>
#include <memory>

namespace vandu {

bool GreyImage::load(const std::string& path, std::string& error) {
    width_ = height_ = 0;
    levels_.clear();
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    const auto dot = path.find_last_of('.');
    const std::string extension = dot == std::string::npos ? std::string() : path.substr(dot + 1);
    // OGRE reports undecodable images by throwing; the image is a user's
    // file, so that must end here as a plain failure.
    try {
        auto stream = std::make_shared<Ogre::FileStreamDataStream>(&file, false);
        Ogre::Image image;
        image.load(stream, extension);
        const auto w = static_cast<int>(image.getWidth());
        const auto h = static_cast<int>(image.getHeight());
        if (w <= 0 || h <= 0) {
            error = path + " holds no pixels";
            return false;
        }
        levels_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                const Ogre::ColourValue c = image.getColourAt(x, y, 0);
                const float grey = 0.299f * c.r + 0.587f * c.g + 0.114f * c.b;
                levels_[static_cast<std::size_t>(y) * w + x] = std::clamp(grey, 0.0f, 1.0f);
            }
        }
        width_ = w;
        height_ = h;
        return true;
    } catch (const Ogre::Exception& e) {
        error = path + ": " + e.getDescription();
        levels_.clear();
        return false;
    }
}

float GreyImage::level(int x, int y) const {
    if (levels_.empty()) {
        return 0.0f;
    }
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return levels_[static_cast<std::size_t>(y) * width_ + x];
}

}  // namespace vandu
