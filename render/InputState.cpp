/*
 * Gathers the panel's input under one mutex and gives it out as whole copies, so a reader never
 * sees half an update. Mouse and wheel moves are kept as growing totals, from which each
 * InputReader takes its own difference. Key presses go into a separate queue, which is emptied by
 * the call that takes them.
 */
#include "render/InputState.h"

namespace vandu {

void InputState::keyDown(KeyCode key) {
    // The bounds keep the index inside the bitset, whose set() throws for a position past its end.
    if (key <= KC_UNASSIGNED || key >= keyCodeCount) return;
    std::lock_guard<std::mutex> lock(mutex_);
    state_.keys.set(key);
    // Kept only up to a bound: nobody may be reading them yet.
    if (presses_.size() < maxKeyPresses) presses_.push_back(key);
}

void InputState::keyUp(KeyCode key) {
    if (key <= KC_UNASSIGNED || key >= keyCodeCount) return;
    std::lock_guard<std::mutex> lock(mutex_);
    state_.keys.reset(key);
}

void InputState::mouseMoved(int x, int y) {
    std::lock_guard<std::mutex> lock(mutex_);
    // The first position only places the pointer: it is no move.
    if (pointerKnown_) {
        // With the pointer at 10 and then at 14, the total grows by 4; moving back to 10 takes it
        // off again.
        state_.mouseTotalX += x - state_.mouseX;
        state_.mouseTotalY += y - state_.mouseY;
    }
    pointerKnown_ = true;
    state_.mouseX = x;
    state_.mouseY = y;
}

void InputState::wheelTurned(int steps) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.wheelTotal += steps;
}

void InputState::buttonChanged(int button, bool down) {
    if (button < 0 || button >= 3) return;
    std::lock_guard<std::mutex> lock(mutex_);
    if (down)
        state_.buttons |= 1U << button;
    else
        state_.buttons &= ~(1U << button);
}

void InputState::setFocused(bool focused) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.focused = focused;
    if (!focused) {
        // Presses already queued stay in presses_ and are still delivered.
        state_.keys.reset();
        state_.buttons = 0;
    }
}

void InputState::setWindowActive(bool active) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.windowActive = active;
}

void InputState::setSize(int width, int height) {
    std::lock_guard<std::mutex> lock(mutex_);
    state_.width = width;
    state_.height = height;
}

InputSnapshot InputState::snapshot() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_;
}

bool InputState::focused() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return state_.focused;
}

std::deque<KeyCode> InputState::takeKeyPresses() {
    std::lock_guard<std::mutex> lock(mutex_);
    std::deque<KeyCode> taken;
    // The swap empties the queue under the lock, so the caller handles the keys without holding
    // it.
    taken.swap(presses_);
    return taken;
}

void InputReader::capture() {
    InputSnapshot next = state_.snapshot();
    // The first capture has nothing to compare with, so the relative moves stay 0. If the total is
    // 50 then and 58 at the next capture, relX_ becomes 8.
    if (captured_) {
        relX_ = static_cast<int>(next.mouseTotalX - current_.mouseTotalX);
        relY_ = static_cast<int>(next.mouseTotalY - current_.mouseTotalY);
        relZ_ = static_cast<int>(next.wheelTotal - current_.wheelTotal);
    }
    captured_ = true;
    current_ = next;
}

}  // namespace vandu
