/*
 * Ties one robot's settings, plug-in sensors, physics body and emulator together and guards what
 * threads share. makeSensors() fills the sensor slots, pushSensorValues() hands their readings to
 * the emulator, and start(), pause() and stop() first ask the emulator's state whether they may
 * act. lock_ covers sensors and body, positionLock_ the start position alone; neither is
 * recursive.
 */
#include "model/Robot.h"

#include "base/PluginManager.h"
#include "model/SensorAttacher.h"

#include <atomic>

namespace vandu {
namespace {

std::atomic<SensorAttacher*> sensorAttacher{nullptr};

}  // namespace

void Robot::setSensorAttacher(SensorAttacher* attacher) { sensorAttacher.store(attacher); }

Robot::Robot(const std::string& id, bool createSensors)
    : Robot(std::make_unique<RobotSettings>(id), createSensors) {}

Robot::Robot(std::unique_ptr<RobotSettings> settings, bool createSensors)
    : settings_(std::move(settings)), emulator_(std::make_unique<Emulator>()) {
    if (!settings_) settings_ = std::make_unique<RobotSettings>(std::string());
    if (createSensors) makeSensors();
}

Robot::~Robot() {
    // The body goes first, destroyed outside lock_ while sensors and settings still exist; stop()
    // needs the emulator, so that is reset only afterwards.
    takeBody().reset();
    stop();
    emulator_.reset();
    std::lock_guard<std::mutex> guard(lock_);
    destroySensors();
}

Vector3f Robot::position() const {
    std::lock_guard<std::mutex> guard(positionLock_);
    return settings_->position;
}

void Robot::setPosition(const Vector3f& at) {
    std::lock_guard<std::mutex> guard(positionLock_);
    settings_->position = at;
}

// While a caller holds this lock, calling position() or setPosition() on the same thread would
// deadlock.
std::unique_lock<std::mutex> Robot::lockPosition() const { return std::unique_lock<std::mutex>(positionLock_); }

RobotBody* Robot::body() {
    std::lock_guard<std::mutex> guard(lock_);
    return body_.get();
}

void Robot::setBody(std::unique_ptr<RobotBody> body) {
    std::lock_guard<std::mutex> guard(lock_);
    body_ = std::move(body);
}

std::unique_ptr<RobotBody> Robot::takeBody() {
    std::lock_guard<std::mutex> guard(lock_);
    return std::move(body_);
}

void Robot::destroySensors() {
    for (SensorSlot& slot : sensors_) {
        if (slot.plugin != nullptr) PluginManager::destroyInstance(*slot.plugin, slot.sensor);
        slot = SensorSlot{};
    }
}

void Robot::makeSensors() {
    std::lock_guard<std::mutex> guard(lock_);
    // Every slot is emptied first, so a port skipped below keeps no old sensor.
    destroySensors();
    PluginManager& plugins = PluginManager::instance();
    for (int port = 0; port < RobotSettings::kSensorPortCount; ++port) {
        SensorPlugin* plugin = plugins.find(settings_->sensorName(port));
        if (plugin == nullptr) continue;
        Sensor* made = PluginManager::createInstance(*plugin);
        if (made == nullptr) continue;
        sensors_[static_cast<std::size_t>(port)] = SensorSlot{plugin, made};
        // lock_ is still held here, so the attacher must not call body() or sensor() on this
        // robot. Slot 0 is passed as port 1.
        if (SensorAttacher* attacher = sensorAttacher.load()) attacher->attachSensor(*made, body_.get(), port + 1);
    }
}

Sensor* Robot::sensor(int port) {
    if (port < 0 || port >= RobotSettings::kSensorPortCount) return nullptr;
    std::lock_guard<std::mutex> guard(lock_);
    return sensors_[static_cast<std::size_t>(port)].sensor;
}

void Robot::pushSensorValues() {
    // Holding the lock for the whole loop keeps makeSensors() from destroying a sensor while it is
    // being read.
    std::lock_guard<std::mutex> guard(lock_);
    for (int port = 0; port < RobotSettings::kSensorPortCount; ++port) {
        Sensor* each = sensors_[static_cast<std::size_t>(port)].sensor;
        emulator_->setSensorValue(port, each != nullptr ? each->value() : 0);
    }
}

bool Robot::loadProgram() {
    if (settings_->programBinary.empty()) return false;
    return emulator_->load(settings_->programBinary) == EmulatorState::ProgramLoaded;
}

bool Robot::start() {
    switch (emulator_->state()) {
    case EmulatorState::ProgramLoaded:
        emulator_->start();
        return true;
    case EmulatorState::ProgramPaused:
        // Set before resuming, since afterwards the program may set its motors itself and these
        // values would overwrite them.
        emulator_->setMotorValue(0, pausedMotors_[0]);
        emulator_->setMotorValue(2, pausedMotors_[1]);
        emulator_->resume();
        return true;
    default:
        return false;
    }
}

bool Robot::stop() {
    // Kept from before the stop request, because the resume below depends on whether the program
    // was paused.
    const EmulatorState state = emulator_->state();
    if (state != EmulatorState::ProgramRunning && state != EmulatorState::ProgramPaused) return false;
    emulator_->stop();
    // A paused engine sees the request once it goes on, and then ends at once.
    if (state == EmulatorState::ProgramPaused) emulator_->resume();
    emulator_->setMotorValue(0, 0);
    emulator_->setMotorValue(2, 0);
    return true;
}

bool Robot::pause() {
    if (emulator_->state() != EmulatorState::ProgramRunning) return false;
    // Held at its gate, the program sets no motor until it is resumed.
    emulator_->pause();
    // Saved before the zeros overwrite them: with outputs at 5 and 3, {5, 3} is kept, and start()
    // puts 5 back on output 0 and 3 on output 2.
    pausedMotors_ = {emulator_->motorValue(0), emulator_->motorValue(2)};
    emulator_->setMotorValue(0, 0);
    emulator_->setMotorValue(2, 0);
    return emulator_->state() == EmulatorState::ProgramPaused;
}

}  // namespace vandu
