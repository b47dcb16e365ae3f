// The sensor poller: before every instruction, while a program has one
// registered, it looks for changed sensor values (as the ports' modes
// convert them) and infrared data and wakes the threads waiting on the
// poller object.

#include "Console.h"
#include "Emulator.h"
#include "Machine.h"

#include <cstdio>

namespace vandu {

void Machine::sampleSensors() {
    for (int port = 0; port < 3; ++port) ports_[port].sample(owner_.sensorValue(port));
}

void Machine::pollerCheck() {
    if (poller_ == 0 || --pollerCountdown_ > 0) return;
    pollerCountdown_ = pollerPeriod_;
    if (heap_.load8(poller_ + 2) != 0) return;  // its monitor is held

    int changed = 0;
    for (int port = 0; port < 3; ++port) {
        if (ports_[port].value() != lastSensor_[port]) {
            changed |= 1 << port;
            lastSensor_[port] = ports_[port].value();
        }
    }
    // Run, View and Prgm as bits 3..5; looking does not use up a press.
    const int buttons = int(owner_.buttonsDown() & (kButtonRun | kButtonView | kButtonPrgm)) << 3;
    changed |= (lastButtons_ ^ buttons) & 0x38;
    lastButtons_ = buttons;
    if (owner_.irQueuedHint() > 0 && owner_.irAvailable() > 0) changed |= 0x40;
    if (changed == 0) return;

    const std::uint32_t field = poller_ + image::kPollerChangedOffset;
    int mask = (heap_.load8(field) << 8 | heap_.load8(field + 1)) | changed;
    heap_.store8(field, std::uint8_t(mask >> 8));
    heap_.store8(field + 1, std::uint8_t(mask));
    char line[64];
    std::snprintf(line, sizeof line, "Poller: poller->changed = 0x%1X\n", unsigned(mask));
    consoleWrite(line);
    notifyWaiters(poller_, true, false);
}

}  // namespace vandu
