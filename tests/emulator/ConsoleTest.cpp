// The process-wide console: replaceable, silenceable, and whole writes from
// many threads at once.
#include "rcx/Console.h"

#include <gtest/gtest.h>

#include <thread>

namespace vandu {
namespace {

TEST(Console, WritesGoToTheCurrentSinkAndAnEmptySinkSilences) {
    std::string first;
    std::string second;
    setConsoleSink([&](const std::string& text) { first += text; });
    consoleWrite("one\n");
    setConsoleSink([&](const std::string& text) { second += text; });
    consoleWrite("two\n");
    setConsoleSink({});
    consoleWrite("three\n");
    EXPECT_EQ(first, "one\n");
    EXPECT_EQ(second, "two\n");
}

TEST(Console, ConcurrentWritesReachTheSinkOneAtATime) {
    // The sink itself has no lock: the console must call it one write at a time.
    std::string text;
    setConsoleSink([&](const std::string& line) { text += line; });
    constexpr int kThreads = 4;
    constexpr int kLines = 500;
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t] {
            const std::string line = "writer " + std::to_string(t) + " says hello\n";
            for (int i = 0; i < kLines; ++i) consoleWrite(line);
        });
    }
    for (auto& writer : writers) writer.join();
    setConsoleSink({});

    int lines[kThreads] = {};
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        const std::string line = text.substr(start, end - start);
        ASSERT_EQ(line.size(), std::string("writer 0 says hello").size()) << line;
        ++lines[line[7] - '0'];
    }
    EXPECT_EQ(start, text.size());
    for (int count : lines) EXPECT_EQ(count, kLines);
}

}  // namespace
}  // namespace vandu
