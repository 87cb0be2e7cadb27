/*
 * Holds two process-wide flags, both false at start. Relaxed atomics let threads read and set them
 * without a lock, but order no other memory: publish no other data through them.
 */
#include "common/ui_util.h"

#include <atomic>

namespace tavrolo::common {

namespace {
std::atomic<bool> reduceMotion{false};
std::atomic<bool> testEnvironment{false};
} // namespace

bool shouldReduceMotion()
{
    return reduceMotion.load(std::memory_order_relaxed);
}

void setReduceMotion(bool reduce)
{
    reduceMotion.store(reduce, std::memory_order_relaxed);
}

bool isTestEnvironment()
{
    return testEnvironment.load(std::memory_order_relaxed);
}

void setTestEnvironment(bool isTest)
{
    testEnvironment.store(isTest, std::memory_order_relaxed);
}

} // namespace tavrolo::common
