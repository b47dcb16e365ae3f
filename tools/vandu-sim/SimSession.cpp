/*
 * Carries one run from project file to exit status. Setup comes first, in a fixed order: media
 * folder, project, world, programs, output files; a failure there ends the run with a message. The
 * loop then advances the simulation step by step and records after each one. Once the loop has
 * run, a failed output changes only the status, and the remaining outputs and the summary are
 * still written.
 */
#include "tools/vandu-sim/SimSession.h"

#include "base/ConfigStore.h"
#include "base/MediaPaths.h"
#include "model/MessageSink.h"
#include "model/Robot.h"
#include "model/Simulation.h"
#include "model/SimulationFile.h"
#include "physics/PhysicsScene.h"
#include "physics/PhysicsWorld.h"
#include "tools/vandu-sim/RunMap.h"
#include "tools/vandu-sim/SimWorld.h"
#include "world/LockstepRun.h"
#include "world/RunRecord.h"

#include <chrono>
#include <cmath>
#include <filesystem>
#include <thread>

namespace vandu::sim {

namespace {

// The project reader's messages, one line each on standard error.
class StderrSink : public MessageSink {
public:
    void showMessage(const std::string& text, const std::string&) override {
        std::fprintf(stderr, "%s\n", text.c_str());
    }
};

// The error_code form reports an unreadable path as false instead of throwing.
bool isFolder(const std::string& path) {
    std::error_code error;
    return !path.empty() && std::filesystem::is_directory(path, error);
}

// The option's folder; else the configured one; else the build's media
// folder beside the program; else the installed one.
std::string chooseMediaFolder(const SimOptions& options) {
    // Returned without a test, so a mistyped option is reported by the caller rather than silently
    // replaced. A configured folder that no longer exists falls through to the next choice.
    if (!options.mediaFolder.empty()) return options.mediaFolder;
    std::string configured;
    if (ConfigStore::read(ConfigStore::kMedia, configured) && isFolder(configured)) return configured;
    const std::string beside = folderBesideProgram("media");
    return !beside.empty() ? beside : installedFolder("media");
}

std::string fixed(double value, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    return text;
}

std::string outcomeText(const LockstepRun& run, std::size_t robot) {
    switch (run.outcome(robot)) {
    case ProgramOutcome::NoProgram: return "no program";
    case ProgramOutcome::Running: return "still running";
    case ProgramOutcome::Finished: return "finished";
    case ProgramOutcome::UncaughtException: return "uncaught exception " + run.exceptionOf(robot);
    }
    return "";
}

}  // namespace

int runSimulation(const SimOptions& options, std::FILE* summary) {
    const std::string media = chooseMediaFolder(options);
    if (!isFolder(media)) {
        std::fprintf(stderr, "vandu-sim: no media folder%s%s\n", media.empty() ? "" : " ", media.c_str());
        return kExitNotLoaded;
    }
    // Must precede the call to mediaFolder() that supplies the world's folder below.
    useMediaFolder(media);

    StderrSink messages;
    std::unique_ptr<Simulation> simulation = readSimulation(options.project, messages);
    if (!simulation) return kExitNotLoaded;

    std::string error;
    std::unique_ptr<SimWorld> world = SimWorld::create(std::move(simulation), mediaFolder(), error);
    if (!world) {
        std::fprintf(stderr, "vandu-sim: %s\n", error.c_str());
        return kExitNotLoaded;
    }

    // Declared after the world, so it is destroyed before the robots and physics it was built
    // from.
    LockstepRun run(world->robots(), world->physics(), options.brickRate, !options.serial);
    const std::vector<Robot*> failed = run.loadPrograms();
    // Every robot that failed is reported with its own log lines before giving up, not just the
    // first.
    if (!failed.empty()) {
        for (Robot* robot : failed) {
            std::fprintf(stderr, "vandu-sim: the program image of robot %s did not load: %s\n",
                         robot->settings().name.c_str(), robot->settings().programBinary.c_str());
            for (const std::string& line : robot->emulator().takeLogLines())
                std::fprintf(stderr, "  %s\n", line.c_str());
        }
        return kExitNotLoaded;
    }

    RunRecord record(world->robots(), "vandu-sim");
    // Files are opened before the first step, so a bad path does not cost a whole simulation.
    if ((!options.tracePath.empty() && !record.openTrace(options.tracePath, error)) ||
        (!options.logPath.empty() && !record.openLog(options.logPath, error))) {
        std::fprintf(stderr, "vandu-sim: %s\n", error.c_str());
        return kExitUsage;
    }
    record.logNotes(0, world->notes());

    run.start();
    record.sample(0);
    // Rounds up to whole steps, so 100.5 steps become 101. The small subtraction keeps a rounding
    // error such as 100.0000000001 from adding an extra step.
    const auto steps = static_cast<std::uint64_t>(std::ceil(options.seconds * 1000.0 / LockstepRun::kStepMs - 1e-9));
    const auto wallStart = std::chrono::steady_clock::now();
    for (std::uint64_t i = 0; i < steps; ++i) {
        run.step();
        record.record(run.nowMs(), LockstepRun::kStepMs);
        record.logNotes(run.nowMs(), world->physics().world()->takeNotes());
        // Tested after recording, so the step in which the last program ends is still in the
        // outputs.
        if (options.untilEnded && run.allEnded()) break;
        // Sleeps until a time counted from the start rather than for a fixed period, so a slow
        // step is caught up and delays do not add up.
        if (options.realtime) std::this_thread::sleep_until(wallStart + std::chrono::milliseconds(run.nowMs()));
    }
    // Taken before the files are finished and the map is drawn, so the reported speed covers the
    // stepping loop alone.
    const double wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    const double simulatedSeconds = run.nowMs() / 1000.0;
    record.sampleEnd(run.nowMs());

    int status = kExitDone;
    if (!record.finish(error)) {
        std::fprintf(stderr, "vandu-sim: %s\n", error.c_str());
        status = kExitUsage;
    }
    if (!options.mapPath.empty() && !writeRunMap(*world, record.tracks(), options.mapPath, error)) {
        std::fprintf(stderr, "vandu-sim: %s\n", error.c_str());
        status = kExitUsage;
    }

    const std::vector<Robot*> robots = world->robots();
    std::fprintf(summary, "simulated %s s\n", fixed(simulatedSeconds, 2).c_str());
    for (std::size_t i = 0; i < robots.size(); ++i) {
        // Track i belongs to robot i, as the outcome below is looked up with the same index. A
        // track without samples prints a position of zero.
        const Track& track = record.tracks()[i];
        const Ogre::Vector3 end = track.samples.empty() ? Ogre::Vector3::ZERO : track.samples.back().position;
        std::fprintf(summary, "%s: distance %s, final position (%s, %s, %s), program %s\n", track.name.c_str(),
                     fixed(track.distance, 1).c_str(), fixed(end.x, 1).c_str(), fixed(end.y, 1).c_str(),
                     fixed(end.z, 1).c_str(), outcomeText(run, i).c_str());
    }
    std::fflush(summary);
    std::fprintf(stderr, "vandu-sim: %s simulated seconds in %s s of wall time (%s x real time), %llu instructions\n",
                 fixed(simulatedSeconds, 2).c_str(), fixed(wallSeconds, 3).c_str(),
                 fixed(wallSeconds > 0 ? simulatedSeconds / wallSeconds : 0.0, 1).c_str(),
                 static_cast<unsigned long long>(run.instructions()));
    return status;
}

}  // namespace vandu::sim
