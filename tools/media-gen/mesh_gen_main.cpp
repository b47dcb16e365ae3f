// Writes the meshes of the media folder: vandu-mesh-gen <media folder>
#include <cstdio>
#include <string>

#include "tools/media-gen/MeshWriter.h"
#include "tools/media-gen/Models.h"

// Builds every model first, then writes them in table order and stops at the first failure,
// leaving the meshes already written in place. Exit status is 2 for bad usage and 1 for a failed
// write.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <media folder>\n", argv[0]);
        return 2;
    }
    using namespace vandu::media;
    const std::string media = argv[1];
    struct Job {
        Model model;
        const char* name;
        const char* folder;
    };
    const Job jobs[] = {
        {robotModel(), "Robot.mesh", "/meshes/"},       {wheelModel(), "Wheel.mesh", "/meshes/"},
        {markerModel(), "Marker.mesh", "/meshes/"},     {selectionRingModel(), "UV Torus.mesh", "/meshes/"},
        {mazeModel(), "Maze.mesh", "/meshes/"},         {crateModel(), "box.mesh", "/obstacles/"},
        {ballModel(), "sphere.mesh", "/obstacles/"},    {rampModel(), "static.mesh", "/obstacles/"},
    };
    // One writer serves all jobs because it owns the process's OGRE root.
    MeshWriter writer;
    for (const Job& job : jobs) {
        // The resource name doubles as the file name.
        if (!writer.write(job.model, job.name, media + job.folder + job.name)) return 1;
    }
    return 0;
}
