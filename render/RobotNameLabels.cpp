/*
 * Draws each robot's name as overlay text above its body. update() makes the overlay when it first
 * can, projects a point above each chassis to the screen and moves that robot's label there. It
 * then destroys the labels of robots that are no longer passed in or have no vehicle. Labels are
 * kept by robot id and hang on one panel that covers the whole view.
 */
#include "render/RobotNameLabels.h"

#include "model/Robot.h"
#include "physics/RigidBody.h"
#include "physics/RobotVehicle.h"
#include "physics/SensorVehicles.h"

#include <OgreCamera.h>
#include <Overlay/OgreFontManager.h>
#include <Overlay/OgreOverlay.h>
#include <Overlay/OgreOverlayContainer.h>
#include <Overlay/OgreOverlayManager.h>
#include <Overlay/OgreTextAreaOverlayElement.h>

#include <cmath>
#include <set>

namespace vandu {

namespace {

constexpr const char* kPanelName = "VanduMain/RobotNames/Panel";
constexpr Ogre::Real kCharHeight = 0.03f;  // of the view's height

}  // namespace

RobotNameLabels::~RobotNameLabels() {
    // The labels go first, as they are children of the panel; the panel and then the overlay
    // follow.
    clear();
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    if (overlays == nullptr) return;
    if (panel_ != nullptr) overlays->destroyOverlayElement(panel_);
    if (overlay_ != nullptr) overlays->destroy(overlay_);
}

bool RobotNameLabels::ensureOverlay() {
    if (overlay_ != nullptr) return true;
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    Ogre::FontManager* fonts = Ogre::FontManager::getSingletonPtr();
    // Returning false leaves overlay_ null, so the next update() tries again, for example once the
    // font has been loaded.
    if (overlays == nullptr || fonts == nullptr || !fonts->resourceExists(kFontName)) return false;
    // An overlay or panel already under these names was not made by this object. It is not taken
    // over, because the destructor would then destroy it.
    if (overlays->getByName(kOverlayName) != nullptr || overlays->hasOverlayElement(kPanelName)) return false;
    overlay_ = overlays->create(kOverlayName);
    panel_ = static_cast<Ogre::OverlayContainer*>(overlays->createOverlayElement("Panel", kPanelName));
    panel_->setMetricsMode(Ogre::GMM_RELATIVE);
    panel_->setPosition(0, 0);
    panel_->setDimensions(1, 1);
    overlay_->add2D(panel_);
    // Under the statistics, over the world.
    overlay_->setZOrder(300);
    overlay_->show();
    return true;
}

// Needs the panel, so ensureOverlay() must have succeeded. Null means the element name is already
// taken by something outside labels_; update() then skips that robot.
Ogre::TextAreaOverlayElement* RobotNameLabels::labelFor(const std::string& robotId) {
    auto found = labels_.find(robotId);
    if (found != labels_.end()) return found->second;
    Ogre::OverlayManager& overlays = Ogre::OverlayManager::getSingleton();
    const std::string name = std::string(kOverlayName) + "/" + robotId;
    if (overlays.hasOverlayElement(name)) return nullptr;
    auto* text = static_cast<Ogre::TextAreaOverlayElement*>(overlays.createOverlayElement("TextArea", name));
    text->setMetricsMode(Ogre::GMM_RELATIVE);
    text->setFontName(kFontName);
    text->setCharHeight(kCharHeight);
    text->setAlignment(Ogre::TextAreaOverlayElement::Center);
    text->setColourTop(Ogre::ColourValue(1, 1, 1));
    text->setColourBottom(Ogre::ColourValue(1, 0.95f, 0.7f));
    text->setDimensions(0.3f, kCharHeight);
    panel_->addChild(text);
    labels_.emplace(robotId, text);
    return text;
}

// Hiding acts at once, while showing waits for the next update(), which knows which labels are in
// view.
void RobotNameLabels::setShown(bool shown) {
    shown_ = shown;
    if (!shown_) hideAll();
}

void RobotNameLabels::hideAll() {
    for (auto& entry : labels_) entry.second->hide();
}

void RobotNameLabels::update(const Ogre::Camera& camera, const std::vector<Robot*>& robots) {
    if (!ensureOverlay()) return;
    std::set<std::string> present;
    for (Robot* robot : robots) {
        const RobotVehicle* vehicle = SensorVehicles::vehicleOf(*robot);
        if (vehicle == nullptr) continue;
        // Noted before the visibility test, so a robot that is merely out of view keeps its hidden
        // label and does not lose it below.
        present.insert(robot->id());
        Ogre::TextAreaOverlayElement* text = labelFor(robot->id());
        if (text == nullptr) continue;
        const Ogre::Vector3 above = vehicle->chassis().position() + Ogre::Vector3(0, kHeightAbove, 0);
        const Ogre::Vector3 inView = camera.getViewMatrix(true) * above;
        const Ogre::Vector3 onScreen = camera.getProjectionMatrix() * inView;
        // The camera looks along -z in view space. The test on z is needed because the projection
        // divides by depth and can also put a point behind the camera within -1 to 1.
        const bool seen = shown_ && inView.z < 0 && std::abs(onScreen.x) <= 1 && std::abs(onScreen.y) <= 1 &&
                          !onScreen.isNaN();
        if (!seen) {
            text->hide();
            continue;
        }
        const Ogre::String caption = robot->settings().name;
        // A new caption makes OGRE lay out the text again, so it is set only when the name has
        // changed.
        if (text->getCaption() != caption) text->setCaption(caption);
        // Centred on the point, standing on it.
        text->setPosition((onScreen.x + 1) * 0.5f, (1 - onScreen.y) * 0.5f - kCharHeight);
        text->show();
    }
    // Robots that left the simulation or lost their body take their label.
    for (auto entry = labels_.begin(); entry != labels_.end();) {
        if (present.count(entry->first) != 0) {
            ++entry;
            continue;
        }
        // Taken off the panel before it is destroyed, so that the panel keeps no pointer to a dead
        // element.
        panel_->removeChild(entry->second->getName());
        Ogre::OverlayManager::getSingleton().destroyOverlayElement(entry->second);
        // erase() returns the following entry, which is why the loop header does not advance.
        entry = labels_.erase(entry);
    }
}

// Keeps the overlay and the panel, so a later update() only has to make the labels again.
void RobotNameLabels::clear() {
    Ogre::OverlayManager* overlays = Ogre::OverlayManager::getSingletonPtr();
    for (auto& entry : labels_) {
        if (panel_ != nullptr) panel_->removeChild(entry.second->getName());
        if (overlays != nullptr) overlays->destroyOverlayElement(entry.second);
    }
    labels_.clear();
}

const Ogre::TextAreaOverlayElement* RobotNameLabels::label(const std::string& robotId) const {
    auto found = labels_.find(robotId);
    return found != labels_.end() ? found->second : nullptr;
}

}  // namespace vandu
