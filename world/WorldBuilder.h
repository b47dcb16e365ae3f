#pragma once

#include <string>
#include <vector>

namespace vandu {

class Obstacle;
class PhysicsScene;
class Robot;
class Simulation;
struct WorldSettings;

// Builds the physics world of a simulation into a physics scene, in the one
// order the window and vandu-sim share: terrain, maze, obstacles, the
// robots' vehicles at their start poses, what overlaps, then the robots'
// sensors. The order matters: the physics steps bodies and contacts in the
// order they were made. What it has to say (a part left out, what overlaps)
// it keeps as notes, one line each.
class WorldBuilder {
public:
    explicit WorldBuilder(PhysicsScene& physics) : physics_(physics) {}

    // Every stage in order, for an opened simulation.
    void build(Simulation& simulation);

    // The stages, for a caller that builds the world in parts. The ground
    // is the terrain, then the maze (noted with its size).
    void buildGround(const WorldSettings& world);
    void buildTerrain(const std::string& terrainFile);
    // Returns the maze's size line ("Size: x y z"), unnoted; empty, noted,
    // when the maze cannot be built.
    std::string buildMaze();
    void buildObstacles(const std::vector<Obstacle*>& obstacles);
    // Each robot's vehicle at its start, at rest: made for a robot that has
    // none, put back for one that has (a reset). Returns the robots whose
    // vehicle was made now; a robot whose vehicle cannot be made stays
    // without one (noted).
    std::vector<Robot*> buildRobots(const std::vector<Robot*>& robots);
    // Once everything stands where the file put it.
    void noteOverlaps();
    // Every robot's sensors anew, from the loaded plug-ins, attached through
    // the installed sensor attacher.
    static void makeSensors(const std::vector<Robot*>& robots);

    const std::vector<std::string>& notes() const { return notes_; }
    // The notes since the last call, which are then forgotten.
    std::vector<std::string> takeNotes();

private:
    PhysicsScene& physics_;
    std::vector<std::string> notes_;
};

}  // namespace vandu
