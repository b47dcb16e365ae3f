#pragma once

#include "model/RobotSettings.h"
#include "physics/PhysicsScene.h"
#include "physics/RobotVehicle.h"
#include "tests/physics/HeadlessOgre.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace vandu::test {

// A simulation scene's physics in a fresh scene manager: world made with
// the program's set-up values, optionally a terrain.
class PhysicsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        sceneManager = createSceneManager();
        scene = std::make_unique<PhysicsScene>(sceneManager);
        scene->createWorld(Ogre::Vector3(0, -9.80665f, 0));
    }

    void TearDown() override {
        vehicles.clear();
        scene.reset();
        destroySceneManager(sceneManager);
    }

    // A flat terrain at height level/255 * 100 over a 1000 x 1000 square of
    // 16 cells per side.
    void flatTerrain(int level = 0) {
        const std::string folder = temporaryFolder("flat");
        const std::string config =
            writeTerrain(folder, 16, 1000, 100, [level](int, int) { return level; });
        std::string error;
        ASSERT_TRUE(scene->buildTerrain(config, error)) << error;
        ASSERT_TRUE(error.empty()) << error;
    }

    // A default robot built and placed with its chassis at position.
    RobotVehicle& placeRobot(const std::string& id, const Ogre::Vector3& position,
                             const RobotSettings* settings = nullptr) {
        RobotSettings defaults(id);
        std::string error;
        auto vehicle = RobotVehicle::create(settings ? *settings : defaults, error);
        EXPECT_TRUE(vehicle) << error;
        vehicle->setPosition(position);
        vehicles.push_back(std::move(vehicle));
        return *vehicles.back();
    }

    // Runs the world for seconds in frames of 1/50 s, driving the vehicles'
    // motors after every frame like the running listener does.
    void run(double seconds, bool driveMotors = true) {
        const int frames = static_cast<int>(seconds * 50 + 0.5);
        for (int i = 0; i < frames; ++i) {
            scene->advance(0.02);
            if (driveMotors) {
                for (auto& vehicle : vehicles) {
                    vehicle->updateMotors(0.02);
                }
            }
        }
    }

    Ogre::SceneManager* sceneManager = nullptr;
    std::unique_ptr<PhysicsScene> scene;
    std::vector<std::unique_ptr<RobotVehicle>> vehicles;
};

}  // namespace vandu::test
