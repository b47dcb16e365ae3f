// Every mesh of the media folder loads in OGRE, has the parts and the size the
// scenes and the physics expect, faces outward and uses materials that the
// media's scripts define.
#include <OgreEntity.h>
#include <OgreHardwareBuffer.h>
#include <OgreMaterialManager.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSubEntity.h>
#include <OgreSubMesh.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <utility>
#include <string>
#include <vector>

#include "tests/render/MediaOgreTest.h"

namespace vandu::test {
namespace {

struct MeshCase {
    const char* name;
    Ogre::Vector3 minSize;  // of the bounding box
    Ogre::Vector3 maxSize;
};

// Sizes in world units. The robot and wheel follow the default robot's
// chassis boxes and wheel positions; the marker and the ring are scaled by the
// scene ((0.125, 0.06, 0.125) and (19, 19, 3)).
const MeshCase kMeshes[] = {
    {"Robot.mesh", {16, 5, 15}, {20, 8, 18}},
    {"Wheel.mesh", {1.5f, 4.9f, 4.9f}, {2.5f, 5.1f, 5.1f}},
    {"Marker.mesh", {40, 60, 40}, {120, 200, 120}},
    {"UV Torus.mesh", {1.0f, 1.0f, 0.05f}, {2.0f, 2.0f, 0.5f}},
    {"Maze.mesh", {250, 10, 250}, {600, 40, 600}},
    {"box.mesh", {10, 10, 10}, {40, 40, 40}},
    {"sphere.mesh", {8, 8, 8}, {30, 30, 30}},
    {"static.mesh", {20, 4, 40}, {100, 20, 120}},
};

// The triangles of one sub-mesh, read back from its buffers.
std::vector<Ogre::Vector3> triangles(const Ogre::SubMesh& sub) {
    const Ogre::VertexData* data = sub.useSharedVertices ? sub.parent->sharedVertexData : sub.vertexData;
    const Ogre::VertexElement* position = data->vertexDeclaration->findElementBySemantic(Ogre::VES_POSITION);
    const Ogre::HardwareVertexBufferSharedPtr& vertices = data->vertexBufferBinding->getBuffer(position->getSource());
    const auto* vertexBytes = static_cast<const unsigned char*>(vertices->lock(Ogre::HardwareBuffer::HBL_READ_ONLY));
    const Ogre::HardwareIndexBufferSharedPtr& indices = sub.indexData->indexBuffer;
    const void* indexBytes = indices->lock(Ogre::HardwareBuffer::HBL_READ_ONLY);
    const bool wide = indices->getType() == Ogre::HardwareIndexBuffer::IT_32BIT;
    std::vector<Ogre::Vector3> corners;
    for (size_t i = 0; i < sub.indexData->indexCount; ++i) {
        const size_t v = wide ? static_cast<const uint32_t*>(indexBytes)[i] : static_cast<const uint16_t*>(indexBytes)[i];
        float xyz[3];
        std::memcpy(xyz, vertexBytes + v * vertices->getVertexSize() + position->getOffset(), sizeof xyz);
        corners.emplace_back(xyz[0], xyz[1], xyz[2]);
    }
    indices->unlock();
    vertices->unlock();
    return corners;
}

// Volume enclosed by a triangle list: positive when its faces point outward.
double signedVolume(const std::vector<Ogre::Vector3>& t) {
    double volume = 0;
    for (size_t i = 0; i + 2 < t.size(); i += 3) volume += t[i].dotProduct(t[i + 1].crossProduct(t[i + 2])) / 6.0;
    return volume;
}

// Edges, by position, that a closed and consistently wound surface lacks:
// there every edge a->b of one triangle is an edge b->a of another.
int unpairedEdges(const std::vector<Ogre::Vector3>& t) {
    using Key = std::array<long, 3>;
    auto key = [](const Ogre::Vector3& p) {
        return Key{std::lround(p.x * 1000), std::lround(p.y * 1000), std::lround(p.z * 1000)};
    };
    std::map<std::pair<Key, Key>, int> balance;
    for (size_t i = 0; i + 2 < t.size(); i += 3) {
        if ((t[i + 1] - t[i]).crossProduct(t[i + 2] - t[i]).length() < 1e-6f) continue;  // collapsed at a pole
        for (int e = 0; e < 3; ++e) {
            const Key a = key(t[i + e]), b = key(t[i + (e + 1) % 3]);
            if (a < b) ++balance[{a, b}];
            else --balance[{b, a}];
        }
    }
    int unpaired = 0;
    for (const auto& [edge, count] : balance) unpaired += std::abs(count);
    return unpaired;
}

class MediaMeshesTest : public MediaOgreTest {};

TEST_F(MediaMeshesTest, EveryMeshLoadsWithSensibleSizeOutwardFacesAndScriptMaterials) {
    for (const MeshCase& c : kMeshes) {
        SCOPED_TRACE(c.name);
        Ogre::Entity* entity = nullptr;
        ASSERT_NO_THROW(entity = ogre->scene().createEntity(std::string(c.name) + "_Entity", c.name));
        const Ogre::Vector3 size = entity->getMesh()->getBounds().getSize();
        for (int axis = 0; axis < 3; ++axis) {
            EXPECT_GE(size[axis], c.minSize[axis]) << "axis " << axis;
            EXPECT_LE(size[axis], c.maxSize[axis]) << "axis " << axis;
        }
        ASSERT_GT(entity->getNumSubEntities(), 0u);
        for (unsigned i = 0; i < entity->getNumSubEntities(); ++i) {
            const Ogre::SubMesh& sub = *entity->getMesh()->getSubMesh(i);
            const std::vector<Ogre::Vector3> corners = triangles(sub);
            EXPECT_EQ(unpairedEdges(corners), 0) << "sub-mesh " << i << " is open or has flipped faces";
            EXPECT_GT(signedVolume(corners), 0.0) << "sub-mesh " << i << " faces inward";
            const Ogre::MaterialPtr& material = entity->getSubEntity(i)->getMaterial();
            ASSERT_TRUE(material) << "sub-mesh " << i;
            EXPECT_FALSE(material->getOrigin().empty())
                << "sub-mesh " << i << " material " << material->getName() << " is not defined by a script";
        }
        ogre->scene().destroyEntity(entity);
    }
}

TEST_F(MediaMeshesTest, RobotShellIsSubEntityThreeAndTakesTheColourMaterial) {
    Ogre::Entity* robot = ogre->scene().createEntity("100_Conf_Entity", "Robot.mesh");
    ASSERT_GT(robot->getNumSubEntities(), 3u);
    EXPECT_EQ(robot->getSubEntity(3)->getMaterialName(), "Vandu/Robot/Shell");
    // The largest part of the body is the coloured shell.
    const double shellVolume = signedVolume(triangles(*robot->getMesh()->getSubMesh(3)));
    for (unsigned i = 0; i < robot->getNumSubEntities(); ++i) {
        if (i != 3) {
            EXPECT_LT(signedVolume(triangles(*robot->getMesh()->getSubMesh(i))), shellVolume) << "sub-mesh " << i;
        }
    }

    // The default colour's material exists before anyone picks a colour, as
    // the colour rule names it.
    robot->getSubEntity(3)->setMaterialName("roboColour_rgb_110");
    EXPECT_EQ(robot->getSubEntity(3)->getMaterial()->getName(), "roboColour_rgb_110");
    ogre->scene().destroyEntity(robot);
}

TEST_F(MediaMeshesTest, WheelRadiusFitsTheDefaultRobotBelowTheHull) {
    // The physics takes half the largest extent of the wheel mesh as the tyre
    // radius. Default wheels sit at y = -2.5 on a hull whose bottom is at
    // y = -1.38; the front and back wheels are 8.5 apart.
    Ogre::MeshPtr wheel = Ogre::MeshManager::getSingleton().load("Wheel.mesh", "General");
    const Ogre::Vector3 size = wheel->getBounds().getSize();
    const float radius = std::max(size.x, std::max(size.y, size.z)) / 2;
    EXPECT_GT(-2.5f - radius, -1.38f - 6.0f);
    EXPECT_LT(-2.5f - radius, -1.38f - 1.0f) << "the hull would drag on the ground";
    EXPECT_LT(2 * radius, 8.5f) << "front and back wheels would overlap";
    EXPECT_LT(size.x, 2 * radius) << "the axle must run along x";
}

}  // namespace
}  // namespace vandu::test
