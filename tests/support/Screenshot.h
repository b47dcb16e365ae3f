#pragma once

#include <string>
#include <vector>

namespace vandu::testing {

// Writes a picture of the whole X screen to path (ImageMagick's import);
// false when that failed.
bool keepScreenshot(const std::string& path);

// A screenshot of the X server's root window as RGB pixels.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;

    // Writes path (a PNG) and reads it back.
    bool take(const std::string& path);
    // Colour at (x, y) as 0xRRGGBB; 0xFFFFFFFF outside.
    unsigned at(int x, int y) const;
    // Colour at (x, y) as its parts; black outside.
    void at(int x, int y, int& r, int& g, int& b) const;
    // How many pixels of the rectangle [x0, x1) x [y0, y1) have the colour.
    int count(int x0, int y0, int x1, int y1, unsigned colour) const;
};

}  // namespace vandu::testing
