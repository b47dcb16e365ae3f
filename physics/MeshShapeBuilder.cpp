/*
 * Flattens an entity's mesh into one vertex list and one index list, measures its extents, and
 * builds collision shapes from the result. The mesh buffers are read in the constructor, through
 * collect(); the create methods work from the stored results. The triangle mesh takes the lists
 * themselves, while the box and the sphere are fitted to the measured size. The dynamic bodies
 * also need the entity's parent node, so the entity, kept as a raw pointer, has to be alive when
 * they are made.
 */
#include "physics/MeshShapeBuilder.h"

#include "physics/BoxShape.h"
#include "physics/FiniteValue.h"
#include "physics/RigidBody.h"
#include "physics/SphereShape.h"
#include "physics/TriangleMeshShape.h"

#include <OGRE/OgreEntity.h>
#include <OGRE/OgreHardwareBufferManager.h>
#include <OGRE/OgreMesh.h>
#include <OGRE/OgreSceneNode.h>
#include <OGRE/OgreSubMesh.h>

#include <algorithm>
#include <limits>

namespace vandu {

namespace {

void appendPositions(const Ogre::VertexData* data, const Ogre::Matrix4& transform,
                     std::vector<float>& out) {
    if (!data || data->vertexCount == 0) {
        return;
    }
    const Ogre::VertexElement* element =
        data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    // Only three-float positions can be read by the loop below; another format adds no vertices.
    if (!element || element->getType() != Ogre::VET_FLOAT3) {
        return;
    }
    Ogre::HardwareVertexBufferSharedPtr buffer =
        data->vertexBufferBinding->getBuffer(element->getSource());
    const auto* base = static_cast<const unsigned char*>(
        buffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY));
    const std::size_t stride = buffer->getVertexSize();
    const std::size_t available = buffer->getNumVertices();
    // Bounded by the buffer as well as by the declared count: start 50, count 100 and 120 vertices
    // in the buffer read 70.
    for (std::size_t i = 0; i < data->vertexCount && data->vertexStart + i < available; ++i) {
        const unsigned char* vertex = base + (data->vertexStart + i) * stride;
        const float* p = nullptr;
        // The Ogre call adds the element's offset within the vertex and takes non-const pointers;
        // nothing is written through them, as the lock is read-only.
        element->baseVertexPointerToElement(const_cast<unsigned char*>(vertex),
                                            const_cast<float**>(&p));
        const Ogre::Vector3 v = transform * Ogre::Vector3(p[0], p[1], p[2]);
        out.insert(out.end(), {v.x, v.y, v.z});
    }
    buffer->unlock();
}

void appendIndices(const Ogre::IndexData* data, std::uint32_t offset,
                   std::vector<std::uint32_t>& out) {
    if (!data || data->indexCount == 0 || !data->indexBuffer) {
        return;
    }
    const Ogre::HardwareIndexBufferSharedPtr& buffer = data->indexBuffer;
    const std::size_t available = buffer->getNumIndexes();
    // The subtraction is guarded because the sizes are unsigned: a start past the buffer's end
    // would wrap to a huge count instead of giving 0.
    const std::size_t count =
        std::min<std::size_t>(data->indexCount, available > data->indexStart
                                                    ? available - data->indexStart
                                                    : 0);
    const void* base = buffer->lock(Ogre::HardwareBuffer::HBL_READ_ONLY);
    // Drops a trailing partial triangle: 8 indices give 6.
    const std::size_t whole = count - count % 3;
    for (std::size_t i = 0; i < whole; ++i) {
        const std::size_t at = data->indexStart + i;
        const std::uint32_t index = buffer->getType() == Ogre::HardwareIndexBuffer::IT_32BIT
            ? static_cast<const std::uint32_t*>(base)[at]
            : static_cast<const std::uint16_t*>(base)[at];
        out.push_back(index + offset);
    }
    buffer->unlock();
}

}  // namespace

