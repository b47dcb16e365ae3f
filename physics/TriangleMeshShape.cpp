/*
 * Trims vertex and index arrays to whole, valid triangles and hands them to ODE as a static mesh.
 * The storage base does this first, so its mesh data exists when the geometry is created from it.
 */
#include "physics/TriangleMeshShape.h"

#include "physics/CollisionSpace.h"

namespace vandu {

namespace {

// Keeps whole triangles whose indices all name a vertex: meshes are
// untrusted files, and ODE would read past the vertex array otherwise.
std::vector<std::uint32_t> validTriangles(const std::vector<std::uint32_t>& indices,
                                          std::size_t vertexCount) {
    std::vector<std::uint32_t> kept;
    kept.reserve(indices.size());
    // Adding 2 to i, rather than subtracting from the unsigned size, keeps an empty list from
    // wrapping round. With 7 indices the last one is dropped.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        if (indices[i] < vertexCount && indices[i + 1] < vertexCount &&
            indices[i + 2] < vertexCount) {
            kept.insert(kept.end(), {indices[i], indices[i + 1], indices[i + 2]});
        }
    }
    return kept;
}

}  // namespace

TriangleMeshStorage::TriangleMeshStorage(std::vector<float> vertices,
                                         std::vector<std::uint32_t> indices)
    : vertices_(std::move(vertices)) {
    // Leftover floats go first, since the vertex count bounds the index check: 10 floats become 9,
    // so valid indices are 0 to 2.
    vertices_.resize(vertices_.size() - vertices_.size() % 3);
    indices_ = validTriangles(indices, vertices_.size() / 3);
    triangles_ = dGeomTriMeshDataCreate();
    // ODE gets pointers into both vectors, so neither may be resized from here on.
    dGeomTriMeshDataBuildSingle(triangles_, vertices_.data(), 3 * sizeof(float),
                                static_cast<int>(vertices_.size() / 3), indices_.data(),
                                static_cast<int>(indices_.size()), 3 * sizeof(std::uint32_t));
}

TriangleMeshStorage::~TriangleMeshStorage() { dGeomTriMeshDataDestroy(triangles_); }

TriangleMeshShape::TriangleMeshShape(std::vector<float> vertices,
                                     std::vector<std::uint32_t> indices, CollisionSpace* space)
    : TriangleMeshStorage(std::move(vertices), std::move(indices)),
      CollisionShape(dCreateTriMesh(space ? space->id() : nullptr, triangles_, nullptr, nullptr,
                                    nullptr)) {}

}  // namespace vandu
