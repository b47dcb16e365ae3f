/*
 * Converts Model data into OGRE mesh files without opening a render window. A MeshWriter owns an
 * Engine that starts the OGRE managers, and these are singletons, so one writer at a time must be
 * alive while meshes are written. write() first has checkWinding examine the triangles, then
 * builds a mesh in memory with one sub-mesh for each part, sets its bounds, exports it and removes
 * it again. fillSubMesh relies on the earlier check and does not test indices itself.
 */
#include "tools/media-gen/MeshWriter.h"

#include <OgreDefaultHardwareBufferManager.h>
#include <OgreHardwareBufferManager.h>
#include <OgreLogManager.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreMeshSerializer.h>
#include <OgreRoot.h>
#include <OgreSubMesh.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <vector>

namespace vandu::media {

// Construction order matters: the buffer manager must outlive the root, and the
// log manager made first keeps OGRE from writing a log file of its own.
struct MeshWriter::Engine {
    std::unique_ptr<Ogre::LogManager> logs;
    std::unique_ptr<Ogre::DefaultHardwareBufferManager> buffers;
    std::unique_ptr<Ogre::Root> root;

    Engine() {
        logs = std::make_unique<Ogre::LogManager>();
        // The flags make this the default log, with debugger output off and file output
        // suppressed.
        logs->createLog("media-gen", true, false, true);
        buffers = std::make_unique<Ogre::DefaultHardwareBufferManager>();
        root = std::make_unique<Ogre::Root>("", "", "");
        // Without a render window this step has to be done by hand. It prepares the default
        // material settings, which must exist before fillSubMesh creates materials.
        Ogre::MaterialManager::getSingleton().initialise();
    }
    // Tears down in the reverse of the construction order, because the root's managers still use
    // the buffers and the log while they shut down.
    ~Engine() {
        root.reset();
        buffers.reset();
        logs.reset();
    }
};

MeshWriter::MeshWriter() : engine_(std::make_unique<Engine>()) {}
// Defined here because destroying the unique_ptr needs the complete Engine type.
MeshWriter::~MeshWriter() = default;

// Reports the first problem on stderr and returns false. A model without parts passes, which is
// why write() tests for that case separately.
bool checkWinding(const Model& model, const std::string& name) {
    for (const Part& part : model.parts) {
        if (part.indices.size() % 3 != 0 || part.indices.empty()) {
            std::fprintf(stderr, "%s: part %s has no whole triangle list\n", name.c_str(), part.material.c_str());
            return false;
        }
        for (size_t t = 0; t < part.indices.size(); t += 3) {
            const unsigned i[3] = {part.indices[t], part.indices[t + 1], part.indices[t + 2]};
            for (const unsigned k : i) {
                // This has to run before the vertices are fetched below, as an index past the end
                // would read outside the array.
                if (k >= part.vertices.size()) {
                    std::fprintf(stderr, "%s: index %u out of range\n", name.c_str(), k);
                    return false;
                }
            }
            const Vertex &a = part.vertices[i[0]], &b = part.vertices[i[1]], &c = part.vertices[i[2]];
            // The cross product points to the side from which the corners run counter-clockwise.
            // Its length is twice the triangle's area, which is enough for the test against zero
            // size.
            const Vec3 face = cross(b.position - a.position, c.position - a.position);
            const double area = std::sqrt(face.x * face.x + face.y * face.y + face.z * face.z);
            if (area < 1e-9) continue;  // pole triangles of spheres collapse to a line
            const Vec3 n = a.normal + b.normal + c.normal;
            // The face must point the same way as its summed vertex normals. For (0,0,0), (1,0,0),
            // (0,1,0) with normals along +z the product is 3 and passes; with two corners swapped
            // it is -3 and fails. Normals that cancel out give 0 and fail too.
            if (face.x * n.x + face.y * n.y + face.z * n.z <= 0) {
                std::fprintf(stderr, "%s: triangle %zu of part %s faces inward\n", name.c_str(), t / 3,
                             part.material.c_str());
                return false;
            }
        }
    }
    return true;
}

namespace {

void fillSubMesh(Ogre::SubMesh& sub, const Part& part) {
    sub.useSharedVertices = false;
    // A sub-mesh keeps a material only if it exists, and the file stores that
    // material's name: a blank stand-in carries the name; the scripts define it.
    auto& materials = Ogre::MaterialManager::getSingleton();
    const auto& group = Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME;
    // Created materials stay registered, and OGRE rejects a second one of the same name, so parts
    // and later models that share a material reuse the first.
    if (!materials.resourceExists(part.material, group)) materials.create(part.material, group);
    sub.setMaterialName(part.material, group);
    sub.vertexData = new Ogre::VertexData();  // the sub-mesh owns and deletes it
    Ogre::VertexData& data = *sub.vertexData;
    data.vertexStart = 0;
    data.vertexCount = part.vertices.size();
    Ogre::VertexDeclaration& decl = *data.vertexDeclaration;
    // Offsets grow from 0 to 12 to 24, and the final 32 is the size of one vertex, used below to
    // create the buffer. The order of the elements must match the order in which the floats are
    // appended.
    size_t offset = 0;
    offset += decl.addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_POSITION).getSize();
    offset += decl.addElement(0, offset, Ogre::VET_FLOAT3, Ogre::VES_NORMAL).getSize();
    offset += decl.addElement(0, offset, Ogre::VET_FLOAT2, Ogre::VES_TEXTURE_COORDINATES, 0).getSize();

