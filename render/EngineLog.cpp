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

}  // namespace

void EngineLog::write(const std::string& line) {
    Waiting& state = waiting();
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!callerOwnsEngine(state)) {
            state.lines.push_back(line);
            return;
        }
        lines = std::exchange(state.lines, {});
    }
    lines.push_back(line);
    for (const std::string& each : lines) writeToEngine(each);
}

void EngineLog::setOwner(std::thread::id owner) {
    Waiting& state = waiting();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.owner = owner;
}

void EngineLog::flush() {
    Waiting& state = waiting();
    std::vector<std::string> lines;
    {
        std::lock_guard<std::mutex> lock(state.mutex);
        if (!callerOwnsEngine(state)) return;
        lines = std::exchange(state.lines, {});
    }
    for (const std::string& line : lines) writeToEngine(line);
}

}  // namespace vandu
