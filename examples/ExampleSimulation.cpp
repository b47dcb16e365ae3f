// Writes the example simulation: two robots that talk over infrared (the
// IrSender and IrReceiver programs), a bumper car, and one obstacle of each
// kind of the media folder, beside the maze on the flat arena in the middle
// of the terrain. The project file writer makes it, so it always has the
// format the reader expects.
//
//   vandu-example-simulation MEDIA_FOLDER PROGRAM_FOLDER SOURCE_FOLDER OUTPUT.vandu [NAMED_MEDIA_FOLDER]
//
// NAMED_MEDIA_FOLDER is the media folder the simulation names for its
// terrain, when the one read while writing is not where the program will
// find it (an installation staged under another root); by default
// MEDIA_FOLDER.
#include "base/ConfigStore.h"
#include "base/MediaPaths.h"
#include "model/ObstacleLibrary.h"
#include "model/Robot.h"
#include "model/Simulation.h"
#include "model/SimulationFile.h"
#include "model/WorldSettings.h"

#include <wx/init.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

struct ExampleRobot {
    const char* name;
    const char* program;
    vandu::Vector3f position;
    vandu::Colour colour;
};

// The maze stands at (3000, 3000); the arena around it is flat at height 0.
// The free camera starts above the maze looking toward -z: the robots and the
// obstacles stand in front of it, where it sees them without being turned.
const ExampleRobot kRobots[] = {
    {"Sender", "IrSender", {2880.0f, 5.0f, 2450.0f}, {1.0f, 1.0f, 0.0f, 1.0f}},
    {"Receiver", "IrReceiver", {3120.0f, 5.0f, 2450.0f}, {0.0f, 0.5f, 1.0f, 1.0f}},
    {"Bumper car", "BumperCar", {3000.0f, 5.0f, 2350.0f}, {1.0f, 0.25f, 0.0f, 1.0f}},
};
constexpr float kObstacleRowZ = 2200.0f;

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: vandu-example-simulation MEDIA_FOLDER PROGRAM_FOLDER SOURCE_FOLDER OUTPUT.vandu"
                             " [NAMED_MEDIA_FOLDER]\n");
        return 64;
    }
    const std::string output = argv[4];
    wxInitializer wx;
    // The media folder comes from the configuration store: use a store of
    // our own beside the output, never the user's.
    vandu::ConfigStore::setLocation(output + ".conf");
    if (!vandu::setMediaFolder(argv[1])) {
        std::fprintf(stderr, "vandu-example-simulation: cannot use the media folder %s\n", argv[1]);
        return 1;
    }
    const std::string programs = argv[2];
    const std::string sources = argv[3];

    auto world = std::make_unique<vandu::WorldSettings>();
    if (argc == 6) world->terrain = std::string(argv[5]) + "/config/terrain.cfg";
    vandu::Simulation simulation(std::move(world));
    for (const ExampleRobot& example : kRobots) {
        vandu::RobotSettings& settings = simulation.addRobot().settings();
        settings.name = example.name;
        settings.programBinary = programs + "/" + example.program + ".emu";
        settings.programSources = {sources + "/" + example.program + ".java"};
        settings.position = example.position;
        settings.colour = example.colour;
    }
    float x = 2900.0f;
    const vandu::ObstacleLibrary library(vandu::mediaPath("/obstacles/"));
    for (const vandu::Obstacle& templ : library.templates()) {
        vandu::Obstacle obstacle = vandu::Obstacle::placedFrom(templ);
        obstacle.position = {x, 0.0f, kObstacleRowZ};
        simulation.addObstacle(obstacle);
        x += 100.0f;
    }
    const bool saved = vandu::saveSimulation(simulation, output);
    std::remove((output + ".conf").c_str());
    if (!saved) {
        std::fprintf(stderr, "vandu-example-simulation: cannot write %s\n", output.c_str());
        return 1;
    }
    return 0;
}
