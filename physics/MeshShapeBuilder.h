#pragma once

#include <OGRE/OgreMatrix4.h>
#include <OGRE/OgreVector.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Ogre {
class Entity;
}

namespace vandu {

class BoxShape;
class CollisionShape;
class CollisionSpace;
class RigidBody;
class TriangleMeshShape;

// A dynamic body made from a mesh, with the one shape that moves it.
struct MeshBody {
    std::unique_ptr<RigidBody> body;
    std::unique_ptr<CollisionShape> shape;  // destroyed before the body
};

// Reads an entity's mesh once (vertex positions through a transform, and
// triangle indices) and makes collision shapes and bodies that fit it.
class MeshShapeBuilder {
public:
    MeshShapeBuilder(Ogre::Entity* entity, const Ogre::Matrix4& transform);

    // Extent of the vertices along each axis; zero for a mesh without any.
    Ogre::Vector3 size() const { return size_; }
    // Half the largest extent.
    double radius() const;

    const std::vector<float>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }

    std::unique_ptr<TriangleMeshShape> createStaticTriangleMesh(CollisionSpace* space) const;
    // A box or sphere body at the pose of the entity's parent node, attached
    // to that node. The body is null when the mass or the mesh's size cannot
    // make a valid mass.
    MeshBody createDynamicBox(double mass, CollisionSpace* space) const;
    MeshBody createDynamicSphere(double mass, CollisionSpace* space) const;

private:
    void collect(const Ogre::Matrix4& transform);

    Ogre::Entity* entity_;
    std::vector<float> vertices_;
    std::vector<std::uint32_t> indices_;
    Ogre::Vector3 size_ = Ogre::Vector3::ZERO;
};

}  // namespace vandu
