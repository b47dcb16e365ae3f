#include "render/EngineLog.h"

#include <OgreLog.h>
#include <OgreLogManager.h>
#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The engine's log from two threads: lines of a thread that does not own
// OGRE wait for the owner, which writes them in order; the owner and, with
// no owner named, any caller write at once. The sanitizer build runs the
// concurrent case, where any write to OGRE's unlocked log from a second
// thread would be reported.
namespace vandu {
namespace {

struct Line {
    std::string text;
    std::thread::id writtenOn;
};

class Recorder : public Ogre::LogListener {
public:
    void messageLogged(const Ogre::String& message, Ogre::LogMessageLevel, bool, const Ogre::String&,
                       bool& skip) override {
        skip = true;  // no console output
        lines.push_back({message, std::this_thread::get_id()});
    }
    // Written only by the thread that owns the log at the time; read after
    // the owner has handed it back.
    std::vector<Line> lines;
};

class EngineLogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Ogre::Log* log = logs_->createLog("engine-log-test", true, false, true);
        log->addListener(&recorder_);
    }
    void TearDown() override { EngineLog::setOwner(std::thread::id()); }

    std::vector<std::string> texts() const {
        std::vector<std::string> all;
        for (const Line& line : recorder_.lines) all.push_back(line.text);
        return all;
    }

    std::unique_ptr<Ogre::LogManager> logs_ = std::make_unique<Ogre::LogManager>();
    Recorder recorder_;
};

TEST_F(EngineLogTest, OtherThreadsLinesWaitForTheOwnerWhoWritesThemInOrder) {
    EngineLog::write("before any owner");
    ASSERT_EQ(texts(), std::vector<std::string>{"before any owner"});

    std::mutex step;
    std::unique_lock<std::mutex> ownerWaits(step);
    std::thread owner([&] {
        std::lock_guard<std::mutex> go(step);
        EngineLog::write("owner's own");
    });
    EngineLog::setOwner(owner.get_id());
    EngineLog::write("first");
    EngineLog::write("second");
    EngineLog::flush();  // not the owner: nothing happens
    EXPECT_EQ(recorder_.lines.size(), 1u);

    const std::thread::id ownerId = owner.get_id();
    ownerWaits.unlock();
    owner.join();
    const std::vector<std::string> afterOwner{"before any owner", "first", "second", "owner's own"};
    EXPECT_EQ(texts(), afterOwner);
    for (std::size_t i = 1; i < recorder_.lines.size(); ++i)
        EXPECT_EQ(recorder_.lines[i].writtenOn, ownerId) << recorder_.lines[i].text;

    // Handed back: the caller writes again.
    EngineLog::setOwner(std::thread::id());
    EngineLog::write("after");
    EXPECT_EQ(recorder_.lines.back().text, "after");
    EXPECT_EQ(recorder_.lines.back().writtenOn, std::this_thread::get_id());
}

TEST_F(EngineLogTest, LinesFromBothThreadsAtOnceArriveOnceEachInTheirOrder) {
    constexpr int kLines = 300;
    std::mutex step;
    std::unique_lock<std::mutex> ownerWaits(step);
    std::thread owner([&] {
        { std::lock_guard<std::mutex> go(step); }
        for (int i = 0; i < kLines; ++i) {
            EngineLog::write("owner " + std::to_string(i));
            EngineLog::flush();
        }
    });
    EngineLog::setOwner(owner.get_id());
    ownerWaits.unlock();
    for (int i = 0; i < kLines; ++i) EngineLog::write("other " + std::to_string(i));
    owner.join();
    // Like the render thread's end: the lines still waiting go out here.
    EngineLog::setOwner(std::thread::id());
    EngineLog::flush();

    int nextOwner = 0;
    int nextOther = 0;
    for (const std::string& text : texts()) {
        if (text == "owner " + std::to_string(nextOwner))
            ++nextOwner;
        else if (text == "other " + std::to_string(nextOther))
            ++nextOther;
        else
            ADD_FAILURE() << "out of order or twice: " << text;
    }
    EXPECT_EQ(nextOwner, kLines);
    EXPECT_EQ(nextOther, kLines);
}

}  // namespace
}  // namespace vandu
