#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace tavrolo::agent_core {

// The application's log bridge maps these, in this order, to its debug, info, warning and error.
enum class LocalAgentLogLevel { debug, info, warning, error };

using LocalAgentLogHook = std::function<void(LocalAgentLogLevel level,
                                             const QString &message,
                                             const std::optional<QString> &error,
                                             const std::optional<QString> &stackTrace)>;

/// Set once at start by the application to forward the core's lines into its own log.
void setLocalAgentLogHook(LocalAgentLogHook hook);

/// The core's logger: writes to the "local_agent_core" category, then to the hook when set.
class TavroloLogger
{
public:
    void d(const QString &message) const;
    void w(const QString &message) const;
    void e(const QString &error, const QString &stackTrace) const;
};

[[nodiscard]] TavroloLogger getLogger();

} // namespace tavrolo::agent_core
