#pragma once

#include <OGRE/OgreQuaternion.h>
#include <OGRE/OgreVector.h>
#include <ode/ode.h>

#include <array>
#include <memory>

namespace vandu {

class ContactFilter;
class PhysicsWorld;
class RestingContacts;
class RigidBody;
class ShapeUserObject;

// One ODE geometry; the geometry's user data points back here. A shape owns
// a buffer for the contacts of one pair so that collision allocates nothing.
class CollisionShape {
public:
    static constexpr int maxContacts = 32;

    virtual ~CollisionShape();
    CollisionShape(const CollisionShape&) = delete;
    CollisionShape& operator=(const CollisionShape&) = delete;

    dGeomID geometry() const { return geometry_; }
    void setBody(RigidBody* body);
    RigidBody* body() const { return body_; }
    void setPosition(const Ogre::Vector3& position);
    void setOrientation(const Ogre::Quaternion& orientation);
    Ogre::Vector3 position() const;
    void setUserObject(ShapeUserObject* object) { userObject_ = object; }
    ShapeUserObject* userObject() const { return userObject_; }

    // Finds the contacts between this shape and other (this shape is the
    // first geometry of each) and hands each one the filter accepts to the
    // world's contacts of the step, whose joints the step makes. Returns the
    // number accepted.
    int collideWith(CollisionShape& other, ContactFilter* filter);

    // The shape behind an ODE geometry, or null for spaces and foreign
    // geometries.
    static CollisionShape* fromGeometry(dGeomID geometry);

    // Whether the shape's body rests (auto-disabled): it does not move in
    // a step. False for a shape without body.
    bool rests() const;
    // What the terrain last found for this shape at rest; made on first use.
    RestingContacts& restingContacts();

protected:
    // Takes ownership of the geometry and registers with the current world.
    explicit CollisionShape(dGeomID geometry);

    // Fills out with the contacts of this shape (first) against other
    // (second); contacts without a finite place and depth or a usable
    // normal are left out, the normals made unit length. Shapes with a
    // collider of their own override it.
    virtual int findContacts(CollisionShape& other, dContactGeom* out, int max, int stride);
    // True for shapes the height-field terrain must never be collided with.
    virtual bool isTriangleMesh() const { return false; }
    virtual bool isTerrain() const { return false; }
    // findContacts of this shape against first, turned round so that first
    // is the first geometry of every contact.
    int findContactsReversed(CollisionShape& first, dContactGeom* out, int max, int stride);

private:
    dGeomID geometry_;
    PhysicsWorld* world_;
    std::weak_ptr<void> worldLifetime_;
    RigidBody* body_ = nullptr;
    ShapeUserObject* userObject_ = nullptr;
    std::array<dContact, maxContacts> contacts_{};
    std::unique_ptr<RestingContacts> resting_;
};

}  // namespace vandu
