#include "physics/GreyImage.h"

#include "base/RegularFile.h"

#include <wx/image.h>
#include <wx/log.h>
#include <wx/mstream.h>

#include <algorithm>
#include <mutex>

namespace vandu {

namespace {

// Terrain pictures beyond this are refused rather than held in memory.
constexpr long long largestImage = 8193LL * 8193LL;
// Files beyond this are refused before they are read: room for the largest
// picture uncompressed.
constexpr std::size_t largestFile = 256u << 20;

// A running application registers some handlers itself; the rest are added
// here once, and only where missing.
void addHandlers() {
    static std::once_flag once;
    std::call_once(once, [] {
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG)) wxImage::AddHandler(new wxPNGHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_JPEG)) wxImage::AddHandler(new wxJPEGHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_BMP)) wxImage::AddHandler(new wxBMPHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_TGA)) wxImage::AddHandler(new wxTGAHandler);
        if (!wxImage::FindHandler(wxBITMAP_TYPE_PNM)) wxImage::AddHandler(new wxPNMHandler);
    });
}

}  // namespace

bool GreyImage::load(const std::string& path, std::string& error) {
    width_ = height_ = 0;
    levels_.clear();
    // Read whole first: the image handlers would wait on a FIFO for good.
    std::string bytes;
    const FileReadStatus read = readRegularFile(path, largestFile, bytes);
    if (read != FileReadStatus::Read) {
        error = fileProblem(read, path, largestFile);
        return false;
    }
    addHandlers();
    wxLogNull quiet;  // a broken file is reported below, not in a log window
    wxImage image;
    wxMemoryInputStream stream(bytes.data(), bytes.size());
    if (!image.LoadFile(stream, wxBITMAP_TYPE_ANY) || !image.IsOk()) {
        error = path + " is not a picture VANDU can read";
        return false;
    }
    const int w = image.GetWidth();
    const int h = image.GetHeight();
    if (w <= 0 || h <= 0) {
        error = path + " holds no pixels";
        return false;
    }
    if (static_cast<long long>(w) * h > largestImage) {
        error = path + " is too large (" + std::to_string(w) + " x " + std::to_string(h) + ")";
        return false;
    }
    const unsigned char* rgb = image.GetData();
    levels_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    for (std::size_t i = 0; i < levels_.size(); ++i) {
        const float grey = (0.299f * rgb[3 * i] + 0.587f * rgb[3 * i + 1] + 0.114f * rgb[3 * i + 2]) /
                           255.0f;
        levels_[i] = std::clamp(grey, 0.0f, 1.0f);
    }
    width_ = w;
    height_ = h;
    return true;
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
