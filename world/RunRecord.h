#pragma once

#include <OGRE/OgreVector.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace vandu {

class Robot;

// Where one robot was and what its brick did at one moment.
struct Sample {
    std::uint32_t ms = 0;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    double headingDegrees = 0;  // 0 along +z, 90 along +x
    int motors[3] = {};
    int sensors[3] = {};
    bool hasNumber = false;
    double number = 0;  // the LCD's main number
};

// The path and the samples of one robot over a run.
struct Track {
    std::string name;
    std::vector<Sample> samples;
    double distance = 0;  // along the ground, between samples
};

// Samples the robots every 100 ms of simulated time into their tracks and,
// when asked, into a CSV trace; collects the robots' log lines, stamped
// with the simulated time, into a log file. Whoever runs the simulation
// (vandu-sim, the window) writes the same bytes for the same run.
class RunRecord {
public:
    static constexpr std::uint32_t kSampleMs = 100;

    // The robots keep their place in the list for the record's life;
    // noteSource names the runner in the lines of its own notes.
    RunRecord(std::vector<Robot*> robots, std::string noteSource);
    ~RunRecord();
    RunRecord(const RunRecord&) = delete;
    RunRecord& operator=(const RunRecord&) = delete;

    // False with error when the file cannot be made.
    bool openTrace(const std::string& path, std::string& error);
    bool openLog(const std::string& path, std::string& error);
    // A line of the runner's own ("0.120 vandu-sim: text").
    void logNote(std::uint32_t ms, const std::string& text);
    void logNotes(std::uint32_t ms, const std::vector<std::string>& notes);

    // After the step that ended at ms: the log lines of that step, and a
    // sample when one is due.
    void record(std::uint32_t ms, std::uint32_t stepMs);
    // A sample when ms is a multiple of kSampleMs (the window, whose robot
    // log lines stay with their pages, takes only these).
    void sampleIfDue(std::uint32_t ms);
    // The last sample of a run that ended at ms, unless ms had one already.
    void sampleEnd(std::uint32_t ms);
    // Writes a sample now whatever the time (the start).
    void sample(std::uint32_t ms);

    const std::vector<Track>& tracks() const { return tracks_; }
    // Closes the files; false when writing one of them failed.
    bool finish(std::string& error);

private:
    void takeLogLines(std::uint32_t ms);

    std::vector<Robot*> robots_;
    std::string noteSource_;
    std::vector<Track> tracks_;
    std::FILE* trace_ = nullptr;
    std::FILE* log_ = nullptr;
    std::string tracePath_;
    std::string logPath_;
};

// The CSV field: quoted when it holds a comma, a quote or a line break.
std::string csvField(const std::string& text);

}  // namespace vandu
