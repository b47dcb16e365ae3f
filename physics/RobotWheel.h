#pragma once

#include "physics/ShapeUserObject.h"

#include <OGRE/OgreVector.h>
#include <ode/ode.h>

#include <memory>
#include <string>

namespace Ogre {
class Entity;
class SceneNode;
}  // namespace Ogre

namespace vandu {

class CollisionSpace;
class ContactPoint;
class RigidBody;
class RobotVehicle;
class SphereShape;
class WheelSettings;

// One wheel of a vehicle: a sphere on its own body, joined to the chassis by
// a hinge-2 joint whose first axis (up) would steer and whose second axis
// (the axle, pointing to the right) is driven by the wheel's motor.
// Steering is off.
class RobotWheel : public ShapeUserObject {
public:
    // Null, with error set, when the wheel's mesh cannot be shown.
    static std::unique_ptr<RobotWheel> create(RobotVehicle& vehicle, const WheelSettings& settings,
                                              int index, CollisionSpace* space,
                                              std::string& error);
    ~RobotWheel() override;
    RobotWheel(const RobotWheel&) = delete;
    RobotWheel& operator=(const RobotWheel&) = delete;

    RobotWheel* asWheel() override { return this; }

    // The axle velocity last asked for (not the measured spin); 0 for an
    // unpowered wheel.
    double rpm() const;
    void drive(double power, double desiredVelocity, double brakeForce);
    // No drive: the axle is held toward standing still by dragForce x the
    // wheel's brake factor only, so the wheel rolls on and slows down.
    void coast(double dragForce);
    void reverse();
    void prepareContact(ContactPoint& contact) const;
    void update(const WheelSettings& settings);
    Ogre::Vector3 position() const;
    void setPosition(const Ogre::Vector3& position);

    int index() const { return index_; }
    const std::string& name() const { return name_; }
    double radius() const { return radius_; }
    RigidBody& body() const { return *body_; }
    SphereShape& tyre() const { return *tyre_; }
    dJointID joint() const { return joint_; }
    Ogre::SceneNode* node() const { return node_; }
    Ogre::Entity* entity() const { return entity_; }
    double bouncyness() const { return bouncyness_; }
    double friction() const { return friction_; }
    double fds() const { return fds_; }
    double powerFactor() const { return powerFactor_; }
    // The friction of a tyre across its way (to its load), unless its
    // friction is lower.
    static constexpr double kSidewaysFriction = 0.5;
    double brakeFactor() const { return brakeFactor_; }

private:
    RobotWheel(RobotVehicle& vehicle, int index);
    bool build(const WheelSettings& settings, CollisionSpace* space, std::string& error);
    void readContactValues(const WheelSettings& settings);
    // Sets the axle motor, waking the wheel when the command changed.
    void setAxleMotor(double velocity, double maxForce);

    RobotVehicle& vehicle_;
    int index_;
    std::string name_;
    Ogre::Entity* entity_ = nullptr;
    Ogre::SceneNode* node_ = nullptr;
    double radius_ = 0.0;
    std::unique_ptr<RigidBody> body_;
    std::unique_ptr<SphereShape> tyre_;
    dJointID joint_ = nullptr;
    std::weak_ptr<void> worldLifetime_;
    double bouncyness_ = 0.0;
    double friction_ = 0.0;
    double fds_ = 0.0;
    double powerFactor_ = 0.0;
    double brakeFactor_ = 0.0;
};

}  // namespace vandu
