/*
 * Stands in for the connection checks, so that a test can hold a check pending and then release it
 * with an answer it chose.
 */
#pragma once

#include "features/integrations/integration_connections.h"

#include <QStringList>
#include <qcoro/qcorotask.h>
#include <qcoro/qcorotimer.h>

#include <chrono>
#include <vector>

namespace tavrolo::integrations::testing {

/// Connection checks a test answers by hand, counting the checks.
class GatedConnections final : public IntegrationConnections
{
public:
    QCoro::Task<bool> isIntegrationActive(Integration integration) override
    {
        ++checks;
        // Asks again every 5 ms while closed. `connected` is read only after the wait, so names
        // added in the meantime count.
        while (!open)
            co_await QCoro::sleepFor(std::chrono::milliseconds(5));
        co_return connected.contains(integration.name);
    }

    QCoro::Task<std::vector<Integration>> getActiveIntegrations() override { co_return {}; }

    QCoro::Task<void> syncOAuthAndLocalIntegrations(std::vector<Integration>, SyncRange) override
    {
        co_return;
    }

    QStringList connected;
    bool open = true;
    int checks = 0;
};

} // namespace tavrolo::integrations::testing
