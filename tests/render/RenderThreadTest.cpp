#include "render/RenderThread.h"

#include <OgreException.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "render/RenderEngine.h"
#include "tests/render/RenderTestEngine.h"

// The render thread without a display: the work the GUI thread hands it
// before the rendering loop, its end, and engine errors inside that work.
// The loop itself is exercised with a real window in the GUI tests.
namespace vandu {
namespace {

TEST(RenderThreadTest, CreatedWithoutRunning) {
    test::RenderTestEngine ogre("thread_created");
    {
        RenderThread thread(ogre.engine());
        EXPECT_EQ(thread.phase(), RenderThread::Phase::Created);
        EXPECT_FALSE(thread.isRunning());
    }
    EXPECT_EQ(ogre.countLines("Entry thread, start rendering"), 0);
    EXPECT_EQ(ogre.countLines("Thread destroyed"), 0);
}

TEST(RenderThreadTest, InvokeRunsOnTheRenderThreadAndWaits) {
    test::RenderTestEngine ogre("thread_invoke");
    RenderThread thread(ogre.engine());
    const std::thread::id caller = std::this_thread::get_id();
    std::vector<std::thread::id> ranOn;
    std::vector<int> order;
    for (int i = 0; i < 20; ++i) {
        EXPECT_TRUE(thread.invoke([&, i] {
            ranOn.push_back(std::this_thread::get_id());
            order.push_back(i);
        }));
        // The caller sees the command's effect as soon as invoke returns.
        ASSERT_EQ(order.size(), static_cast<std::size_t>(i + 1));
    }
    EXPECT_EQ(thread.phase(), RenderThread::Phase::Serving);
    for (std::thread::id id : ranOn) {
        EXPECT_NE(id, caller);
        EXPECT_EQ(id, ranOn.front());
    }
    for (int i = 0; i < 20; ++i) EXPECT_EQ(order[i], i);
    // OGRE calls from the render thread see the root made on the GUI thread.
    std::string name;
    EXPECT_TRUE(thread.invoke([&] { name = ogre.engine().root().createSceneManager()->getName(); }));
    EXPECT_FALSE(name.empty());
}

TEST(RenderThreadTest, JoinEndsAServingThreadAndHandsOgreBack) {
    test::RenderTestEngine ogre("thread_join");
    RenderThread thread(ogre.engine());
    ASSERT_TRUE(thread.invoke([] {}));
    thread.join();
    EXPECT_EQ(thread.phase(), RenderThread::Phase::Ended);
    EXPECT_EQ(ogre.countLines("Thread destroyed"), 1);
    EXPECT_EQ(ogre.countLines("Entry thread, start rendering"), 0);
    // From now on the work runs on the caller.
    std::thread::id ranOn;
    EXPECT_TRUE(thread.invoke([&] { ranOn = std::this_thread::get_id(); }));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
    EXPECT_FALSE(thread.start());
}

// An engine exception in the render thread's work must not escape the
// thread (that would end the process): it is reported, the waiting caller
// is released, and OGRE comes back to the caller.
TEST(RenderThreadTest, EngineErrorEndsTheThreadAndReleasesTheWaiter) {
    test::RenderTestEngine ogre("thread_error");
    RenderThread thread(ogre.engine());
    const bool ran = thread.invoke([] {
        OGRE_EXCEPT(Ogre::Exception::ERR_INVALIDPARAMS, "broken scene", "RenderThreadTest");
    });
    EXPECT_FALSE(ran);
    thread.join();
    EXPECT_EQ(thread.phase(), RenderThread::Phase::Ended);
    EXPECT_EQ(ogre.countContaining("Rendering stopped by an engine error: "), 1);
    EXPECT_EQ(ogre.countContaining("broken scene"), 1);
    EXPECT_EQ(ogre.countLines("Thread destroyed"), 1);
    bool later = false;
    EXPECT_TRUE(thread.invoke([&] { later = true; }));
    EXPECT_TRUE(later);
}

// Invokes from several threads at once (the render thread serves them one
// at a time): each runs once and each caller waits for its own.
TEST(RenderThreadTest, ConcurrentInvokesEachRunOnce) {
    test::RenderTestEngine ogre("thread_concurrent");
    RenderThread thread(ogre.engine());
    ASSERT_TRUE(thread.invoke([] {}));
    std::vector<int> counts(4, 0);
    std::vector<std::thread> callers;
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([&, c] {
            for (int i = 0; i < 200; ++i) {
                int seen = -1;
                thread.invoke([&] { seen = ++counts[c]; });
                ASSERT_EQ(seen, i + 1);
            }
        });
    for (std::thread& caller : callers) caller.join();
    thread.join();
    for (int count : counts) EXPECT_EQ(count, 200);
}

// Without a render system there is nothing to render: starting enters and
// leaves the loop at once, with both log lines, and no hang.
TEST(RenderThreadTest, StartWithoutRenderSystemEndsCleanly) {
    test::RenderTestEngine ogre("thread_no_system");
    RenderThread thread(ogre.engine());
    EXPECT_TRUE(thread.start());
    thread.join();
    EXPECT_EQ(ogre.countLines("Entry thread, start rendering"), 1);
    EXPECT_EQ(ogre.countLines("No render system to render with"), 1);
    EXPECT_EQ(ogre.countLines("Thread destroyed"), 1);
}

}  // namespace
}  // namespace vandu
