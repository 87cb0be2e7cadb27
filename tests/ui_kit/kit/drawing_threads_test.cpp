#include "ui_kit/kit/drawing_threads.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

namespace tavrolo::kit {
namespace {

/// How often drawInParallel called each part.
std::vector<int> callsOfParts(int count)
{
    std::vector<std::atomic<int>> calls(static_cast<std::size_t>(count));
    drawInParallel(count, [&](int part) { ++calls.at(static_cast<std::size_t>(part)); });
    return {calls.begin(), calls.end()};
}

TEST(DrawingThreadsTest, DrawsEveryPartOnceBeforeReturning)
{
    for (const int count : {0, 1, 2, 3, 4, 5, 64}) {
        SCOPED_TRACE(count);
        EXPECT_EQ(callsOfParts(count), std::vector<int>(static_cast<std::size_t>(count), 1));
    }
}

// Painters on several threads share the drawing threads: each picture still gets all its
// parts, and only its own.
TEST(DrawingThreadsTest, PicturesOfSeveralThreadsAtOnceEachGetTheirParts)
{
    std::vector<std::vector<int>> results(4);
    std::vector<std::thread> painters;
    for (std::size_t i = 0; i < results.size(); ++i)
        painters.emplace_back([&results, i] {
            for (int round = 0; round < 20; ++round) {
                results[i] = callsOfParts(static_cast<int>(10 + i));
                if (results[i] != std::vector<int>(10 + i, 1))
                    return;
            }
        });
    for (std::thread &painter : painters)
        painter.join();
    for (std::size_t i = 0; i < results.size(); ++i)
        EXPECT_EQ(results[i], std::vector<int>(10 + i, 1));
}

} // namespace
} // namespace tavrolo::kit
