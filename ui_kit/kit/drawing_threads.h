#pragma once

#include <functional>

namespace tavrolo::kit {

/// Calls draw(0) up to draw(count − 1), each once, on three drawing threads shared by every
/// painter of the app (fewer when the app runs on fewer cores) and on the calling thread, which
/// returns once all calls have returned.
/// The calls run at once: each must write only pixels and memory of its own, and read only
/// what none of them changes.
void drawInParallel(int count, const std::function<void(int)> &draw);

/// How many threads drawInParallel draws on at most, the calling one included: 1 on a single
/// core, where splitting a picture only costs.
[[nodiscard]] int drawingThreads();

} // namespace tavrolo::kit
