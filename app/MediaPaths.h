#pragma once

#include <string>

namespace vandu {

// The media folder holds every resource VANDU reads at run time. These
// functions build paths below it with "/" as the separator; every path they
// return is absolute and normalised ("." and ".." resolved, a leading "~"
// expanded), or empty when it cannot be normalised.

// Empty until start-up sets it.
std::string mediaFolder();
// Writes the folder to the configuration key "Media" and makes it the media
// folder. Returns false when the store could not be written (the folder is
// used all the same).
bool setMediaFolder(const std::string& folder);
// MediaFolder + "/xrc/" + name.
std::string xrcPath(const std::string& name);
// MediaFolder + "/icons/pngs16/", "pngs22/" or "pngs32/" + name; sizes other
// than 16, 22 and 32 mean 16.
std::string iconPath(int size, const std::string& name);
// MediaFolder + "/" + relative.
std::string mediaPath(const std::string& relative);

// The normalisation the functions above apply.
std::string normalisePath(const std::string& path);

}  // namespace vandu
