#pragma once

#include "runtime/runtime_fwd.h"

#include <memory>

namespace tavrolo::common {
class NavigationContext;
}

namespace tavrolo::settings {

/// The soft restart after a restore, back to the backup settings: run by the success alert's
/// "Continue" or 3 s after the restore, whichever comes first; the other does nothing.
class RestoreRestart final : public std::enable_shared_from_this<RestoreRestart>
{
public:
    static constexpr int delayMilliseconds = 3000;

    /// Without a context nothing can restart (a warning says so when run).
    [[nodiscard]] static std::shared_ptr<RestoreRestart>
    start(std::shared_ptr<common::NavigationContext> context,
          std::shared_ptr<runtime::Clock> clock);

    /// Restarts unless that already happened.
    void run();

    [[nodiscard]] bool hasRun() const { return m_hasRun; }

private:
    RestoreRestart(std::shared_ptr<common::NavigationContext> context,
                   std::shared_ptr<runtime::Clock> clock);

    std::shared_ptr<common::NavigationContext> m_context;
    std::shared_ptr<runtime::Clock> m_clock;
    int m_timer = 0;
    bool m_hasRun = false;
};

} // namespace tavrolo::settings
