/*
 * Builds a robot from its settings and moves it as one unit: a chassis body on a small node tree,
 * motors, wheels with bodies of their own, and box shapes that ride on the chassis. build works in
 * order of need: the space, nodes and chassis come first, then the entity whose size spreads the
 * mass, then the motors before the wheels that join them. Afterwards the position calls place
 * chassis and wheels together, applySettings passes new values on, and updateMotors hands the
 * elapsed time to the motors.
 */
#include "physics/RobotVehicle.h"

#include "physics/BoxShape.h"
#include "physics/MeshShapeBuilder.h"
#include "physics/PhysicsWorld.h"
#include "physics/SceneObjects.h"
#include "physics/SettingsValues.h"

#include <OGRE/OgreEntity.h>
#include <OGRE/OgreMath.h>
#include <OGRE/OgreSceneManager.h>
#include <OGRE/OgreSceneNode.h>

namespace vandu {

namespace {

// The position is given to the inner box of an OffsetShape, so it is relative to the chassis and
// not to the world.
struct HullBox {
    Ogre::Vector3 size;
    Ogre::Vector3 position;
};

// Hull, right bumper, right touch-sensing box, left bumper, left
// touch-sensing box. A sensing box is its bumper grown by 0.5 all round.
const HullBox hullBoxes[] = {
    {{8.0f, 4.96f, 12.6f}, {0.0f, 1.1f, -1.9275f}},
    {{7.49f, 0.8f, 4.249f}, {-5.362f, 0.9f, 6.2955f}},
    {{7.99f, 1.3f, 4.749f}, {-5.362f, 0.9f, 6.2955f}},
    {{7.49f, 0.8f, 4.249f}, {5.362f, 0.9f, 6.2955f}},
    {{7.99f, 1.3f, 4.749f}, {5.362f, 0.9f, 6.2955f}},
};
// These are indices into hullBoxes: whoever reorders that table must change them too, or the touch
// handles will name other boxes.
constexpr int rightTouchBox = 2;
constexpr int leftTouchBox = 4;

}  // namespace

std::unique_ptr<RobotVehicle> RobotVehicle::create(const RobotSettings& settings,
                                                   std::string& error, std::string* warnings) {
    // Checked before construction, because the constructor reads the scene manager through the
    // current world.
    if (!PhysicsWorld::current()) {
        error = "no physics world to place robot " + settings.id + " in";
        return nullptr;
    }
    std::unique_ptr<RobotVehicle> vehicle(new RobotVehicle(settings));
    std::string notes;
    const bool built = vehicle->build(error, notes);
    // Copied before the result is tested, so notes gathered before a failure reach the caller too.
    // They replace what the string held.
    if (warnings) {
        *warnings = notes;
    }
    if (!built) {
        return nullptr;
    }
    return vehicle;
}

RobotVehicle::RobotVehicle(const RobotSettings& settings)
    : settings_(settings),
      world_(PhysicsWorld::current()),
      sceneManager_(world_->sceneManager()) {}

// A false return can leave earlier objects in place; create then drops the vehicle, and the
// destructor clears them away.
bool RobotVehicle::build(std::string& error, std::string& warnings) {
    space_ = std::make_unique<CollisionSpace>(SpaceKind::Simple, &world_->defaultSpace());
    // The robot's boxes overlap, each touch box enclosing its bumper, so shapes within this space
    // are not to collide with each other.
    space_->setInternalCollisions(false);
    space_->setAutoCleanup(false);

    const std::string& id = settings_.id;
    robotNode_ = createChildNode(sceneManager_->getRootSceneNode(), id + "_Node", error);
    if (!robotNode_) {
        return false;
    }
    chassis_ = std::make_unique<RigidBody>(id + "_Body");
    meshNode_ = createChildNode(robotNode_, "Trans_" + robotNode_->getName(), error);
    if (!meshNode_) {
        return false;
    }
    // attachTo also takes over the node's pose, so body and node start out in the same place.
    chassis_->attachTo(robotNode_);

    cameraNode_ = createChildNode(robotNode_, robotNode_->getName() + "_Cam", error);
    markerNode_ = createChildNode(robotNode_, id + "_CurrentRoboMarker_Node", error);
    if (!cameraNode_ || !markerNode_) {
        return false;
    }
    // An OGRE camera looks along negative Z while the robot faces positive Z, so half a turn
    // points the view forwards from behind. The pitch of -10 degrees then tilts it down; pitching
    // before the yaw would tilt it up.
    cameraNode_->setPosition(0, 20, -50);
    cameraNode_->yaw(Ogre::Radian(Ogre::Math::PI));
    cameraNode_->pitch(Ogre::Radian(-10 * Ogre::Math::PI / 180));
    markerNode_->pitch(Ogre::Radian(Ogre::Math::HALF_PI));
    markerNode_->setPosition(0, -2, 0);
    markerNode_->setScale(19, 19, 3);

    entity_ = createEntity(sceneManager_, id + "_Entity", settings_.mesh, error);
    if (!entity_) {
        return false;
    }
    meshNode_->attachObject(entity_);
    setChassisMass(settings_, warnings);
    // ODE keeps a body's centre of mass at its origin, so the mesh is shifted to bring its centre
    // of gravity there: a centre of (0, 1, 0) lowers the mesh by 1.
    meshNode_->setPosition(-toVector(settings_.centreOfGravity));

    for (const MotorSettings& motor : settings_.motors) {
        motors_.push_back(std::make_unique<DriveMotor>(motor));
    }
    for (int i = 0; i < static_cast<int>(settings_.wheels.size()); ++i) {
        const WheelSettings& wheelSettings = settings_.wheels[i];
        auto wheel = RobotWheel::create(*this, wheelSettings, i, space_.get(), error);
        if (!wheel) {
            return false;
        }
        // Motors are numbered from 0, and a number outside the list is a warning, not an error.
        // The message counts wheels from 1, so index 0 is reported as "Wheel 1".
        const int motor = wheelSettings.engineid;
        if (motor >= 0 && motor < static_cast<int>(motors_.size())) {
            // The motor holds a plain pointer, which stays good when the unique_ptr moves into
            // wheels_ below.
            motors_[motor]->addWheel(wheel.get());
        } else {
            warnings += "Wheel " + std::to_string(i + 1) + " of robot " + id +
                        " names motor " + std::to_string(motor) +
                        ", which does not exist; it turns freely.\n";
        }
        wheels_.push_back(std::move(wheel));
    }
    createHullShapes();
    // A new robot is named "Robot: 17" already.
    const std::string owner =
        settings_.name.rfind("Robot", 0) == 0 ? settings_.name : "Robot " + settings_.name;
    space_->setOwner(owner);
    chassis_->setOwner(owner);
    // The wheels share the chassis's owner name. The world logs a held owner once, so a robot
    // thrown out with all its wheels gives one line.
    for (auto& wheel : wheels_) {
        wheel->body().setOwner(owner);
    }
    return true;
}

void RobotVehicle::setChassisMass(const RobotSettings& settings, std::string& warnings) {
    Ogre::Vector3 size = MeshShapeBuilder(entity_, Ogre::Matrix4::IDENTITY).size();
    if (!isValidMass(size.x) || !isValidMass(size.y) || !isValidMass(size.z)) {
        // A flat or empty mesh has no volume to spread the mass over; the
        // hull box stands in.
        size = hullBoxes[0].size;
    }
    double mass = settings.mass;
    if (!isValidMass(mass)) {
        warnings += "Robot " + settings.id + " has mass " + std::to_string(settings.mass) +
                    ", which is not positive; it weighs " +
                    std::to_string(RobotSettings::kDefaultMass) + " instead.\n";
        mass = RobotSettings::kDefaultMass;
    }
    // Invalid sizes and masses were replaced above because setBoxMass refuses them and would leave
    // the chassis with its old mass.
    chassis_->setBoxMass(mass, size);
}

void RobotVehicle::createHullShapes() {
    for (int i = 0; i < static_cast<int>(std::size(hullBoxes)); ++i) {
        // ODE puts a geometry that has a body right at the body's origin, so a wrapper carries the
        // offset. The wrapper is in the robot's space; the box inside is given none.
        auto offset = std::make_unique<OffsetShape>(space_.get());
        offset->setBody(chassis_.get());
        auto box = std::make_unique<BoxShape>(hullBoxes[i].size, nullptr);
        box->setPosition(hullBoxes[i].position);
        offset->encapsulate(std::move(box));
        if (i == rightTouchBox) {
            // The handle belongs to the shape stored in hullShapes_ and is good only as long as
            // that shape.
            rightTouchShape_ = offset->geometry();
        } else if (i == leftTouchBox) {
            leftTouchShape_ = offset->geometry();
        }
        hullShapes_.push_back(std::move(offset));
    }
}

RobotVehicle::~RobotVehicle() {
    chassis_.reset();
    hullShapes_.clear();
    space_.reset();
    // Motors go before the wheels they point to, and the child nodes before robotNode_, their
    // parent.
    motors_.clear();
    wheels_.clear();
    destroyNode(sceneManager_, cameraNode_);
    destroyNode(sceneManager_, markerNode_);
    destroyNode(sceneManager_, meshNode_);
    destroyNode(sceneManager_, robotNode_);
    destroyEntity(sceneManager_, entity_);
}

void RobotVehicle::setPosition(const Ogre::Vector3& position) {
    const Ogre::Vector3 target = finiteOr(position, chassis_->position());
    // Taken before anything moves, so each wheel keeps its present offset. With the chassis at (0,
    // 5, 0), a wheel at (3, 4, 6) and a target of (10, 5, 0), the wheel goes to (13, 4, 6).
    const Ogre::Vector3 chassisPosition = chassis_->position();
    for (auto& wheel : wheels_) {
        wheel->setPosition(target + (wheel->position() - chassisPosition));
    }
    chassis_->setPosition(target);
    // A body moved by hand may have been resting; let the world see it.
    if (chassis_->id()) {
        dBodyEnable(chassis_->id());
    }
}

namespace {
void holdStill(RigidBody& body) {
    body.setOrientation(Ogre::Quaternion::IDENTITY);
    if (body.id()) {
        dBodySetLinearVel(body.id(), 0, 0, 0);
        dBodySetAngularVel(body.id(), 0, 0, 0);
        // A resting body is woken so that it is simulated from its new pose; synchronise would
        // also skip it while disabled.
        dBodyEnable(body.id());
    }
}
}  // namespace

// Unlike setPosition, this drops the present tilt and wheel offsets and stands the robot upright.
// Wheels go to the offsets in the settings: (5, -2, 4) with a target of (10, 20, 0) gives (15, 18,
// 4). Those offsets are added unrotated, which fits because the chassis is turned back to the
// identity.
void RobotVehicle::resetPose(const Ogre::Vector3& position) {
    const Ogre::Vector3 target = finiteOr(position, chassis_->position());
    holdStill(*chassis_);
    chassis_->setPosition(target);
    for (auto& wheel : wheels_) {
        const auto index = static_cast<std::size_t>(wheel->index());
        const Ogre::Vector3 offset =
            index < settings_.wheels.size() ? toVector(settings_.wheels[index].position) : Ogre::Vector3::ZERO;
        holdStill(wheel->body());
        wheel->setPosition(target + offset);
    }
}

void RobotVehicle::applySettings(const RobotSettings& settings) {
    std::string warnings;
    setChassisMass(settings, warnings);
    meshNode_->setPosition(-toVector(settings.centreOfGravity));
    setPosition(toVector(settings.position, chassis_->position()));
    // Marks the wheels already updated through their motor, so that the last loop takes only the
    // rest.
    std::vector<bool> updated(wheels_.size(), false);
    for (int m = 0; m < static_cast<int>(motors_.size()) && m < RobotSettings::kMotorCount; ++m) {
        motors_[m]->update(settings.motors[m]);
        for (RobotWheel* wheel : motors_[m]->wheels()) {
            wheel->update(settings.wheels[wheel->index()]);
            updated[wheel->index()] = true;
        }
    }
    // Wheels that belong to no motor still take their new contact values.
    for (auto& wheel : wheels_) {
        if (!updated[wheel->index()]) {
            wheel->update(settings.wheels[wheel->index()]);
        }
    }
}

void RobotVehicle::updateMotors(double elapsed) {
    for (auto& motor : motors_) {
        motor->update(elapsed);
    }
}

Ogre::Vector3 RobotVehicle::heading() const {
    // The result is a unit vector in world space: (0, 0, 1) without rotation, (1, 0, 0) after a
    // yaw of 90 degrees.
    return chassis_->orientation() * Ogre::Vector3::UNIT_Z;
}

}  // namespace vandu
