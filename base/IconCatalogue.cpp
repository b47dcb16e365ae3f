/*
 * Maps an icon number to a file name and size through a fixed table, and to a full path through
 * the media folder.
 */
#include "base/IconCatalogue.h"

#include "base/MediaPaths.h"

#include <array>

namespace vandu {
namespace {

// An icon's number is its position here, so inserting an entry before the end would shift the
// numbers after it. Numbers 0 to 14 are 16 pixels, 15 to 18 are 22.
constexpr std::array<IconFile, 19> kIcons = {{
    {"new.png", 16},
    {"block.png", 16},
    {"aligncenter.png", 16},
    {"save.png", 16},
    {"save_as.png", 16},
    {"lightbulb.png", 16},
    {"extendedhelp.png", 16},
    {"checkbox.png", 16},
    {"wizard.png", 16},
    {"addgrean.png", 16},
    {"rminus.png", 16},
    {"setdocumentproperties.png", 16},
    {"inserthyperlink.png", 16},
    {"animationobjects.png", 16},
    {"world.png", 16},
    {"compilebasic.png", 22},
    {"formfilterexecute.png", 22},
    {"lrarowsvg.png", 22},
    {"help.png", 22},
}};

}  // namespace

IconFile iconFile(int number) {
    if (number < 0 || number >= static_cast<int>(kIcons.size())) return IconFile{nullptr, 16};
    return kIcons[static_cast<std::size_t>(number)];
}

std::string iconFilePath(int number) {
    const IconFile icon = iconFile(number);
    return icon.file != nullptr ? iconPath(icon.size, icon.file) : std::string();
}

}  // namespace vandu
