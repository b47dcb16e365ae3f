#include "physics/RobotWheel.h"

#include "model/WheelSettings.h"
#include "physics/ContactPoint.h"
#include "physics/MeshShapeBuilder.h"
#include "physics/PhysicsWorld.h"
#include "physics/RigidBody.h"
#include "physics/RobotVehicle.h"
#include "physics/SceneObjects.h"
#include "physics/SettingsValues.h"
#include "physics/SphereShape.h"

#include <OGRE/OgreEntity.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

#include <algorithm>

namespace vandu {

namespace {

// Stands in for the radius of a wheel mesh without extent.
constexpr double fallbackRadius = 1.0;

}  // namespace

std::unique_ptr<RobotWheel> RobotWheel::create(RobotVehicle& vehicle,
                                               const WheelSettings& settings, int index,
                                               CollisionSpace* space, std::string& error) {
    std::unique_ptr<RobotWheel> wheel(new RobotWheel(vehicle, index));
    if (!wheel->build(settings, space, error)) {
        return nullptr;
    }
    return wheel;
}

// The entity, node and body names extend this one: wheel 2 of robot r1 is r1_Entity_Wheel_2. The
// index keeps names apart within a robot, as the id does between robots.
RobotWheel::RobotWheel(RobotVehicle& vehicle, int index)
    : vehicle_(vehicle),
      index_(index),
      name_(vehicle.settings().id + "_Entity_Wheel_" + std::to_string(index)) {}

bool RobotWheel::build(const WheelSettings& settings, CollisionSpace* space, std::string& error) {
    Ogre::SceneManager* sceneManager = vehicle_.sceneManager();
    entity_ = createEntity(sceneManager, name_ + "_Entity", settings.mesh, error);
    if (!entity_) {
        return false;
    }
    radius_ = MeshShapeBuilder(entity_, Ogre::Matrix4::IDENTITY).radius();
    if (!isValidMass(radius_)) {
        radius_ = fallbackRadius;
    }
    // A child of the root, not of the robot's node: the body's world pose is written into the
    // node's local pose, and a moving parent would be added on top.
    node_ = createChildNode(sceneManager->getRootSceneNode(), name_ + "_Node", error);
    if (!node_) {
        return false;
    }
    // Placed before attachTo, which moves the body to where the node stands; the joint's anchor is
    // then read from the body.
    node_->setPosition(toVector(settings.position));
    body_ = std::make_unique<RigidBody>(name_ + "_Body");
    node_->attachObject(entity_);
    body_->attachTo(node_);
    body_->setSphereMass(validMassOr(settings.mass, WheelSettings::kDefaultMass), radius_);

    tyre_ = std::make_unique<SphereShape>(radius_, space);
    tyre_->setBody(body_.get());
    tyre_->setUserObject(this);

    PhysicsWorld* world = PhysicsWorld::current();
    worldLifetime_ = world->lifetime();
    joint_ = dJointCreateHinge2(world->id(), nullptr);
    world->registerJoint(joint_);
    // ODE stores anchor and axes relative to the attached bodies, so attaching has to come first.
    // The chassis, as the first body, carries the steering axis and the wheel, as the second, the
    // axle.
    dJointAttach(joint_, vehicle_.chassis().id(), body_->id());
    const Ogre::Vector3 anchor = body_->position();
    dJointSetHinge2Anchor(joint_, anchor.x, anchor.y, anchor.z);
    const dReal up[3] = {0, 1, 0};
    const dReal axle[3] = {-1, 0, 0};
    dJointSetHinge2Axes(joint_, up, axle);
    dJointSetHinge2Param(joint_, dParamFudgeFactor, 0.1);
    // No steering: the first axis is held straight.
    dJointSetHinge2Param(joint_, dParamLoStop, 0);
    dJointSetHinge2Param(joint_, dParamHiStop, 0);

    readContactValues(settings);
    return true;
}

// The joint goes before the body it connects, and the body before the node it is attached to. Once
// the world is gone ODE has freed the joint already, and after an early failure in build joint_ is
// still null.
RobotWheel::~RobotWheel() {
    tyre_.reset();
    if (joint_ && !worldLifetime_.expired()) {
        if (PhysicsWorld* world = PhysicsWorld::current()) {
            world->unregisterJoint(joint_);
        }
        dJointDestroy(joint_);
    }
    body_.reset();
    Ogre::SceneManager* sceneManager = vehicle_.sceneManager();
    destroyNode(sceneManager, node_);
    destroyEntity(sceneManager, entity_);
}

void RobotWheel::readContactValues(const WheelSettings& settings) {
    bouncyness_ = finiteOr(settings.bouncyness, WheelSettings::kDefaultBouncyness);
    friction_ = finiteOr(settings.friction, WheelSettings::kDefaultFriction);
    fds_ = finiteOr(settings.fds, WheelSettings::kDefaultFds);
    powerFactor_ = finiteOr(settings.power, WheelSettings::kDefaultPower);
    brakeFactor_ = finiteOr(settings.break_, WheelSettings::kDefaultBreak);
}

// After a drive call whose net force was not positive, a powered wheel reports 0.01, the speed
// stored then.
double RobotWheel::rpm() const {
    if (powerFactor_ <= 0.0 || !joint_) {
        return 0.0;
    }
    return dJointGetHinge2Param(joint_, dParamVel2);
}

void RobotWheel::drive(double power, double desiredVelocity, double brakeForce) {
    const double force = power * powerFactor_ - brakeForce * brakeFactor_;
    const double velocity = force > 0.0 ? desiredVelocity : 0.01;
    const double maxForce = force > 0.0 ? force : -force;
    setAxleMotor(velocity, maxForce);
}

void RobotWheel::coast(double dragForce) { setAxleMotor(0.0, std::max(dragForce * brakeFactor_, 0.0)); }

void RobotWheel::setAxleMotor(double velocity, double maxForce) {
    // A disabled (resting) body ignores its joint motors; a changed command
    // wakes it, an unchanged one lets it rest.
    if (dJointGetHinge2Param(joint_, dParamVel2) != velocity ||
        dJointGetHinge2Param(joint_, dParamFMax2) != maxForce) {
        if (body_->id()) {
            dBodyEnable(body_->id());
        }
    }
    dJointSetHinge2Param(joint_, dParamVel2, velocity);
    dJointSetHinge2Param(joint_, dParamFMax2, maxForce);
}

// ODE returns and takes the axle in world coordinates, so negating it works in any pose. The same
// target speed then turns the wheel the other way, and a second call restores the direction. The
// null argument leaves the steering axis alone.
void RobotWheel::reverse() {
    dVector3 axle;
    dJointGetHinge2Axis2(joint_, axle);
    const dReal reversed[3] = {-axle[0], -axle[1], -axle[2]};
    dJointSetHinge2Axes(joint_, nullptr, reversed);
    if (body_->id()) {
        dBodyEnable(body_->id());
    }
}

void RobotWheel::prepareContact(ContactPoint& contact) const {
    const Ogre::Quaternion q = vehicle_.chassis().orientation();
    // Steering is off, so the contact's forward direction is the chassis'.
    const Ogre::Vector3 forward = q * Ogre::Vector3::UNIT_Z;
    const Ogre::Vector3 velocity = body_->linearVelocity();
    contact.setFrictionMode(dContactApprox1_1 | dContactApprox1_2);
    contact.setBouncyness(bouncyness_, 0.0);
    // Sideways a tyre slides once the force passes half its load, however
    // firm its grip along the way it rolls. Without that limit the slip below
    // alone holds a wheel sideways, with a force set by the angle between its
    // path and its heading: turning on the spot asks for more of it than the
    // motors give, and a skid-steered robot could not turn on the spot.
    contact.setCoulombFriction(friction_, std::min(friction_, kSidewaysFriction));
    contact.setFrictionDirection(forward);
    contact.setAdditionalSlip(velocity.length() * fds_);
}

// The radius stays as measured in build, so only the mass changes the inertia here.
void RobotWheel::update(const WheelSettings& settings) {
    body_->setSphereMass(validMassOr(settings.mass, WheelSettings::kDefaultMass), radius_);
    readContactValues(settings);
}

Ogre::Vector3 RobotWheel::position() const { return body_->position(); }

// Moves the wheel alone. The caller must keep its offset from the chassis, as the vehicle's
// methods do, or the joint will pull the two together.
void RobotWheel::setPosition(const Ogre::Vector3& position) { body_->setPosition(position); }

}  // namespace vandu
