/*
 * Captures the screen with ImageMagick's command-line tools and turns the picture into raw bytes
 * that tests can query. The picture goes through a temporary PPM file because that format needs no
 * image library to read.
 */
#include "tests/support/Screenshot.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace vandu::testing {

bool keepScreenshot(const std::string& path) {
    const std::string command = "import -window root '" + path + "' 2>/dev/null";
    return std::system(command.c_str()) == 0;
}

bool Screenshot::take(const std::string& path) {
    const std::string ppm = path + ".ppm";
    if (!keepScreenshot(path)) return false;
    const std::string convert = "convert '" + path + "' '" + ppm + "'";
    if (std::system(convert.c_str()) != 0) return false;
    std::ifstream file(ppm, std::ios::binary);
    std::string magic;
    int maxValue = 0;
    file >> magic >> width >> height >> maxValue;
    // Exactly one whitespace byte parts the header from the pixels; left unread, it would shift
    // all colours by one byte.
    file.get();
    if (magic != "P6" || maxValue != 255 || width <= 0 || height <= 0) return false;
    rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    file.read(reinterpret_cast<char*>(rgb.data()), static_cast<std::streamsize>(rgb.size()));
    std::error_code ignored;
    std::filesystem::remove(ppm, ignored);
    return static_cast<std::size_t>(file.gcount()) == rgb.size();
}

unsigned Screenshot::at(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height) return 0xFFFFFFFFu;
    // Rows lie one after another, 3 bytes a pixel: with width 640, pixel (2, 1) starts at (640 +
    // 2) * 3 = 1926.
    const std::size_t i = (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + std::size_t(x)) * 3;
    return (unsigned(rgb[i]) << 16) | (unsigned(rgb[i + 1]) << 8) | rgb[i + 2];
}

void Screenshot::at(int x, int y, int& r, int& g, int& b) const {
    r = g = b = 0;
    if (x < 0 || y < 0 || x >= width || y >= height) return;
    const unsigned colour = at(x, y);
    r = int((colour >> 16) & 0xFF);
    g = int((colour >> 8) & 0xFF);
    b = int(colour & 0xFF);
}

int Screenshot::count(int x0, int y0, int x1, int y1, unsigned colour) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += at(x, y) == colour;
    // Pixels outside give 0xFFFFFFFF, which no 0xRRGGBB colour equals, so the rectangle may reach
    // over the edges.
    return n;
}

}  // namespace vandu::testing
