/*
 * Turns a picture file into a shared, read-only image. loadObstaclePicture reads the file whole
 * into memory, then sends XBM text to parseXbm and hands the other three formats to the wxWidgets
 * handlers through a memory stream. A refused XBM and a failed decode both come back as null.
 */
#include "model/ObstaclePicture.h"

#include "base/RegularFile.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <cstdlib>
#include <vector>

namespace vandu {
namespace {

// Larger pictures have no place in the obstacles panel.
constexpr long kMaxXbmSide = 4096;
constexpr std::size_t kMaxPictureFileBytes = 16u << 20;

// Only a running application registers the image handlers by itself.
void addHandlers() {
    // The look-up first keeps repeated calls from registering a handler twice; wxImage owns the
    // handlers it is given.
    if (wxImage::FindHandler(wxBITMAP_TYPE_BMP) == nullptr) wxImage::AddHandler(new wxBMPHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_GIF) == nullptr) wxImage::AddHandler(new wxGIFHandler);
    if (wxImage::FindHandler(wxBITMAP_TYPE_XPM) == nullptr) wxImage::AddHandler(new wxXPMHandler);
}

// The number after the first "<suffix>" of a "#define" line.
long defineValue(const std::string& text, const std::string& suffix) {
    // For "#define box_width 16" and the suffix "_width", strtol starts right after the suffix,
    // skips the blank and gives 16; base 0 also takes hexadecimal. A "#define" line without the
    // suffix is stepped over, and 0 stands for not found, which parseXbm refuses as a size.
    std::size_t at = 0;
    while ((at = text.find("#define", at)) != std::string::npos) {
        const std::size_t lineEnd = text.find('\n', at);
        const std::string line = text.substr(at, lineEnd == std::string::npos ? std::string::npos : lineEnd - at);
        const std::size_t name = line.find(suffix);
        if (name != std::string::npos) return std::strtol(line.c_str() + name + suffix.size(), nullptr, 0);
        at += 7;
    }
    return 0;
}

}  // namespace

wxImage parseXbm(const std::string& text) {
    const long width = defineValue(text, "_width");
    const long height = defineValue(text, "_height");
    // The bounds also keep the later arithmetic small: at 4096 by 4096 the data is 512 * 4096 =
    // 2097152 bytes, and both sides fit an int.
    if (width <= 0 || height <= 0 || width > kMaxXbmSide || height > kMaxXbmSide) return wxImage();
    const std::size_t open = text.find('{');
    const std::size_t close = text.find('}', open == std::string::npos ? 0 : open);
    if (open == std::string::npos || close == std::string::npos) return wxImage();

    std::vector<unsigned char> bytes;
    const char* at = text.c_str() + open + 1;
    const char* end = text.c_str() + close;
    // In "0x0f, 0x80" the first pass stores 0x0f and stops at the comma; there strtoul converts
    // nothing, so one character is skipped and the next pass reads 0x80. A number cannot run past
    // end, because '}' belongs to none.
    while (at < end) {
        char* next = nullptr;
        const unsigned long value = std::strtoul(at, &next, 0);
        if (next == at) {
            ++at;  // separators and white space
            continue;
        }
        bytes.push_back(static_cast<unsigned char>(value & 0xFF));
        at = next;
    }
    // Each row is padded to whole bytes: a width of 10 takes (10 + 7) / 8 = 2 bytes, so 16 rows
    // need 32. Too few bytes refuse the picture, as the pixel loop reads without further checks;
    // extra ones are ignored.
    const long rowBytes = (width + 7) / 8;
    if (static_cast<long>(bytes.size()) < rowBytes * height) return wxImage();

    wxImage image(static_cast<int>(width), static_cast<int>(height));
    for (long y = 0; y < height; ++y) {
        for (long x = 0; x < width; ++x) {
            // The lowest bit of a byte is its leftmost pixel: x = 9 reads bit 1 of the row's
            // second byte. Set bits are drawn black, clear ones white.
            const bool set = (bytes[static_cast<std::size_t>(y * rowBytes + x / 8)] >> (x % 8)) & 1;
            const unsigned char shade = set ? 0 : 255;
            image.SetRGB(static_cast<int>(x), static_cast<int>(y), shade, shade, shade);
        }
    }
    return image;
}

std::shared_ptr<const wxImage> loadObstaclePicture(const std::string& path, const std::string& format) {
    // Read whole first, from regular files only: the image handlers would
    // wait on a FIFO for good.
    std::string bytes;
    if (readRegularFile(path, kMaxPictureFileBytes, bytes) != FileReadStatus::Read) return nullptr;
    // Silences wxWidgets' own log messages until the function returns, so a bad picture shows up
    // only as the null result.
    wxLogNull quiet;
    wxImage image;
    if (format == "xbm") {
        image = parseXbm(bytes);
    } else {
        addHandlers();
        const wxBitmapType type = format == "bmp"   ? wxBITMAP_TYPE_BMP
                                  : format == "gif" ? wxBITMAP_TYPE_GIF
                                  : format == "xpm" ? wxBITMAP_TYPE_XPM
                                                    : wxBITMAP_TYPE_INVALID;
        wxMemoryInputStream stream(bytes.data(), bytes.size());
        if (type == wxBITMAP_TYPE_INVALID || !image.LoadFile(stream, type)) return nullptr;
    }
    if (!image.IsOk()) return nullptr;
    return std::make_shared<const wxImage>(image);
}

}  // namespace vandu
