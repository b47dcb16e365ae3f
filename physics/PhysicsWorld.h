#pragma once

#include "physics/CollisionSpace.h"
#include "physics/ContactBudget.h"

#include <OGRE/OgreVector.h>
#include <ode/ode.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Ogre {
class SceneManager;
}

namespace vandu {

class CollisionShape;
class ContactFilter;
class RigidBody;
class SensorHost;

// The ODE world of one simulation scene, with its contact joint group and its
// default (hash) space. While it exists it is the current world: bodies,
// shapes, joints and spaces register with it when they are made and leave it
// when they are destroyed. Everything here runs on the render thread.
class PhysicsWorld {
public:
    explicit PhysicsWorld(Ogre::SceneManager* sceneManager);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world that exists now, or null.
    static PhysicsWorld* current();

    void setGravity(double x, double y, double z);
    Ogre::Vector3 gravity() const;
    void setERP(double erp);
    void setCFM(double cfm);
    void setAutoDisable(bool on);
    void setContactMaxCorrectingVelocity(double velocity);
    // Sweeps of the iterative solver per step (ODE's default until set; a
    // count below 1 is taken as 1). The solver's time grows with it.
    void setSolverIterations(int iterations);
    int solverIterations() const;
    void setContactFilter(ContactFilter* filter) { contactFilter_ = filter; }
    ContactFilter* contactFilter() const { return contactFilter_; }

    // What sensors use to hook into the scene (extra contact filters, the
    // vehicle of a robot placed after its sensors were attached). The
    // simulation scene installs itself; null until then.
    void setSensorHost(SensorHost* host) { sensorHost_ = host; }
    SensorHost* sensorHost() const { return sensorHost_; }

    CollisionSpace& defaultSpace() { return *defaultSpace_; }
    // The contacts the collision of this step found; step makes their joints.
    ContactBudget& contacts() { return contacts_; }
    const ContactBudget& contacts() const { return contacts_; }
    // Makes the contact joints of the step's contacts, then steps.
    void step(double stepSize);
    void clearContacts();
    // Moves every scene node to its body, after keepBodiesInWorld.
    void synchronise();
    // Holds every body that has left the world (kWorldBound), whose motion
    // exploded or that lost its numbers at its last good pose, stopped: the
    // collision library must never see it (RigidBody::keepInWorld). Returns
    // how many had to be held. The first time a body of an owner is held
    // the log says so, once: "Robot R12 was thrown out of the world and
    // held".
    int keepBodiesInWorld();

    // Writes a line to the engine's log and keeps it for takeNotes.
    void note(const std::string& line);
    // The lines noted since the last call, oldest first.
    std::vector<std::string> takeNotes();

    // Expires when this world is destroyed. ODE frees a world's bodies and
    // joints with it, so their owners check this before destroying them.
    std::weak_ptr<void> lifetime() const { return lifetime_; }

    dWorldID id() const { return world_; }
    dJointGroupID contactGroup() const { return contactGroup_; }
    Ogre::SceneManager* sceneManager() const { return sceneManager_; }

    // Registries, keyed by ODE handle.
    void registerBody(dBodyID id, RigidBody* body) { bodies_[id] = body; }
    void unregisterBody(dBodyID id) { bodies_.erase(id); }
    void registerShape(dGeomID id, CollisionShape* shape) { shapes_[id] = shape; }
    void unregisterShape(dGeomID id) { shapes_.erase(id); }
    void registerSpace(dSpaceID id, CollisionSpace* space) { spaces_[id] = space; }
    void unregisterSpace(dSpaceID id) { spaces_.erase(id); }
    void registerJoint(dJointID id) { joints_.insert(id); }
    void unregisterJoint(dJointID id) { joints_.erase(id); }
    RigidBody* findBody(dBodyID id) const;
    CollisionShape* findShape(dGeomID id) const;
    std::size_t bodyCount() const { return bodies_.size(); }
    std::size_t shapeCount() const { return shapes_.size(); }
    std::size_t jointCount() const { return joints_.size(); }

private:
    Ogre::SceneManager* sceneManager_;
    std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
    dWorldID world_;
    dJointGroupID contactGroup_;
    ContactFilter* contactFilter_ = nullptr;
    SensorHost* sensorHost_ = nullptr;
    std::unordered_map<dBodyID, RigidBody*> bodies_;
    std::unordered_map<dGeomID, CollisionShape*> shapes_;
    std::unordered_map<dSpaceID, CollisionSpace*> spaces_;
    std::unordered_set<dJointID> joints_;
    ContactBudget contacts_;
    std::unordered_set<std::string> heldOwners_;
    bool contactsLeftOut_ = false;
    std::vector<std::string> notes_;
    // Last: it registers with this world while being made.
    std::unique_ptr<CollisionSpace> defaultSpace_;
};

}  // namespace vandu
