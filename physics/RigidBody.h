#pragma once

#include <OGRE/OgreMovableObject.h>
#include <ode/ode.h>

#include <memory>
#include <string>

namespace Ogre {
class SceneNode;
}

namespace vandu {

class PhysicsWorld;

// One ODE body, shown by the scene node it is attached to: an OGRE movable
// object of its own type that draws nothing. Moving the body moves the node;
// synchronise copies the simulated pose to the node.
class RigidBody : public Ogre::MovableObject {
public:
    static const Ogre::String movableType;  // "Vandu::Body"

    // Made in the current world.
    explicit RigidBody(const Ogre::String& name);
    ~RigidBody() override;
    RigidBody(const RigidBody&) = delete;
    RigidBody& operator=(const RigidBody&) = delete;

    // The first body attached to node, or null.
    static RigidBody* ofNode(Ogre::SceneNode* node);

    // Detaches any other body from node, attaches this one and moves it to
    // the node's position and orientation.
    void attachTo(Ogre::SceneNode* node);
    Ogre::SceneNode* node() const;

    // Invalid masses (not finite, not positive, or of a degenerate shape) are
    // refused: the body keeps its mass and false is returned.
    bool setBoxMass(double totalMass, const Ogre::Vector3& size);
    bool setSphereMass(double totalMass, double radius);
    double mass() const;

    void setPosition(const Ogre::Vector3& position);
    void setOrientation(const Ogre::Quaternion& orientation);
    Ogre::Vector3 position() const;
    Ogre::Quaternion orientation() const;
    Ogre::Vector3 linearVelocity() const;
    Ogre::Vector3 angularVelocity() const;
    bool isEnabled() const;

    // Copies the pose of an enabled body to its node; a resting, disabled
    // body leaves its node alone.
    void synchronise();

    // The collision library aborts the process on a body far out or with a
    // state that is no longer a number. A body that has left the box of
    // -bound..bound on any axis, moves faster than kMaxBodySpeed or spins
    // faster than kMaxBodySpin, or whose pose, velocity, force or torque is
    // not finite, is held: put back at its last pose inside (its first
    // pose, or the origin) and stopped; true then. Any other body's pose is
    // remembered as the last good one. The solver cannot spin a body past
    // twice kMaxBodySpin within a step (the integrator caps it first), so a
    // step never turns a finite rotation into one that is not a number.
    bool keepInWorld(double bound);

    // What the body belongs to, as the log names it ("Robot R12"); empty
    // for a body of its own.
    void setOwner(const std::string& owner) { owner_ = owner; }
    const std::string& owner() const { return owner_; }

    // Null once the world that held the body is gone.
    dBodyID id() const { return worldLifetime_.expired() ? nullptr : body_; }

    // Ogre::MovableObject
    const Ogre::String& getMovableType() const override { return movableType; }
    const Ogre::AxisAlignedBox& getBoundingBox() const override;
    Ogre::Real getBoundingRadius() const override { return 0; }
    void _updateRenderQueue(Ogre::RenderQueue*) override {}
    void visitRenderables(Ogre::Renderable::Visitor*, bool) override {}

private:
    void moveNode();
    void rememberPose();
    void keepPose(const dReal* position, const dReal* orientation);

    // The last pose that was inside the world, with w first in the rotation.
    double lastPosition_[3] = {0.0, 0.0, 0.0};
    double lastOrientation_[4] = {1.0, 0.0, 0.0, 0.0};
    std::string owner_;

    dBodyID body_;
    PhysicsWorld* world_;
    std::weak_ptr<void> worldLifetime_;
};

}  // namespace vandu
