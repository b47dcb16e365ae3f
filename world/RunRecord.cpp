/*
 * Keeps what the robots did over a run, in memory as tracks and, if opened, as a CSV trace and a
 * log. record is called after each step: it first moves the emulators' log lines out, then samples
 * when the time is due. Tracks and robots share their index. finish closes both files and tells
 * whether the writing worked.
 */
#include "world/RunRecord.h"

#include "model/Robot.h"
#include "physics/RobotVehicle.h"
#include "physics/SensorVehicles.h"
#include "rcx/DisplayState.h"

#include <cerrno>
#include <cmath>
#include <cstring>

namespace vandu {

namespace {

std::FILE* openFile(const std::string& path, std::string& error) {
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file == nullptr) error = "cannot write " + path + ": " + std::strerror(errno);
    return file;
}

// ferror tells of earlier failed writes, fclose of a failure to flush the rest, so both are asked
// and the file is closed either way. The pointer is cleared, which makes a second call harmless;
// the first error text is kept.
bool closeFile(std::FILE*& file, const std::string& path, std::string& error) {
    if (file == nullptr) return true;
    const bool ok = std::ferror(file) == 0;
    const bool closed = std::fclose(file) == 0;
    file = nullptr;
    if (ok && closed) return true;
    if (error.empty()) error = "cannot write " + path;
    return false;
}

}  // namespace

// Quotes inside are doubled: 5" wheel becomes "5"" wheel". Text without special characters passes
// unchanged.
std::string csvField(const std::string& text) {
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        if (c == '"') quoted += '"';
        quoted += c;
    }
    return quoted + "\"";
}

RunRecord::RunRecord(std::vector<Robot*> robots, std::string noteSource)
    : robots_(std::move(robots)), noteSource_(std::move(noteSource)) {
    for (Robot* robot : robots_) {
        Track track;
        track.name = robot->settings().name;
        tracks_.push_back(track);
    }
}

// Closes what finish was not called for; a failure here has nobody to report to.
RunRecord::~RunRecord() {
    std::string ignored;
    finish(ignored);
}

bool RunRecord::openTrace(const std::string& path, std::string& error) {
    trace_ = openFile(path, error);
    if (trace_ == nullptr) return false;
    tracePath_ = path;
    std::fputs("time,robot,x,y,z,heading,motor_a,motor_b,motor_c,sensor_1,sensor_2,sensor_3,lcd\n", trace_);
    return true;
}

bool RunRecord::openLog(const std::string& path, std::string& error) {
    log_ = openFile(path, error);
    if (log_ == nullptr) return false;
    logPath_ = path;
    return true;
}

void RunRecord::logNote(std::uint32_t ms, const std::string& text) {
    if (log_ != nullptr)
        std::fprintf(log_, "%u.%03u %s: %s\n", ms / 1000, ms % 1000, noteSource_.c_str(), text.c_str());
}

void RunRecord::logNotes(std::uint32_t ms, const std::vector<std::string>& notes) {
    for (const std::string& note : notes) logNote(ms, note);
}

void RunRecord::record(std::uint32_t ms, std::uint32_t stepMs) {
    // Lines carry the time the step began: after the step that ended at 120 ms, with steps of 10
    // ms, they read 0.110.
    takeLogLines(ms - stepMs);
    sampleIfDue(ms);
}

void RunRecord::sampleIfDue(std::uint32_t ms) {
    if (ms % kSampleMs == 0) sample(ms);
}

void RunRecord::sampleEnd(std::uint32_t ms) {
    // A run ending at 250 ms gets a last sample here; one ending at 300 ms already got it from
    // sampleIfDue.
    if (ms % kSampleMs != 0) sample(ms);
}

void RunRecord::takeLogLines(std::uint32_t ms) {
    for (std::size_t i = 0; i < robots_.size(); ++i) {
        // Taken even when no log is open, and then dropped.
        std::vector<std::string> lines = robots_[i]->emulator().takeLogLines();
        if (log_ == nullptr) continue;
        for (const std::string& line : lines)
            std::fprintf(log_, "%u.%03u %s: %s\n", ms / 1000, ms % 1000, tracks_[i].name.c_str(), line.c_str());
    }
}

void RunRecord::sample(std::uint32_t ms) {
    for (std::size_t i = 0; i < robots_.size(); ++i) {
        Robot& robot = *robots_[i];
        Emulator& brick = robot.emulator();
        Sample s;
        s.ms = ms;
        if (RobotVehicle* vehicle = SensorVehicles::vehicleOf(robot)) {
            s.position = vehicle->chassis().position();
            const Ogre::Vector3 heading = vehicle->heading();
            // x comes first, so the angle is measured from +z towards +x. A heading along -x gives
            // -90, which becomes 270.
            double degrees = std::atan2(double(heading.x), double(heading.z)) * 180.0 / M_PI;
            if (degrees < 0) degrees += 360.0;
            // Written with two decimals: a hair under 360 reads as 0.
            if (degrees >= 359.995) degrees = 0.0;
            s.headingDegrees = degrees;
        } else {
            // Without a vehicle the robot is shown at its start position, with heading 0.
            const Vector3f start = robot.position();
            s.position = Ogre::Vector3(start.x, start.y, start.z);
        }
        for (int k = 0; k < 3; ++k) {
            s.motors[k] = brick.motorValue(k);
            s.sensors[k] = brick.sensorValue(k);
        }
        const DisplayState display = brick.copyDisplay();
        s.hasNumber = display.number != DisplayState::kNoNumber;
        s.number = display.number;

        Track& track = tracks_[i];
        if (!track.samples.empty()) {
            const Ogre::Vector3 last = track.samples.back().position;
            // Height is left out. From x 0, z 0 to x 3, z 4 adds 5; a curve between two samples
            // counts as its chord.
            track.distance += std::hypot(double(s.position.x - last.x), double(s.position.z - last.z));
        }
        track.samples.push_back(s);

        if (trace_ == nullptr) continue;
        // Stays empty when the display has no number, so the row keeps its 13 columns.
        char number[32] = "";
        if (s.hasNumber) std::snprintf(number, sizeof number, "%g", s.number);
        std::fprintf(trace_, "%u.%03u,%s,%.3f,%.3f,%.3f,%.2f,%d,%d,%d,%d,%d,%d,%s\n", ms / 1000, ms % 1000,
                     csvField(track.name).c_str(), double(s.position.x), double(s.position.y), double(s.position.z),
                     s.headingDegrees, s.motors[0], s.motors[1], s.motors[2], s.sensors[0], s.sensors[1],
                     s.sensors[2], number);
    }
}

bool RunRecord::finish(std::string& error) {
    // Both files are closed before the results are combined, so a failing trace does not leave the
    // log open.
    const bool traceOk = closeFile(trace_, tracePath_, error);
    const bool logOk = closeFile(log_, logPath_, error);
    return traceOk && logOk;
}

}  // namespace vandu
