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
// Makes it the media folder for this process only (tools that must leave
// the user's configuration alone).
void useMediaFolder(const std::string& folder);
// MediaFolder + "/xrc/" + name.
std::string xrcPath(const std::string& name);
// MediaFolder + "/icons/pngs16/", "pngs22/" or "pngs32/" + name; sizes other
// than 16, 22 and 32 mean 16.
std::string iconPath(int size, const std::string& name);
// MediaFolder + "/" + relative.
std::string mediaPath(const std::string& relative);

// A folder of an installation, found from the running program's own path:
// the program in PREFIX/bin, its folders in PREFIX/share/vandu/NAME. Empty
// when that folder does not exist.
std::string installedFolder(const std::string& name);

// A folder next to the running program (PROGRAM_FOLDER/NAME), as a build
// tree has its media and leJOS home beside the programs. Empty when there
// is none.
std::string folderBesideProgram(const std::string& name);

// The media folder to use for an installed one: itself when the program may
// write its configuration folder (logs and engine settings go there), else
// a copy in the user's data folder ($XDG_DATA_HOME, else ~/.local/share, +
// "/VANDU/media"), made on first use. Empty when no copy could be made.
std::string writableMediaFolder(const std::string& installed);

// The normalisation the functions above apply.
std::string normalisePath(const std::string& path);

}  // namespace vandu
