#pragma once

#include <map>
#include <string>
#include <vector>

namespace Ogre {
class Camera;
class Overlay;
class OverlayContainer;
class TextAreaOverlayElement;
}  // namespace Ogre

namespace vandu {

class Robot;

// Each robot's name, written above it in the 3D view: a text of an overlay
// of its own per robot, put every frame where the point above the robot
// shows through the camera, and hidden while that point is behind the
// camera or outside the view, or while the labels are switched off. Without
// an overlay system or the font there are no labels. Render thread.
class RobotNameLabels {
public:
    static constexpr const char* kOverlayName = "VanduMain/RobotNames";
    static constexpr const char* kFontName = "VanduMain/StatsFont";
    // World units above the robot's body where its name stands.
    static constexpr float kHeightAbove = 14.0f;

    RobotNameLabels() = default;
    ~RobotNameLabels();
    RobotNameLabels(const RobotNameLabels&) = delete;
    RobotNameLabels& operator=(const RobotNameLabels&) = delete;

    void setShown(bool shown);
    bool shown() const { return shown_; }
    // One frame: the labels of these robots (those placed) seen by camera.
    void update(const Ogre::Camera& camera, const std::vector<Robot*>& robots);
    // Takes every label away (the scene is made anew).
    void clear();
    // Hides every label until the next update (another scene shows).
    void hideAll();
    // The label of the robot with that id, or null.
    const Ogre::TextAreaOverlayElement* label(const std::string& robotId) const;

private:
    bool ensureOverlay();
    Ogre::TextAreaOverlayElement* labelFor(const std::string& robotId);

    Ogre::Overlay* overlay_ = nullptr;
    Ogre::OverlayContainer* panel_ = nullptr;
    std::map<std::string, Ogre::TextAreaOverlayElement*> labels_;
    bool shown_ = true;
};

}  // namespace vandu