MeshShapeBuilder::MeshShapeBuilder(Ogre::Entity* entity, const Ogre::Matrix4& transform)
    : entity_(entity) {
    collect(transform);
}

void MeshShapeBuilder::collect(const Ogre::Matrix4& transform) {
    if (!entity_ || !entity_->getMesh()) {
        return;
    }
    const Ogre::MeshPtr& mesh = entity_->getMesh();
    appendPositions(mesh->sharedVertexData, transform, vertices_);
    for (const Ogre::SubMesh* sub : mesh->getSubMeshes()) {
        std::uint32_t offset = 0;
        if (!sub->useSharedVertices) {
            // Taken before the submesh's vertices are appended, since its indices count from its
            // own first vertex: with 8 vertices already stored, index 2 becomes 10. Submeshes on
            // the shared vertices keep offset 0 because those were appended first.
            offset = static_cast<std::uint32_t>(vertices_.size() / 3);
            appendPositions(sub->vertexData, transform, vertices_);
        }
        appendIndices(sub->indexData, offset, indices_);
    }
    if (vertices_.empty()) {
        return;
    }
    // The limits start inverted, so the first vertex replaces both.
    Ogre::Vector3 low(std::numeric_limits<float>::max());
    Ogre::Vector3 high(-std::numeric_limits<float>::max());
    for (std::size_t i = 0; i < vertices_.size(); i += 3) {
        const Ogre::Vector3 v(vertices_[i], vertices_[i + 1], vertices_[i + 2]);
        low.makeFloor(v);
        high.makeCeil(v);
    }
    // An axis whose extent is not finite becomes 0, which createDynamicBox then refuses.
    size_ = finiteOr(high - low, Ogre::Vector3::ZERO);
}

double MeshShapeBuilder::radius() const {
    // The sphere fits the longest side, not the corners: a cube of side 2 gets radius 1, though
    // its corners lie about 1.73 from the centre.
    return 0.5 * std::max({size_.x, size_.y, size_.z});
}

std::unique_ptr<TriangleMeshShape> MeshShapeBuilder::createStaticTriangleMesh(
    CollisionSpace* space) const {
    return std::make_unique<TriangleMeshShape>(vertices_, indices_, space);
}

namespace {

Ogre::SceneNode* parentNode(Ogre::Entity* entity) {
    return entity ? entity->getParentSceneNode() : nullptr;
}

}  // namespace

MeshBody MeshShapeBuilder::createDynamicBox(double mass, CollisionSpace* space) const {
    Ogre::SceneNode* node = parentNode(entity_);
    MeshBody made;
    // A flat mesh stops here with both pointers null: extents (4, 2, 0) make no box, though
    // createDynamicSphere accepts them with radius 2.
    if (!node || !isValidMass(mass) || !isValidMass(size_.x) || !isValidMass(size_.y) ||
        !isValidMass(size_.z)) {
        return made;
    }
    made.body = std::make_unique<RigidBody>("Vandu::Body_" + node->getName());
    made.body->setBoxMass(mass, size_);
    made.shape = std::make_unique<BoxShape>(size_, space);
    // The shape is given a plain pointer, so the body has to exist first and stay owned by the
    // same MeshBody.
    made.shape->setBody(made.body.get());
    made.body->attachTo(node);
    return made;
}

MeshBody MeshShapeBuilder::createDynamicSphere(double mass, CollisionSpace* space) const {
    Ogre::SceneNode* node = parentNode(entity_);
    const double r = radius();
    MeshBody made;
    if (!node || !isValidMass(mass) || !isValidMass(r)) {
        return made;
    }
    made.body = std::make_unique<RigidBody>("Vandu::Body_" + entity_->getName());
    made.body->setSphereMass(mass, r);
    made.shape = std::make_unique<SphereShape>(r, space);
    made.shape->setBody(made.body.get());
    made.body->attachTo(node);
    return made;
}

}  // namespace vandu
