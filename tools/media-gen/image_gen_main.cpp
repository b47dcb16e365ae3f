// Draws the pictures of the media folder:
//   vandu-image-gen <media folder> <staging folder>
// PNG files go straight into the media folder; pictures that the program reads
// as GIF are left as PNG in the staging folder's "lcd" and "obstacles" folders
// for the build to convert, and the desktop icons in its "hicolor" folder.
#include <wx/image.h>

#include <cstdio>
#include <string>

#include "tools/media-gen/Pictures.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <media folder> <staging folder>\n", argv[0]);
        return 2;
    }
    wxInitAllImageHandlers();
    using namespace vandu::media;
    const std::string media = argv[1], staging = argv[2];
    const bool ok = writeIcons(media + "/icons") && writeAppIcons(staging + "/hicolor") && writeLcdImages(staging + "/lcd") &&
                    writeSplash(media + "/images") && writeTextures(media + "/materials/textures") &&
                    writeTerrain(media + "/config") && writeObstacleImages(media + "/obstacles", staging + "/obstacles");
    if (!ok) std::fprintf(stderr, "%s: a picture could not be written\n", argv[0]);
    return ok ? 0 : 1;
}
