#pragma once

#include "model/RobotBody.h"
#include "model/RobotSettings.h"
#include "physics/CollisionSpace.h"
#include "physics/DriveMotor.h"
#include "physics/OffsetShape.h"
#include "physics/RigidBody.h"
#include "physics/RobotWheel.h"

#include <memory>
#include <string>
#include <vector>

namespace Ogre {
class Entity;
class SceneManager;
class SceneNode;
}  // namespace Ogre

namespace vandu {

class PhysicsWorld;

// A robot's body in the physics world: a chassis carrying five boxes (hull,
// two bumpers, two touch-sensing boxes around the bumpers), the chassis mesh,
// four wheels on hinge-2 joints and two drive motors. Forward is +z, left is
// +x. Scene objects are named after the robot's id.
class RobotVehicle : public RobotBody {
public:
    // Builds the vehicle in the current world from a copy of settings, at the
    // origin. Null, with error set, when there is no world or a mesh cannot
    // be shown. Settings that cannot work (a wheel naming no motor, a mass
    // that is not positive) are reported in warnings and worked around.
    static std::unique_ptr<RobotVehicle> create(const RobotSettings& settings, std::string& error,
                                                std::string* warnings = nullptr);
    ~RobotVehicle() override;
    RobotVehicle(const RobotVehicle&) = delete;
    RobotVehicle& operator=(const RobotVehicle&) = delete;

    RobotVehicle* vehicle() override { return this; }

    // Moves chassis and wheels together so that the chassis is at position;
    // orientation and velocities stay.
    void setPosition(const Ogre::Vector3& position);
    // Puts chassis and wheels back as they were built, with the chassis at
    // position: upright, wheels at their places, nothing moving.
    void resetPose(const Ogre::Vector3& position);
    // Takes over mass, centre of gravity, position, motor and wheel values;
    // the meshes, the wheel positions and the wheel-to-motor assignment stay.
    void applySettings(const RobotSettings& settings);
    void updateMotors(double elapsed);

    const RobotSettings& settings() const { return settings_; }
    RigidBody& chassis() const { return *chassis_; }
    CollisionSpace& space() const { return *space_; }
    Ogre::SceneNode* robotNode() const { return robotNode_; }
    Ogre::SceneNode* meshNode() const { return meshNode_; }
    Ogre::SceneNode* cameraNode() const { return cameraNode_; }
    Ogre::SceneNode* markerNode() const { return markerNode_; }
    Ogre::Entity* entity() const { return entity_; }
    Ogre::SceneManager* sceneManager() const { return sceneManager_; }
    const std::vector<std::unique_ptr<RobotWheel>>& wheels() const { return wheels_; }
    const std::vector<std::unique_ptr<DriveMotor>>& motors() const { return motors_; }
    const std::vector<std::unique_ptr<OffsetShape>>& hullShapes() const { return hullShapes_; }
    dGeomID leftTouchShape() const { return leftTouchShape_; }
    dGeomID rightTouchShape() const { return rightTouchShape_; }
    // Heading of the chassis: its orientation applied to +z.
    Ogre::Vector3 heading() const;

private:
    explicit RobotVehicle(const RobotSettings& settings);
    bool build(std::string& error, std::string& warnings);
    void setChassisMass(const RobotSettings& settings, std::string& warnings);
    void createHullShapes();

    RobotSettings settings_;
    PhysicsWorld* world_;
    Ogre::SceneManager* sceneManager_;
    std::unique_ptr<CollisionSpace> space_;
    Ogre::SceneNode* robotNode_ = nullptr;
    std::unique_ptr<RigidBody> chassis_;
    Ogre::SceneNode* meshNode_ = nullptr;
    Ogre::SceneNode* cameraNode_ = nullptr;
    Ogre::SceneNode* markerNode_ = nullptr;
    Ogre::Entity* entity_ = nullptr;
    std::vector<std::unique_ptr<OffsetShape>> hullShapes_;
    dGeomID leftTouchShape_ = nullptr;
    dGeomID rightTouchShape_ = nullptr;
    std::vector<std::unique_ptr<RobotWheel>> wheels_;
    std::vector<std::unique_ptr<DriveMotor>> motors_;
};

}  // namespace vandu
