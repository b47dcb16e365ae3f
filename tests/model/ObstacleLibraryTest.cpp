/*
 * Writes small obstacle folders to disk and checks what an ObstacleLibrary makes of them. The
 * picture constants and bmp() supply image bytes, description() wraps the XML, and writeTemplate()
 * puts the files of one template under obstacles/; a library is then built on that folder and
 * searched with findLabel(). The files have to be on disk before the library is created. One test
 * goes through the shared instance() instead, and the last one hands XBM text straight to
 * parseXbm().
 */
#include "base/ConfigStore.h"
#include "base/MediaPaths.h"
#include "model/ObstacleLibrary.h"
#include "model/ObstaclePicture.h"
#include "tests/app/TempFolder.h"

#include <gtest/gtest.h>

#include <wx/image.h>

#include <algorithm>

namespace vandu {
namespace {

using testing::TempFolder;

// A 1 x 1 GIF.
const std::string kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00\x00\x00"
                       ",\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;",
                       43);
// Row 0 is "ab", so pixel (0, 0) is red and pixel (1, 0) is blue, which the Ball checks rely on.
const std::string kXpm =
    "/* XPM */\nstatic const char* ball[] = {\n\"2 2 2 1\",\n\"a c #FF0000\",\n\"b c #0000FF\",\n"
    "\"ab\",\n\"ba\"};\n";
const std::string kXbm =
    "#define box_width 10\n#define box_height 2\nstatic unsigned char box_bits[] = {\n"
    "   0x01, 0x02, 0xff, 0x03 };\n";

// A 3 x 2 BMP with 24 bits per pixel.
std::string bmp() {
    std::string bytes;
    // Low byte first, as BMP stores its numbers; u32 sends the low half first for the same reason.
    auto u16 = [&](unsigned v) { bytes += char(v & 0xFF); bytes += char((v >> 8) & 0xFF); };
    auto u32 = [&](unsigned v) { u16(v & 0xFFFF); u16(v >> 16); };
    // Three pixels of 3 bytes make 9, padded to 12 because BMP rows end on a 4-byte boundary. Two
    // rows give 24 pixel bytes, so the whole file has 14 + 40 + 24 = 78 bytes.
    const unsigned rowBytes = 12, pixelBytes = rowBytes * 2;
    bytes += "BM";
    u32(14 + 40 + pixelBytes);
    u32(0);
    u32(14 + 40);
    u32(40);  // the info header
    u32(3);
    u32(2);
    u16(1);
    u16(24);
    u32(0);
    u32(pixelBytes);
    u32(2835);
    u32(2835);
    u32(0);
    u32(0);
    bytes += std::string(pixelBytes, '\x7f');
    return bytes;
}

std::string description(const std::string& inner) { return "<?xml version=\"1.0\"?><obstacle>" + inner + "</obstacle>"; }

// Writes a complete template B into the folder; the caller removes parts.
void writeTemplate(const TempFolder& media, const std::string& base, const std::string& pictureName,
                   const std::string& picture, const std::string& xml) {
    media.write("obstacles/" + base + ".mesh", "mesh");
    media.write("obstacles/" + base + ".material", "material");
    // An empty name or XML text leaves that file out, which is how incomplete templates are made.
    if (!pictureName.empty()) media.write("obstacles/" + pictureName, picture);
    if (!xml.empty()) media.write("obstacles/" + base + ".xml", xml);
}

const Obstacle* findLabel(const ObstacleLibrary& library, const std::string& label) {
    const auto& templates = library.templates();
    const auto found = std::find_if(templates.begin(), templates.end(),
                                    [&](const Obstacle& each) { return each.label == label; });
    // Points at an element of the library's list, so the result must not be used once the library
    // is gone.
    return found == templates.end() ? nullptr : &*found;
}

TEST(ObstacleLibrary, CompleteTemplatesOnly) {
    TempFolder media;
    writeTemplate(media, "B", "B.gif", kGif, description("<mass>5</mass>"));
    writeTemplate(media, "Ball", "Ball.xpm", kXpm, description("<type>sphere</type><mass>0.5</mass><size>3</size>"));
    writeTemplate(media, "Box", "Box.xbm", kXbm, description("<mass>2e1</mass><type>box</type>"));
    // Each template from here on breaks one rule, so none of them may reach the list. A missing
    // type is no such break: B has none and still counts.
    writeTemplate(media, "NoXml", "NoXml.gif", kGif, "");
    writeTemplate(media, "NoPicture", "", "", description("<mass>1</mass>"));
    writeTemplate(media, "NoMass", "NoMass.gif", kGif, description("<type>box</type>"));
    writeTemplate(media, "BadPicture", "BadPicture.gif", "GIF89a but then nothing", description("<mass>1</mass>"));
    writeTemplate(media, "WrongCase", "WrongCase.GIF", kGif, description("<mass>1</mass>"));
    writeTemplate(media, "BadXml", "BadXml.gif", kGif, "<obstacle><mass>1</mass>");
    // Written file by file because writeTemplate always adds a material.
    media.write("obstacles/NoMaterial.mesh", "mesh");
    media.write("obstacles/NoMaterial.gif", kGif);
    media.write("obstacles/NoMaterial.xml", description("<mass>1</mass>"));
    writeTemplate(media, "", ".gif", kGif, description("<mass>1</mass>"));  // ".mesh": no base name

    const ObstacleLibrary library(media.path() + "/obstacles/");
    ASSERT_EQ(library.templates().size(), 3u);

    const Obstacle* b = findLabel(library, "B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->mesh, "B.mesh");
    EXPECT_EQ(b->meshFile, media.path() + "/obstacles/B.mesh");
    EXPECT_EQ(b->mass, 5.0f);
    EXPECT_EQ(b->type, "");
    EXPECT_EQ(b->id, "");
    ASSERT_TRUE(b->picture);
    EXPECT_EQ(b->picture->GetWidth(), 1);

    const Obstacle* ball = findLabel(library, "Ball");
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->type, "sphere");
    EXPECT_EQ(ball->mass, 0.5f);
    ASSERT_TRUE(ball->picture);
    EXPECT_EQ(ball->picture->GetRed(0, 0), 255);
    EXPECT_EQ(ball->picture->GetBlue(1, 0), 255);

    const Obstacle* box = findLabel(library, "Box");
    ASSERT_NE(box, nullptr);
    // The description says 2e1, so exponents have to be understood.
    EXPECT_EQ(box->mass, 20.0f);
    ASSERT_TRUE(box->picture);
    EXPECT_EQ(box->picture->GetWidth(), 10);
}

TEST(ObstacleLibrary, TheProcessLibraryComesFromTheMediaFolder) {
    TempFolder media;
    ConfigStore::setLocation(media.file("VANDU.conf"));
    setMediaFolder(media.path());
    // Rock is written and the media folder set before instance() is called, since later calls give
    // back the same object.
    writeTemplate(media, "Rock", "Rock.bmp", bmp(), description("<mass>3</mass><type>static</type>"));
    const ObstacleLibrary& library = ObstacleLibrary::instance();
    ConfigStore::setLocation(std::string());
    EXPECT_EQ(&library, &ObstacleLibrary::instance());
    ASSERT_EQ(library.templates().size(), 1u);
    EXPECT_EQ(library.templates()[0].meshFile, media.path() + "/obstacles/Rock.mesh");
    EXPECT_EQ(library.templates()[0].type, "static");
    ASSERT_TRUE(library.templates()[0].picture);
    EXPECT_EQ(library.templates()[0].picture->GetWidth(), 3);
}

TEST(ObstacleLibrary, AFolderThatCannotBeOpenedGivesNoTemplates) {
    TempFolder media;
    // Nothing was written, so there is no obstacles folder under the fresh one.
    const ObstacleLibrary library(media.path() + "/obstacles/");
    EXPECT_TRUE(library.templates().empty());
}

TEST(ObstaclePicture, XbmBitsAreReadLowBitFirstRowByRow) {
    const wxImage image = parseXbm(kXbm);
    ASSERT_TRUE(image.IsOk());
    ASSERT_EQ(image.GetWidth(), 10);
    ASSERT_EQ(image.GetHeight(), 2);
    // Row 0: 0x01 0x02 -> pixels 0 and 9 set; row 1: 0xff 0x03 -> all set.
    for (int x = 0; x < 10; ++x) {
        EXPECT_EQ(image.GetRed(x, 0), (x == 0 || x == 9) ? 0 : 255) << x;
        EXPECT_EQ(image.GetRed(x, 1), 0) << x;
    }
    // 8 x 2 pixels need two bytes and only one is given.
    EXPECT_FALSE(parseXbm("#define a_width 8\n#define a_height 2\nstatic char a_bits[] = { 0x01 };").IsOk());
    // Nearly 10 000 million pixels are announced without any data; the result must be an image
    // that is not Ok.
    EXPECT_FALSE(parseXbm("#define a_width 99999\n#define a_height 99999\n{}").IsOk());
    EXPECT_FALSE(parseXbm("no bitmap at all").IsOk());
}

}  // namespace
}  // namespace vandu
