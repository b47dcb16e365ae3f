#pragma once

#include "physics/CollisionShape.h"

#include <cstdint>
#include <vector>

namespace vandu {

class CollisionSpace;

// The vertex and index copies ODE reads in place; built before the geometry
// and destroyed after it.
class TriangleMeshStorage {
protected:
    TriangleMeshStorage(std::vector<float> vertices, std::vector<std::uint32_t> indices);
    ~TriangleMeshStorage();
    TriangleMeshStorage(const TriangleMeshStorage&) = delete;
    TriangleMeshStorage& operator=(const TriangleMeshStorage&) = delete;

    std::vector<float> vertices_;
    std::vector<std::uint32_t> indices_;
    dTriMeshDataID triangles_;
};

// A static triangle soup made from vertex positions (x, y, z triples) and
// 32-bit triangle indices, both copied.
class TriangleMeshShape : private TriangleMeshStorage, public CollisionShape {
public:
    TriangleMeshShape(std::vector<float> vertices, std::vector<std::uint32_t> indices,
                      CollisionSpace* space);

    std::size_t vertexCount() const { return vertices_.size() / 3; }
    // Triangles kept: those whose three indices all name a vertex.
    std::size_t triangleCount() const { return indices_.size() / 3; }

protected:
    bool isTriangleMesh() const override { return true; }
};

}  // namespace vandu
