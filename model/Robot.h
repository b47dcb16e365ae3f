#pragma once

#include "model/RobotBody.h"
#include "model/RobotSettings.h"
#include "rcx/Emulator.h"

#include <array>
#include <memory>
#include <mutex>
#include <string>

namespace vandu {

class Sensor;
class SensorAttacher;
class SensorPlugin;

// A robot of an open simulation: its settings, the sensors its plug-ins
// made, its physics body while it is placed, and its emulated RCX.
class Robot {
public:
    // Robots made interactively make their sensors at once; robots read from
    // a project file make them when the simulation opens.
    Robot(const std::string& id, bool createSensors);
    Robot(std::unique_ptr<RobotSettings> settings, bool createSensors);
    ~Robot();
    Robot(const Robot&) = delete;
    Robot& operator=(const Robot&) = delete;

    const std::string& id() const { return settings_->id; }
    RobotSettings& settings() { return *settings_; }
    const RobotSettings& settings() const { return *settings_; }

    // The start position is the one setting the render thread writes (when
    // it places the robot): written and read through these, and a thread
    // other than the render thread that reads the whole settings (saving)
    // holds lockPosition() meanwhile.
    Vector3f position() const;
    void setPosition(const Vector3f& at);
    std::unique_lock<std::mutex> lockPosition() const;
    Emulator& emulator() { return *emulator_; }

    // The body is set by the scene when it places the robot and taken back
    // when it removes it; null while the robot is not placed.
    RobotBody* body();
    void setBody(std::unique_ptr<RobotBody> body);
    std::unique_ptr<RobotBody> takeBody();

    // Replaces the sensors: detaches and deletes the old ones, then asks the
    // plug-in named for each port for a new one and attaches it. A port whose
    // name no plug-in bears stays empty.
    void makeSensors();
    // The sensor on a port (0..2), or null.
    Sensor* sensor(int port);
    // Hands each port's reading (0 for an empty port) to the emulator. Render
    // thread, once per frame.
    void pushSensorValues();

    // Loads programBinary into the emulator; false for an empty path or a
    // program that did not load.
    bool loadProgram();
    // Starts a loaded program or resumes a paused one; a resumed program's
    // motors get back what it had set them to before the pause.
    bool start();
    // Stop acts on a running or paused program, pause on a running one;
    // both stop its motors. True when they acted.
    bool stop();
    bool pause();

    // The process-wide hook that attaches new sensors (the controller);
    // null leaves them unattached.
    static void setSensorAttacher(SensorAttacher* attacher);

private:
    struct SensorSlot {
        SensorPlugin* plugin = nullptr;
        Sensor* sensor = nullptr;
    };

    void destroySensors();

    std::unique_ptr<RobotSettings> settings_;
    // Guards settings_->position; apart from lock_, which is held while
    // sensors attach (and wait for the render thread).
    mutable std::mutex positionLock_;
    std::array<SensorSlot, RobotSettings::kSensorPortCount> sensors_;
    // Guards sensors_ and body_ between the GUI and the render thread.
    std::mutex lock_;
    std::unique_ptr<RobotBody> body_;
    std::unique_ptr<Emulator> emulator_;
    // The drive outputs (0 and 2) as the program had set them when it was
    // paused: a paused program cannot set them again by itself. GUI thread.
    std::array<int, 2> pausedMotors_{};
};

}  // namespace vandu
