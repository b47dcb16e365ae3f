#include "render/EngineLog.h"

#include <OgreLogManager.h>

#include <mutex>
#include <utility>
#include <vector>

namespace vandu {

namespace {

struct Waiting {
    std::mutex mutex;
    std::thread::id owner;
    std::vector<std::string> lines;
};

Waiting& waiting() {
    static Waiting instance;
    return instance;
}

void writeToEngine(const std::string& line) {
    if (Ogre::LogManager* logs = Ogre::LogManager::getSingletonPtr()) logs->logMessage(line, Ogre::LML_NORMAL);
}

bool callerOwnsEngine(const Waiting& state) {
    return state.owner == std::thread::id() || state.owner == std::this_thread::get_id();
}

// Adds the line (if any) to those waiting, and hands all of them out when
// the caller may write them; otherwise they keep waiting for the owner.
std::vector<std::string> queueAndTake(const std::string* line) {
    Waiting& state = waiting();
    std::lock_guard<std::mutex> lock(state.mutex);
    if (line != nullptr) state.lines.push_back(*line);
    if (!callerOwnsEngine(state)) return {};
    return std::exchange(state.lines, {});
}

}  // namespace

void EngineLog::write(const std::string& line) {
    for (const std::string& each : queueAndTake(&line)) writeToEngine(each);
}

void EngineLog::setOwner(std::thread::id owner) {
    Waiting& state = waiting();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.owner = owner;
}

void EngineLog::flush() {
    for (const std::string& line : queueAndTake(nullptr)) writeToEngine(line);
}

}  // namespace vandu
