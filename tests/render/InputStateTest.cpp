/*
 * Checks the input state that one thread writes and others read. Key, button, mouse and focus
 * events go into InputState; readers take a whole copy with snapshot, or use an InputReader, which
 * remembers its last capture and gives the movement since then. Key presses also go into a bounded
 * queue that takeKeyPresses empties. The last test runs a writer and two readers at once and
 * relies on paired values to reveal a torn copy.
 */
#include "render/InputState.h"

#include <gtest/gtest.h>
#include <wx/defs.h>

#include <atomic>
#include <thread>

namespace vandu {
namespace {

// Both cases of a letter give the same code, and the numpad arrow gives that of the plain arrow.
// Keys without an entry, here F12 and '@', give KC_UNASSIGNED.
TEST(KeyCodeTest, WxKeysMapToTheEngineCodesTheViewsName) {
    const struct {
        int wxKey;
        KeyCode expected;
    } cases[] = {
        {'X', KC_X},           {'x', KC_X},         {'Q', KC_Q},           {'S', KC_S},
        {'R', KC_R},           {'I', KC_I},         {'D', KC_D},           {'K', KC_K},
        {'F', KC_F},           {'J', KC_J},         {'A', KC_A},           {'Z', KC_Z},
        {'1', KC_1},           {'0', KC_0},         {WXK_UP, KC_UP},       {WXK_DOWN, KC_DOWN},
        {WXK_LEFT, KC_LEFT},   {WXK_RIGHT, KC_RIGHT}, {WXK_PAGEUP, KC_PGUP}, {WXK_PAGEDOWN, KC_PGDOWN},
        {WXK_ESCAPE, KC_ESCAPE}, {WXK_F1, KC_F1},   {WXK_F10, KC_F10},     {WXK_NUMPAD_UP, KC_UP},
        {WXK_F12, KC_UNASSIGNED}, {'@', KC_UNASSIGNED},
    };
    for (const auto& c : cases) EXPECT_EQ(keyCodeFromWx(c.wxKey), c.expected) << "wx key " << c.wxKey;
    // Pins the number itself, which the comparisons by name above would not notice changing.
    EXPECT_EQ(KC_X, 45);
}

TEST(InputStateTest, KeysHeldAndPressesInOrder) {
    InputState input;
    input.keyDown(KC_UP);
    input.keyDown(KC_X);
    input.keyUp(KC_UP);
    // An unassigned key must leave no trace: it is missing from the presses expected below.
    input.keyDown(KC_UNASSIGNED);
    const InputSnapshot now = input.snapshot();
    EXPECT_FALSE(now.isKeyDown(KC_UP));
    EXPECT_TRUE(now.isKeyDown(KC_X));
    // A code outside the valid range must read as not held instead of indexing out of bounds.
    EXPECT_FALSE(now.isKeyDown(static_cast<KeyCode>(-3)));
    // KC_UP is listed although it was released before the read, so a short tap between two reads
    // is not lost. Taking the presses also empties the queue.
    EXPECT_EQ(input.takeKeyPresses(), (std::deque<KeyCode>{KC_UP, KC_X}));
    EXPECT_TRUE(input.takeKeyPresses().empty());
}

TEST(InputStateTest, UnreadPressesAreBounded) {
    InputState input;
    for (std::size_t i = 0; i < 3 * InputState::maxKeyPresses; ++i) input.keyDown(KC_Q);
    EXPECT_EQ(input.takeKeyPresses().size(), InputState::maxKeyPresses);
}

TEST(InputStateTest, LosingFocusReleasesKeysAndButtons) {
    InputState input;
    input.setFocused(true);
    input.keyDown(KC_R);
    input.buttonChanged(1, true);
    EXPECT_TRUE(input.snapshot().isButtonDown(1));
    // No key-up or button-up follows in this test, so the loss of focus itself must clear what was
    // held.
    input.setFocused(false);
    const InputSnapshot now = input.snapshot();
    EXPECT_FALSE(now.focused);
    EXPECT_FALSE(now.isKeyDown(KC_R));
    EXPECT_FALSE(now.isButtonDown(1));
}

// Each reader sees the moves since its own previous capture; the first
// position is no move.
TEST(InputStateTest, ReadersSeeTheirOwnMouseMoves) {
    InputState input;
    InputReader first(input), second(input);
    input.mouseMoved(100, 100);
    first.capture();
    second.capture();
    EXPECT_EQ(first.relativeX(), 0);
    input.mouseMoved(110, 95);
    input.mouseMoved(115, 90);
    input.wheelTurned(2);
    first.capture();
    // From 100 to 110 to 115 is 15 across, and from 100 to 95 to 90 is -10 down: moves between two
    // captures are summed.
    EXPECT_EQ(first.relativeX(), 15);
    EXPECT_EQ(first.relativeY(), -10);
    EXPECT_EQ(first.relativeZ(), 2);
    first.capture();
    EXPECT_EQ(first.relativeX(), 0);
    // This reader last captured at (100, 100), so it still gets the full move although the first
    // reader has already taken it.
    second.capture();
    EXPECT_EQ(second.relativeX(), 15);
    EXPECT_EQ(second.relativeY(), -10);
    EXPECT_EQ(second.current().mouseX, 115);
}

// The GUI thread writes while the render thread reads every "frame": the
// reader never sees a torn state, and the moves it sums add up to the total.
TEST(InputStateTest, ConcurrentWriterAndReaders) {
    InputState input;
    constexpr int steps = 20000;
    std::atomic<bool> finished{false};
    std::thread gui([&] {
        for (int i = 1; i <= steps; ++i) {
            // Each call writes a pair with a fixed relation, y = -x here and equal width and
            // height below. A snapshot taken halfway through a write would break it.
            input.mouseMoved(i, -i);
            if (i % 2 == 0) {
                input.keyDown(KC_X);
                input.setSize(i, i);
            } else {
                input.keyUp(KC_X);
                input.setSize(i, i);
            }
        }
        // The last step, 20000, is even and leaves KC_X down, so it is released here for the final
        // check.
        input.keyUp(KC_X);
        finished = true;
    });
    auto read = [&](long& sumX, long& sumY, long& start, bool& consistent) {
        InputReader reader(input);
        reader.capture();
        // The writer may already have moved the mouse before this first capture. That part is not
        // in the sums, so its total is kept to be subtracted later.
        start = reader.current().mouseTotalX;
        bool done = false;
        while (!done) {
            // The flag is read before the capture. Read after it, the loop could end on a capture
            // that missed the writer's last moves.
            done = finished;
            reader.capture();
            sumX += reader.relativeX();
            sumY += reader.relativeY();
            const InputSnapshot& now = reader.current();
            if (now.width != now.height || now.mouseX != -now.mouseY) consistent = false;
        }
    };
    long x1 = 0, y1 = 0, x2 = 0, y2 = 0, start1 = 0, start2 = 0;
    bool ok1 = true, ok2 = true;
    std::thread render1([&] { read(x1, y1, start1, ok1); });
    std::thread render2([&] { read(x2, y2, start2, ok2); });
    gui.join();
    render1.join();
    render2.join();
    EXPECT_TRUE(ok1);
    EXPECT_TRUE(ok2);
    // The first position (1, -1) is no move. Each reader's last capture came
    // after the writer ended, so its summed moves reach the final total.
    const InputSnapshot last = input.snapshot();
    EXPECT_EQ(last.mouseTotalX, steps - 1);
    // The total ends at 19999. A reader whose first capture saw a total of 500 must therefore sum
    // to 19499, with no move lost or counted twice.
    EXPECT_EQ(x1, steps - 1 - start1);
    EXPECT_EQ(x2, steps - 1 - start2);
    EXPECT_EQ(x1, -y1);
    EXPECT_EQ(x2, -y2);
    EXPECT_FALSE(last.isKeyDown(KC_X));
}

}  // namespace
}  // namespace vandu
