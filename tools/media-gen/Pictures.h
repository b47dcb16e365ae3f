#pragma once

#include <string>

namespace vandu::media {

// Each writer draws one family of pictures into `folder` (which exists) and
// returns false if a file could not be written.

// Icons of the icon catalogue and the tool bars, at 16, 22 and 32 pixels, into
// folder/pngs16, folder/pngs22 and folder/pngs32.
bool writeIcons(const std::string& folder);
// The program's own icon for the desktop, as an icon theme holds it:
// themeFolder/NxN/apps/vandu.png for the usual sizes from 16 to 256.
bool writeAppIcons(const std::string& themeFolder);
// The RCX display: the background "LCD" and one overlay per segment and digit
// stroke, 230 x 83, as PNG with alpha (converted to GIF by the build).
bool writeLcdImages(const std::string& folder);
// The splash picture logo_big1.png.
bool writeSplash(const std::string& folder);
// Textures of the materials: sky, studio backdrop, overlay panel, logo, bricks.
bool writeTextures(const std::string& folder);
// The default terrain: height map, colour texture and detail texture.
bool writeTerrain(const std::string& folder);
// Obstacle textures (PNG) into `folder` and obstacle pictures, 80 x 80 PNG,
// into `pictureFolder` (converted to GIF by the build).
bool writeObstacleImages(const std::string& folder, const std::string& pictureFolder);

}  // namespace vandu::media
