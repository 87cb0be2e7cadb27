#pragma once

#include "support/wait_for.h"

#include <chrono>
#include <functional>

namespace tavrolo::integrations::testing {

/// Runs the event loop until the condition holds; false when the time runs out first. The
/// pages' requests go through a local server, so they get more time than the default.
inline bool waitFor(const std::function<bool()> &condition,
                    std::chrono::milliseconds timeout = std::chrono::seconds(10))
{
    return tavrolo::testing::waitFor(condition, timeout);
}

} // namespace tavrolo::integrations::testing
