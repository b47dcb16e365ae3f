#pragma once

#include "model/Obstacle.h"
#include "model/RobotSettings.h"
#include "model/WorldSettings.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class wxXmlDocument;

namespace vandu {

class MessageSink;

// The contents of a project file ("vandusimulation"): the world, the robots'
// settings and the placed obstacles.
struct ProjectContents {
    std::unique_ptr<WorldSettings> world;
    std::vector<std::unique_ptr<RobotSettings>> robots;
    std::vector<std::unique_ptr<Obstacle>> obstacles;
};

// The project's namespace and its schema.
inline constexpr const char* kProjectNamespace = "http://vandu.example.org/vandu";
inline constexpr const char* kSchemaInstanceNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// Builds the document of a simulation, in the file's element order.
std::unique_ptr<wxXmlDocument> buildProjectDocument(const WorldSettings& world,
                                                    const std::vector<const RobotSettings*>& robots,
                                                    const std::vector<const Obstacle*>& obstacles);

// Writes the document next to path and renames it over path, so the old
// file stays whole when anything fails. False when the file could not be
// written.
bool writeProjectDocument(const wxXmlDocument& document, const std::string& path);

// Reads a project document. Robots get the ids firstRobotId, firstRobotId+1,
// ... in file order, across every "robots" element. At most kMaxRobots
// robots and kMaxObstacles obstacles are read. Every problem met is told to
// messages and reading goes on; returns false (with "The Document is not
// valid.") only when there is no document at all, which includes a path
// that is not a regular file (it is never waited on) or a file larger than
// any project.
bool readProjectFile(const std::string& path, std::int64_t firstRobotId, MessageSink& messages,
                     ProjectContents& contents);
bool readProjectText(const std::string& text, std::int64_t firstRobotId, MessageSink& messages,
                     ProjectContents& contents);

}  // namespace vandu
