#pragma once

#include "rcx/Emulator.h"
#include "tools/vandu-emu/EmuOptions.h"
#include "tools/vandu-emu/LineOutput.h"

#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace vandu::emu {

// Runs the images of one vandu-emu call, one Emulator per image, and prints
// the robots' log lines as they arrive.
class EmuSession {
public:
    explicit EmuSession(const EmuOptions& options);
    ~EmuSession();
    EmuSession(const EmuSession&) = delete;
    EmuSession& operator=(const EmuSession&) = delete;

    // 0 when every program ended, 2 when an image failed to load, 3 when the
    // programs had to be stopped after the time limit.
    int run();

private:
    // Wakes the session when a robot logs or changes state. It only counts
    // and signals: it is called with the Emulator's locks held.
    class Wakeup : public EmulatorListener {
    public:
        explicit Wakeup(EmuSession& session) : session_(session) {}
        void post(EmulatorEvent event) override;
        int stateEvents() const { return stateEvents_.load(); }

    private:
        EmuSession& session_;
        std::atomic<int> stateEvents_{0};
    };

    struct Robot {
        std::string prefix;
        std::unique_ptr<Wakeup> wakeup;       // outlives the emulator, which posts to it
        std::unique_ptr<Emulator> emulator;
        int stateEventsAtStart = 0;
    };

    bool ended(const Robot& robot) const;
    bool allEnded() const;
    void printLogLines(Robot& robot, std::FILE* out);
    // Queues the robots' new log lines for standard output and writes what
    // the reader takes now; never waits on the reader.
    void printAllLogLines();
    // Waits until a robot posts an event or the timeout passes; false on timeout.
    bool waitForEvent(std::chrono::milliseconds timeout);
    void signal();

    const EmuOptions& options_;
    LineOutput output_;
    std::vector<Robot> robots_;
    std::mutex wakeMutex_;
    std::condition_variable wake_;
    std::uint64_t events_ = 0;
    std::uint64_t eventsSeen_ = 0;
};

}  // namespace vandu::emu
