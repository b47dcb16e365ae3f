#pragma once

#include <memory>
#include <string>

#include "tools/media-gen/Geometry.h"

namespace vandu::media {

// Writes models as OGRE .mesh files from a root without a render system.
// One instance per process: it owns the headless OGRE root.
class MeshWriter {
public:
    MeshWriter();
    ~MeshWriter();
    MeshWriter(const MeshWriter&) = delete;
    MeshWriter& operator=(const MeshWriter&) = delete;

    // Writes `model` to `path` under the resource name `name`. False (with a
    // message on stderr) if the model is malformed or OGRE fails.
    bool write(const Model& model, const std::string& name, const std::string& path);

private:
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

// True when every triangle of `model` faces the way its vertex normals point
// and every index is in range; otherwise prints the first fault.
bool checkWinding(const Model& model, const std::string& name);

}  // namespace vandu::media
