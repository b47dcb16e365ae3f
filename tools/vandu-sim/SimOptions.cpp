/*
 * Turns the argument list into a SimOptions in one pass from left to right, stopping at the first
 * problem with a message in error. Options that take a value consume the following argument,
 * switches set a flag, and the one remaining word is the project. On failure, fields set by
 * earlier arguments keep their new values, so the caller should not use the options then.
 */
#include "tools/vandu-sim/SimOptions.h"

#include "tools/arguments/NumberArguments.h"


namespace vandu::sim {

// Defaults and exit statuses are repeated here as plain text, so a change to SimOptions or the
// kExit constants needs a change here. The extern declaration in the header gives this constant
// external linkage.
const char* const kUsage =
    "usage: vandu-sim PROJECT.vandu [--seconds T] [--trace FILE.csv] [--map FILE.svg] [--log FILE]\n"
    "                 [--until-ended] [--brick-rate N] [--realtime] [--serial] [--media FOLDER]\n"
    "  Runs the simulation of the project without a window, in simulated time.\n"
    "  --seconds T     simulated seconds to run (default 60)\n"
    "  --trace FILE    CSV, one row per robot every 0.1 simulated seconds\n"
    "  --map FILE      SVG top view of the world with each robot's path\n"
    "  --log FILE      every robot's log lines with simulated time and robot name\n"
    "  --until-ended   stop as soon as every program has ended (at most T seconds)\n"
    "  --brick-rate N  instructions each brick runs per simulated millisecond (default 100)\n"
    "  --realtime      keep pace with the wall clock, as the window does\n"
    "  --serial        run the robots' programs one after another (same results)\n"
    "  --media FOLDER  the media folder (default: the configured one, else build/media)\n"
    "  --help          print this text\n"
    "  Exit status: 0 run completed, 2 project or program image not loaded, 64 bad arguments.\n";

namespace {

// The limits are also written out in the error message for --brick-rate.
bool parseRate(const std::string& text, int& out) { return tools::parseInteger(text, 1, 1000000, out, 10); }

}  // namespace

bool parseSimOptions(const std::vector<std::string>& args, SimOptions& options, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // Takes the next argument and advances the loop's own index, so the loop resumes after the
        // value: for --map out.svg a.vandu, index 0 consumes index 1 and the next round sees
        // a.vandu. The value is not checked for a leading dash, so --map --serial names a file.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = arg + " needs a value";
                return false;
            }
            out = args[++i];
            if (out.empty()) {
                error = arg + " needs a value";
                return false;
            }
            return true;
        };
        std::string text;
        // Returns at once, so later arguments are not examined and no project is required. A bad
        // argument before it still fails.
        if (arg == "--help" || arg == "-h") {
            options.help = true;
            return true;
        } else if (arg == "--seconds") {
            if (!value(text)) return false;
            if (!tools::parseSeconds(text, options.seconds)) {
                error = "--seconds needs a positive number of seconds, not " + text;
                return false;
            }
        } else if (arg == "--brick-rate") {
            if (!value(text)) return false;
            if (!parseRate(text, options.brickRate)) {
                error = "--brick-rate needs a whole number from 1 to 1000000, not " + text;
                return false;
            }
        } else if (arg == "--trace") {
            if (!value(options.tracePath)) return false;
        } else if (arg == "--map") {
            if (!value(options.mapPath)) return false;
        } else if (arg == "--log") {
            if (!value(options.logPath)) return false;
        } else if (arg == "--media") {
            if (!value(options.mediaFolder)) return false;
        } else if (arg == "--until-ended") {
            options.untilEnded = true;
        } else if (arg == "--realtime") {
            options.realtime = true;
        } else if (arg == "--serial") {
            // A lone dash is too short to count as an option and is taken as the project.
            options.serial = true;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return false;
        } else if (options.project.empty()) {
            options.project = arg;
        } else {
            error = "more than one project: " + arg;
            return false;
        }
    }
    if (options.project.empty()) {
        error = "no project file given";
        return false;
    }
    return true;
}

}  // namespace vandu::sim
