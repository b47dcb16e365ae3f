#pragma once

#include <bitset>
#include <cstddef>
#include <deque>
#include <mutex>

#include "render/KeyCode.h"

namespace vandu {

// What the render thread's listeners read of the render panel each frame.
struct InputSnapshot {
    std::bitset<keyCodeCount> keys;  // held keys by key code
    int mouseX = 0, mouseY = 0;      // pointer position in the panel
    long mouseTotalX = 0, mouseTotalY = 0, wheelTotal = 0;  // summed moves since the start
    unsigned buttons = 0;            // bit 0 left, bit 1 right, bit 2 middle
    bool windowActive = false;       // the view is on screen (frame shown, not iconised)
    bool focused = false;            // the render panel has the keyboard focus
    int width = 0, height = 0;       // the panel's size

    bool isKeyDown(KeyCode key) const { return key > 0 && key < keyCodeCount && keys.test(key); }
    bool isButtonDown(int button) const { return button >= 0 && button < 3 && ((buttons >> button) & 1U) != 0; }
};

// The render panel's keyboard, mouse, focus, activity and size, written by
// the GUI thread from the panel's events and read by the render thread: the
// unbuffered input of the views, and the buffered key presses the main frame
// listener handles.
class InputState {
public:
    // GUI thread.
    void keyDown(KeyCode key);
    void keyUp(KeyCode key);
    void mouseMoved(int x, int y);
    void wheelTurned(int steps);
    void buttonChanged(int button, bool down);
    // Losing the focus releases every key and button: their release events
    // go elsewhere.
    void setFocused(bool focused);
    void setWindowActive(bool active);
    void setSize(int width, int height);

    // Any thread.
    InputSnapshot snapshot() const;
    // Whether the render panel has the keyboard focus: the one place that
    // knows it. The views follow keys, mouse and marker only while it has.
    bool focused() const;
    // Key presses in order since the last call (one consumer).
    std::deque<KeyCode> takeKeyPresses();

    static constexpr std::size_t maxKeyPresses = 64;

private:
    mutable std::mutex mutex_;
    InputSnapshot state_;
    bool pointerKnown_ = false;
    std::deque<KeyCode> presses_;
};

// One listener's view of the input: each capture() takes a snapshot and the
// mouse moves since this reader's previous capture, so several listeners in
// the same frame each see the whole move.
class InputReader {
public:
    explicit InputReader(const InputState& state) : state_(state) {}

    void capture();
    bool isKeyDown(KeyCode key) const { return current_.isKeyDown(key); }
    bool isButtonDown(int button) const { return current_.isButtonDown(button); }
    int relativeX() const { return relX_; }
    int relativeY() const { return relY_; }
    int relativeZ() const { return relZ_; }
    const InputSnapshot& current() const { return current_; }
    // Whether the render panel has the keyboard focus now.
    bool focused() const { return state_.focused(); }

private:
    const InputState& state_;
    InputSnapshot current_;
    bool captured_ = false;
    int relX_ = 0, relY_ = 0, relZ_ = 0;
};

}  // namespace vandu
