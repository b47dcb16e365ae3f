// The media's material, overlay and font scripts parse without an error and
// define every name the scenes and the statistics overlay look up, and every
// texture they name is in the resource group and decodes.
#include <OgreImage.h>
#include <OgreMaterialManager.h>
#include <OgrePass.h>
#include <OgreResourceGroupManager.h>
#include <OgreTechnique.h>
#include <OgreTextureUnitState.h>
#include <Overlay/OgreFont.h>
#include <Overlay/OgreFontManager.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayManager.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/render/MediaOgreTest.h"

namespace vandu::test {
namespace {

class MediaScriptsTest : public MediaOgreTest {};

TEST_F(MediaScriptsTest, ScriptsParseWithoutErrors) {
    for (const std::string& error : ogre->errors()) ADD_FAILURE() << error;
    // The folders held scripts at all: each kind defined something.
    auto& resources = Ogre::ResourceGroupManager::getSingleton();
    for (const char* pattern : {"*.material", "*.overlay", "*.fontdef"})
        EXPECT_FALSE(resources.findResourceNames("General", pattern)->empty()) << pattern;
}

TEST_F(MediaScriptsTest, MaterialsTheScenesNameExist) {
    auto& materials = Ogre::MaterialManager::getSingleton();
    for (const char* name : {"VanduMain/CloudySky", "VanduMain/RobotConfBackground", "roboColour_rgb_110",
                             "Vandu/Terrain", "Vandu/Obstacle/Crate", "Vandu/Obstacle/Ball", "Vandu/Obstacle/Ramp"}) {
        EXPECT_TRUE(materials.getByName(name, "General")) << name;
    }
    // The default colour's material looks like one the colour rule makes:
    // diffuse (1, 1, 0), ambient 0.5 grey, no specular.
    Ogre::MaterialPtr yellow = materials.getByName("roboColour_rgb_110", "General");
    ASSERT_TRUE(yellow);
    const Ogre::Pass& pass = *yellow->getTechnique(0)->getPass(0);
    EXPECT_EQ(pass.getDiffuse(), Ogre::ColourValue(1, 1, 0, 1));
    EXPECT_EQ(pass.getAmbient(), Ogre::ColourValue(0.5f, 0.5f, 0.5f, 1));
    EXPECT_EQ(pass.getSpecular(), Ogre::ColourValue(0, 0, 0, 1));
}

TEST_F(MediaScriptsTest, EveryTextureOfTheMediaMaterialsExistsAndDecodes) {
    std::set<std::string> textures;
    auto& materials = Ogre::MaterialManager::getSingleton();
    for (const auto& entry : materials.getResourceIterator()) {
        auto material = Ogre::static_pointer_cast<Ogre::Material>(entry.second);
        if (material->getOrigin().empty()) continue;  // made in code, not by our scripts
        for (const Ogre::Technique* technique : material->getTechniques())
            for (const Ogre::Pass* pass : technique->getPasses())
                for (const Ogre::TextureUnitState* unit : pass->getTextureUnitStates())
                    textures.insert(unit->getTextureName());
    }
    EXPECT_GE(textures.size(), 8u);
    for (const std::string& name : textures) {
        Ogre::Image image;
        EXPECT_NO_THROW(image.load(name, "General")) << name;
        EXPECT_GT(image.getWidth(), 0u) << name;
    }
}

TEST_F(MediaScriptsTest, StatisticsAndLogoOverlaysHaveTheirElements) {
    auto& overlays = Ogre::OverlayManager::getSingleton();
    EXPECT_NE(overlays.getByName("VanduMain/Overlay"), nullptr);
    EXPECT_NE(overlays.getByName("VanduMain/LogoOverlay"), nullptr);
    for (const char* element : {"Core/AverageFps", "Core/CurrFps", "Core/BestFps", "Core/WorstFps", "Core/NumTris",
                                "Core/DebugText"}) {
        EXPECT_TRUE(overlays.hasOverlayElement(element)) << element;
    }
    Ogre::FontPtr font = Ogre::FontManager::getSingleton().getByName("VanduMain/StatsFont", "General");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->getType(), Ogre::FT_TRUETYPE);
    EXPECT_TRUE(Ogre::ResourceGroupManager::getSingleton().resourceExists("General", font->getSource()));
}

}  // namespace
}  // namespace vandu::test
