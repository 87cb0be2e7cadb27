#pragma once

#include "agent_core/agent_config_service.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"

#include <memory>

namespace tavrolo::shell::internal {

/// The service's GET through the registered backend client, looked up at each call: an answer
/// below 500 is the body, with 304 and statuses of 400 and above as {"__statusCode": n}; the
/// client's HttpError for 5xx and transport failures is thrown.
[[nodiscard]] agent_core::AgentConfigService::HttpAccessor
backendAgentConfigAccessor(runtime::ServiceRegistry &registry);

/// "[AgentConfig] " and the line, at debug level.
void logAgentConfigLine(const QString &line);

/// The one fetch of a start, due a few seconds after it; a soft restart, which closes the
/// registry before it is due, cancels it.
class ScheduledAgentConfigRefresh final : public runtime::Lifecycle
{
public:
    static constexpr runtime::Milliseconds delay{3000};

    ScheduledAgentConfigRefresh(std::shared_ptr<runtime::Clock> clock,
                                std::shared_ptr<agent_core::AgentConfigService> service);
    ~ScheduledAgentConfigRefresh() override;
    ScheduledAgentConfigRefresh(const ScheduledAgentConfigRefresh &) = delete;
    ScheduledAgentConfigRefresh &operator=(const ScheduledAgentConfigRefresh &) = delete;

    void onClose() override;

private:
    std::shared_ptr<runtime::Clock> m_clock;
    int m_timer = 0;
};

} // namespace tavrolo::shell::internal
