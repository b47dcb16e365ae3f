/*
 * Checks the queue that carries commands from pushing threads to the thread that calls runPending.
 * A batch runs the waiting commands in push order, returns their number and destroys them, while
 * clear destroys them without running them. A push from another thread blocks for as long as a
 * batch runs. The threaded tests read their plain vectors after joining the threads that filled
 * them.
 */
#include "render/CommandQueue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace vandu {
namespace {

TEST(CommandQueueTest, RunsCommandsInPushOrderAndEmpties) {
    CommandQueue queue;
    std::vector<int> ran;
    for (int i = 0; i < 5; ++i) queue.push([&ran, i] { ran.push_back(i); });
    EXPECT_EQ(queue.size(), 5u);
    EXPECT_EQ(queue.runPending(), 5u);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(queue.runPending(), 0u);
}

TEST(CommandQueueTest, CommandsAreDeletedOnceRunOrCleared) {
    CommandQueue queue;
    auto token = std::make_shared<int>(0);
    queue.push([held = token] { ++*held; });
    queue.push([held = token] { ++*held; });
    // One count for `token` and one for each of the two queued closures.
    EXPECT_EQ(token.use_count(), 3);
    queue.runPending();
    EXPECT_EQ(*token, 2);
    // A count back at 1 shows that the closures were destroyed and not merely run, so a command
    // does not keep its captures alive after its batch.
    EXPECT_EQ(token.use_count(), 1);

    queue.push([held = token] { ++*held; });
    queue.clear();
    EXPECT_EQ(token.use_count(), 1);
    EXPECT_EQ(*token, 2);
    EXPECT_EQ(queue.runPending(), 0u);
}

// A command pushed by another thread while a batch runs waits for the batch
// to end, is not part of it, and runs in the next batch.
TEST(CommandQueueTest, PushDuringBatchWaitsAndRunsInNextBatch) {
    CommandQueue queue;
    std::mutex mutex;
    std::condition_variable changed;
    bool batchStarted = false, releaseBatch = false;
    std::atomic<bool> pushReturned{false};
    std::vector<int> ran;  // only the thread running the queue touches it

    queue.push([&] {
        std::unique_lock<std::mutex> lock(mutex);
        batchStarted = true;
        changed.notify_all();
        // Waiting gives up `mutex`, so the test thread can lock it, but the batch stays open
        // inside runPending.
        changed.wait(lock, [&] { return releaseBatch; });
        ran.push_back(1);
    });
    std::size_t firstBatch = 0;
    std::thread renderSide([&] { firstBatch = queue.runPending(); });
    {
        std::unique_lock<std::mutex> lock(mutex);
        // The predicate covers the case where the batch started, and notified, before this wait
        // began.
        changed.wait(lock, [&] { return batchStarted; });
    }
    std::thread guiSide([&] {
        queue.push([&] { ran.push_back(2); });
        pushReturned = true;
    });
    // Gives the other thread time to reach push. If it is slower than this, the check below still
    // passes, so a slow machine causes no false failure.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_FALSE(pushReturned) << "push must wait while the batch holds the queue";
    {
        std::lock_guard<std::mutex> lock(mutex);
        releaseBatch = true;
        changed.notify_all();
    }
    renderSide.join();
    guiSide.join();
    EXPECT_TRUE(pushReturned);
    EXPECT_EQ(firstBatch, 1u);
    EXPECT_EQ(ran, std::vector<int>{1});
    EXPECT_EQ(queue.runPending(), 1u);
    EXPECT_EQ(ran, (std::vector<int>{1, 2}));
}

// Several producers while the consumer runs batches: every command runs
// exactly once, and each producer's commands in its own order.
TEST(CommandQueueTest, ConcurrentProducersKeepTheirOrder) {
    CommandQueue queue;
    constexpr int producers = 3, perProducer = 2000;
    std::vector<std::vector<int>> seen(producers);
    std::atomic<int> done{0};
    std::thread consumer([&] {
        while (done < producers) queue.runPending();
        // A producer's last push can land after the loop's last batch and before its test of
        // `done`. Each producer counts itself done after its pushes, so this extra batch finds
        // whatever is left.
        queue.runPending();
    });
    std::vector<std::thread> threads;
    for (int p = 0; p < producers; ++p)
        threads.emplace_back([&, p] {
            // The vectors need no lock because the consumer thread alone runs the commands; a
            // producer merely captures `p` and `i` by value.
            for (int i = 0; i < perProducer; ++i) queue.push([&seen, p, i] { seen[p].push_back(i); });
            ++done;
        });
    for (std::thread& thread : threads) thread.join();
    consumer.join();
    for (int p = 0; p < producers; ++p) {
        ASSERT_EQ(seen[p].size(), static_cast<std::size_t>(perProducer));
        for (int i = 0; i < perProducer; ++i) ASSERT_EQ(seen[p][i], i);
    }
}

TEST(CommandQueueTest, MoveOnlyArgumentsTravelWithTheCommand) {
    CommandQueue queue;
    auto payload = std::make_unique<int>(42);
    int received = 0;
    // Owning a unique_ptr makes this closure impossible to copy, so push and the queue's storage
    // must work by moving alone.
    queue.push([owned = std::move(payload), &received] { received = *owned; });
    queue.runPending();
    EXPECT_EQ(received, 42);
}

}  // namespace
}  // namespace vandu
