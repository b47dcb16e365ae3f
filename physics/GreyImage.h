#pragma once

#include <string>
#include <vector>

namespace vandu {

// An image file read as grey levels 0..1 (the luminance of each pixel).
// Used for the terrain's height map and for the brightness of its texture.
// Reads PNG, JPEG, BMP, TGA and PNM (PGM, PPM) files through wxWidgets'
// image handlers, with no display needed.
class GreyImage {
public:
    // False (and an empty image) when the file is missing, is not a picture
    // of a known kind, or is unreasonably large; error then says why.
    bool load(const std::string& path, std::string& error);

    int width() const { return width_; }
    int height() const { return height_; }
    bool empty() const { return levels_.empty(); }
    // Pixel (x, y), clamped to the image; 0 for an empty image.
    float level(int x, int y) const;

private:
    int width_ = 0;
    int height_ = 0;
    std::vector<float> levels_;
};

}  // namespace vandu
