#pragma once

namespace vandu {

// The three kinds of event an Emulator sends to the windows that watch it.
enum class EmulatorEvent { Log, State, Display };

// Subscription kinds understood by Emulator::subscribe. Any other value is
// allowed and behaves as "other" (the LCD view subscribes with
// kDisplayEventKind).
constexpr int kSubscribeState = 0;
constexpr int kSubscribeLog = 1;
constexpr int kSubscribeDisplay = 2;
constexpr int kSubscribeAll = 3;
constexpr int kDisplayEventKind = 10002;

// Receives an Emulator's events. post() is called on whichever thread caused
// the event (often a robot's engine thread) while Emulator locks are held: an
// implementation must only queue the event for later handling (the GUI posts
// a queued wx event) and must never call back into the Emulator.
class EmulatorListener {
public:
    virtual ~EmulatorListener() = default;
    virtual void post(EmulatorEvent event) = 0;
};

}  // namespace vandu
