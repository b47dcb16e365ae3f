// Which events an Emulator posts to each subscriber, by subscription kind and
// notification kind, and the display state the engine leaves behind.
#include "rcx/Emulator.h"
#include "tests/emulator/RecordingListener.h"

#include <gtest/gtest.h>

namespace vandu {
namespace {

using testing::ConsoleCapture;
using testing::RecordingListener;
// Subscribes recording listeners to an Emulator and compares the exact order of the events they
// get, then checks the log and display state that stay readable without a listener. A table pairs
// subscription kinds with notification kinds; the later listener tests reach the same event lists
// through log and displaySegment instead of a direct notify. The log tests fill the buffer past
// its capacity and follow the dropped count through takeLog and append. The display tests drive
// everything through displaySegment codes and read it back with copyDisplay, and the last test
// shows which parts survive reset.
constexpr EmulatorEvent L = EmulatorEvent::Log;
constexpr EmulatorEvent S = EmulatorEvent::State;
constexpr EmulatorEvent D = EmulatorEvent::Display;

// The expected list is compared whole, so an additional, missing or reordered event fails the
// case.
struct PostingCase {
    int subscription;
    int notification;
    std::vector<EmulatorEvent> expected;
};

class EventPosting : public ::testing::TestWithParam<PostingCase> {};

TEST_P(EventPosting, PostsTheTableEventsInOrder) {
    const PostingCase& c = GetParam();
    Emulator emulator;
    RecordingListener listener;
    emulator.subscribe(&listener, c.subscription);
    emulator.notify(c.notification);
    EXPECT_EQ(listener.events(), c.expected);
}

// Notification 0 gives every subscription here two state events, and the display and all kinds one
// display event more. Notification 2 ends in two display events for each of them, with a state
// event in front for the state and all kinds. Notification 1 is the selective one: kSubscribeAll
// gets log, state and display, the three single kinds get just their own event, and
// kDisplayEventKind and -1 get nothing.
INSTANTIATE_TEST_SUITE_P(
    EveryKind, EventPosting,
    ::testing::Values(PostingCase{kSubscribeState, 0, {S, S}}, PostingCase{kSubscribeState, 1, {S}},
                      PostingCase{kSubscribeState, 2, {S, D, D}},
                      PostingCase{kSubscribeLog, 0, {S, S}}, PostingCase{kSubscribeLog, 1, {L}},
                      PostingCase{kSubscribeLog, 2, {D, D}},
                      PostingCase{kSubscribeDisplay, 0, {S, S, D}},
                      PostingCase{kSubscribeDisplay, 1, {D}},
                      PostingCase{kSubscribeDisplay, 2, {D, D}},
                      PostingCase{kSubscribeAll, 0, {S, S, D}},
                      PostingCase{kSubscribeAll, 1, {L, S, D}},
                      PostingCase{kSubscribeAll, 2, {S, D, D}},
                      PostingCase{kDisplayEventKind, 0, {S, S}},
                      PostingCase{kDisplayEventKind, 1, {}},
                      PostingCase{kDisplayEventKind, 2, {D, D}},
                      PostingCase{-1, 1, {}}));

// The first listener holds two pairs, so a single log call reaches it twice: as a log event
// through the first pair and as a state event through the second.
TEST(EmulatorListeners, LogAndRefreshReachSubscribersInOrderUntilUnsubscribed) {
    Emulator emulator;
    RecordingListener first;
    RecordingListener second;
    emulator.subscribe(&first, kSubscribeLog);
    emulator.subscribe(&second, kSubscribeAll);
    emulator.subscribe(&first, kSubscribeState);  // a second pair for the same handler

    emulator.log(0, "hello");
    EXPECT_EQ(first.events(), (std::vector<EmulatorEvent>{L, S}));
    EXPECT_EQ(second.events(), (std::vector<EmulatorEvent>{L, S, D}));

    // Unsubscribing removes only the first pair of that handler.
    emulator.unsubscribe(&first);
    first.clear();
    // The events tell which pair is left. The state pair gives S, D, D on a refresh, whereas a
    // remaining log pair would give only D, D.
    emulator.displaySegment(29, 0);  // refresh
    EXPECT_EQ(first.events(), (std::vector<EmulatorEvent>{S, D, D}));

    emulator.unsubscribe(&first);
    emulator.unsubscribe(&second);
    first.clear();
    second.clear();
    emulator.log(1, "nobody listens");
    EXPECT_TRUE(first.events().empty());
    EXPECT_TRUE(second.events().empty());
    // Lines are stored whether or not somebody is subscribed, and takeLogLines hands them out
    // once, in the order they were logged.
    EXPECT_EQ(emulator.takeLogLines(), (std::vector<std::string>{"hello", "nobody listens"}));
    EXPECT_TRUE(emulator.takeLogLines().empty());
}

// A program that logs without pause: the Emulator keeps the newest lines up
// to its capacity, counts the older ones, and keeps each line's kind.
struct LogFloodCase {
    // Becomes the suffix of the generated test name, so it must be unique in the suite and made of
    // letters and digits.
    const char* name;
    std::size_t logged;
    std::size_t expectedDropped;
};

class EmulatorLogBound : public ::testing::TestWithParam<LogFloodCase> {};

TEST_P(EmulatorLogBound, KeepsTheNewestLinesAndCountsTheDropped) {
    const LogFloodCase& c = GetParam();
    Emulator emulator;
    // Every third line is Output, so that a line whose text and kind came apart while older lines
    // were dropped would show up.
    for (std::size_t i = 0; i < c.logged; ++i)
        emulator.log(0, "line " + std::to_string(i), i % 3 == 0 ? LogKind::Output : LogKind::Trace);

    const LogBuffer taken = emulator.takeLog();
    EXPECT_EQ(taken.dropped(), c.expectedDropped);
    ASSERT_EQ(taken.lines().size(), c.logged - c.expectedDropped);
    if (!taken.lines().empty()) {
        const std::size_t first = c.expectedDropped;
        EXPECT_EQ(taken.lines().front().text, "line " + std::to_string(first));
        EXPECT_EQ(taken.lines().front().kind, first % 3 == 0 ? LogKind::Output : LogKind::Trace);
        EXPECT_EQ(taken.lines().back().text, "line " + std::to_string(c.logged - 1));
    }
    // Taking empties the log and its count of dropped lines.
    const LogBuffer again = emulator.takeLog();
    EXPECT_TRUE(again.lines().empty());
    EXPECT_EQ(again.dropped(), 0u);
}

// The sizes sit at the edges: nothing logged, exactly full, and one too many. In ManyOver, 3 *
// kCapacity + 7 lines are logged and kCapacity of them stay, which leaves 2 * kCapacity + 7
// dropped.
INSTANTIATE_TEST_SUITE_P(
    Sizes, EmulatorLogBound,
    ::testing::Values(LogFloodCase{"Empty", 0, 0}, LogFloodCase{"Full", LogBuffer::kCapacity, 0},
                      LogFloodCase{"OneOver", LogBuffer::kCapacity + 1, 1},
                      LogFloodCase{"ManyOver", 3 * LogBuffer::kCapacity + 7, 2 * LogBuffer::kCapacity + 7}),
    [](const ::testing::TestParamInfo<LogFloodCase>& paramInfo) { return std::string(paramInfo.param.name); });

// A reader that takes the log now and then and appends it to its own bounded
// log ends with the newest lines, and the dropped count covers both losses.
TEST(LogBufferAppend, CarriesOverDroppedCountsAndKeepsTheNewest) {
    LogBuffer reader(4);
    LogBuffer batch(3);
    for (int i = 0; i < 5; ++i) batch.add({LogKind::Trace, std::to_string(i)});  // keeps 2, 3, 4
    reader.add({LogKind::Output, "before"});
    // The reader holds "before" and takes 2, 3 and 4, which fills its four places exactly. Nothing
    // is lost here, but the two lines the batch had already dropped are added to the reader's
    // count, so added is 4 + 2 = 6. The batch is inspected after the move because append must
    // leave it empty.
    reader.append(std::move(batch));
    EXPECT_TRUE(batch.lines().empty());
    EXPECT_EQ(reader.dropped(), 2u);
    EXPECT_EQ(reader.added(), 6u);
    ASSERT_EQ(reader.lines().size(), 4u);
    EXPECT_EQ(reader.lines().front(), (LogLine{LogKind::Output, "before"}));

    LogBuffer big(6);
    for (int i = 5; i < 11; ++i) big.add({LogKind::Output, std::to_string(i)});
    // Ten lines compete for four places: the reader's four and 5 to 10. The four old ones and 5
    // and 6 go, which adds six to the two dropped before.
    reader.append(std::move(big));  // more than the reader holds
    EXPECT_EQ(reader.dropped(), 2u + 6u);
    std::vector<std::string> texts;
    for (const LogLine& line : reader.lines()) texts.push_back(line.text);
    EXPECT_EQ(texts, (std::vector<std::string>{"7", "8", "9", "10"}));

    reader.clear();
    EXPECT_EQ(reader.added(), 0u);
    EXPECT_EQ(reader.dropped(), 0u);
}

// Both number fields start with a marker constant for "no number", so code that shows them has to
// compare against it first.
TEST(EmulatorDisplay, StartsBlankWithNoNumbers) {
    Emulator emulator;
    const DisplayState display = emulator.copyDisplay();
    for (auto segment : display.segments) EXPECT_EQ(segment, 0);
    EXPECT_EQ(display.number, DisplayState::kNoNumber);
    EXPECT_EQ(display.programNumber, DisplayState::kNoProgramNumber);
}

// Codes 0 to 23 address single segments, and the value works the other way round from a flag: 0
// shows the segment and anything else hides it. Codes 30 and 28 set all segments and ignore the
// value, so 28 with value 0 clears them although 0 would show a single one.
TEST(EmulatorDisplay, SegmentCodesFollowTheValueRule) {
    Emulator emulator;
    emulator.displaySegment(5, 0);
    EXPECT_EQ(emulator.copyDisplay().segments[5], 1);
    emulator.displaySegment(5, 1);
    EXPECT_EQ(emulator.copyDisplay().segments[5], 0);
    emulator.displaySegment(23, 0);
    emulator.displaySegment(0, -3);  // any value but 0 hides
    EXPECT_EQ(emulator.copyDisplay().segments[23], 1);
    EXPECT_EQ(emulator.copyDisplay().segments[0], 0);

    emulator.displaySegment(30, 7);  // all on, whatever the value
    for (auto segment : emulator.copyDisplay().segments) EXPECT_EQ(segment, 1);
    emulator.displaySegment(28, 0);
    for (auto segment : emulator.copyDisplay().segments) EXPECT_EQ(segment, 0);
}

// Codes 24 and 25 both store the number and differ in the flag they leave, numberSigned 1 or 0.
// Code 26 goes to the separate program number.
TEST(EmulatorDisplay, NumbersAndCodesWithoutEffect) {
    Emulator emulator;
    emulator.displaySegment(24, -12.5);
    DisplayState display = emulator.copyDisplay();
    EXPECT_EQ(display.numberSigned, 1);
    EXPECT_EQ(display.number, -12.5);

    emulator.displaySegment(25, 300);
    display = emulator.copyDisplay();
    EXPECT_EQ(display.numberSigned, 0);
    EXPECT_EQ(display.number, 300);

    emulator.displaySegment(26, 4);
    EXPECT_EQ(emulator.copyDisplay().programNumber, 4);

    const DisplayState before = emulator.copyDisplay();
    // Subscribed only after the number codes above, so its list covers just the four codes that
    // must do nothing.
    RecordingListener listener;
    emulator.subscribe(&listener, kSubscribeDisplay);
    for (int code : {27, 31, -1, 1000}) emulator.displaySegment(code, 0);
    const DisplayState after = emulator.copyDisplay();
    EXPECT_EQ(after.segments, before.segments);
    EXPECT_EQ(after.number, before.number);
    EXPECT_EQ(after.programNumber, before.programNumber);
    EXPECT_TRUE(listener.events().empty());

    // Proves that the listener was connected all along, which gives the empty list before it its
    // meaning.
    emulator.displaySegment(29, 0);
    EXPECT_EQ(listener.events(), (std::vector<EmulatorEvent>{D, D}));
}

// Each piece of state is first moved away from its default, since a reset of untouched values
// would pass without doing anything. All segments are turned on, code 24 sets the sign flag, and
// stop and received bytes are left pending.
TEST(EmulatorReset, ClearsTheRcxStateButKeepsSegment23AndTheSignFlag) {
    ConsoleCapture console;
    Emulator emulator;
    emulator.displaySegment(30, 0);
    emulator.displaySegment(24, 42);
    emulator.displaySegment(26, 3);
    emulator.setSensorValue(1, 500);
    emulator.setMotorValue(2, 1);
    emulator.receiveBytes({1, 2});
    emulator.stop();
    emulator.log(0, "kept");

    emulator.reset();

    const DisplayState display = emulator.copyDisplay();
    // Stops before segment 23, which stays on through the reset. The sign flag likewise stays 1
    // although the number it belonged to is gone.
    for (int i = 0; i < 23; ++i) EXPECT_EQ(display.segments[i], 0) << i;
    EXPECT_EQ(display.segments[23], 1);
    EXPECT_EQ(display.numberSigned, 1);
    EXPECT_EQ(display.number, DisplayState::kNoNumber);
    EXPECT_EQ(display.programNumber, DisplayState::kNoProgramNumber);
    EXPECT_EQ(emulator.sensorValue(1), 0);
    EXPECT_EQ(emulator.motorValue(2), 0);
    EXPECT_FALSE(emulator.stopRequested());
    EXPECT_EQ(emulator.irQueuedHint(), 0);
    EXPECT_EQ(emulator.irAvailable(), 0);
    EXPECT_EQ(emulator.state(), EmulatorState::Stopped);
    EXPECT_EQ(emulator.takeLogLines(), std::vector<std::string>{"kept"});
}

}  // namespace
}  // namespace vandu
