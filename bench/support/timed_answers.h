#pragma once

// Timing a task that answers a list, awaited to its end in each iteration.
#include "bench/support/blocking_wait.h"

#include <benchmark/benchmark.h>

#include <cstddef>

namespace tavrolo::bench {

/// Each iteration awaits the task `start` makes; the size of the last answer is kept as the
/// counter of that name.
template<typename Start>
void timeAnswers(benchmark::State &state, const char *counter, Start start)
{
    std::size_t count = 0;
    for (auto _ : state) {
        const auto answer = blockingWait(start());
        count = answer.size();
        benchmark::DoNotOptimize(answer);
    }
    state.counters[counter] = static_cast<double>(count);
}

} // namespace tavrolo::bench