    std::vector<float> floats;
    floats.reserve(part.vertices.size() * 8);
    for (const Vertex& v : part.vertices) {
        floats.insert(floats.end(), {float(v.position.x), float(v.position.y), float(v.position.z), float(v.normal.x),
                                     float(v.normal.y), float(v.normal.z), float(v.u), float(v.v)});
    }
    auto& manager = Ogre::HardwareBufferManager::getSingleton();
    Ogre::HardwareVertexBufferSharedPtr vertices =
        manager.createVertexBuffer(offset, part.vertices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    // The byte count comes from the buffer, so `floats` must hold exactly 8 values for each
    // vertex.
    vertices->writeData(0, vertices->getSizeInBytes(), floats.data(), true);
    data.vertexBufferBinding->setBinding(0, vertices);

    // With 65535 vertices the highest index is 65534 and 16 bits suffice; from 65536 vertices on,
    // 32-bit indices are used.
    const bool wide = part.vertices.size() > std::numeric_limits<uint16_t>::max();
    Ogre::HardwareIndexBufferSharedPtr indices =
        manager.createIndexBuffer(wide ? Ogre::HardwareIndexBuffer::IT_32BIT : Ogre::HardwareIndexBuffer::IT_16BIT,
                                  part.indices.size(), Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY);
    if (wide) {
        indices->writeData(0, indices->getSizeInBytes(), part.indices.data(), true);
    } else {
        // No value is cut off here: checkWinding has shown that each index is below the vertex
        // count, which is at most 65535 in this branch.
        std::vector<uint16_t> narrow(part.indices.begin(), part.indices.end());
        indices->writeData(0, indices->getSizeInBytes(), narrow.data(), true);
    }
    sub.indexData->indexBuffer = indices;
    sub.indexData->indexStart = 0;
    sub.indexData->indexCount = part.indices.size();
    sub.operationType = Ogre::RenderOperation::OT_TRIANGLE_LIST;
}

}  // namespace

// `name` identifies the mesh inside OGRE and in check messages, while `path` is the output file.
// An empty model, a failed check or an OGRE exception gives false.
bool MeshWriter::write(const Model& model, const std::string& name, const std::string& path) {
    if (model.parts.empty() || !checkWinding(model, name)) return false;
    try {
        Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(
            name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
        for (const Part& part : model.parts) fillSubMesh(*mesh->createSubMesh(), part);
        Vec3 lo, hi;
        model.bounds(lo, hi);
        // OGRE does not derive bounds from buffers filled by hand, so they are set before the
        // export stores them in the file.
        mesh->_setBounds(Ogre::AxisAlignedBox(float(lo.x), float(lo.y), float(lo.z), float(hi.x), float(hi.y),
                                              float(hi.z)));
        // The sphere is centred on the mesh origin, not on the middle of the box. A model reaching
        // from x 3 to x 5 on the axis needs radius 5, not 1.
        double radius = 0;
        for (const Part& part : model.parts)
            for (const Vertex& v : part.vertices)
                radius = std::max(radius, std::sqrt(v.position.x * v.position.x + v.position.y * v.position.y +
                                                    v.position.z * v.position.z));
        mesh->_setBoundingSphereRadius(float(radius));
        // Marks the manual mesh loaded, so that removing it frees its sub-meshes.
        mesh->load();
        Ogre::MeshSerializer().exportMesh(mesh.get(), path);
        // Frees the name in the mesh manager, so that a later write may use it again.
        Ogre::MeshManager::getSingleton().remove(mesh);
        return true;
    } catch (const Ogre::Exception& e) {
        std::fprintf(stderr, "%s: %s\n", path.c_str(), e.getFullDescription().c_str());
        return false;
    }
}

}  // namespace vandu::media
