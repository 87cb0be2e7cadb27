#pragma once

#include "features/training/providers/chart_hover_bus.h"
#include "runtime/service_registry.h"
#include "screens/common_components/graph/chart_hover_bus_service.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::training_charts::testing {

/// A test whose charts meet on one hover bus in their registry; `Base` is the fixture it
/// grows from.
template<typename Base = ::testing::Test>
class ChartHoverTest : public Base
{
protected:
    ChartHoverTest() { m_registry.put<training_providers::ChartHoverBus>(m_bus); }

    runtime::ServiceRegistry m_registry;
    std::shared_ptr<graph::ChartHoverBusService> m_bus =
        std::make_shared<graph::ChartHoverBusService>();
};

} // namespace tavrolo::training_charts::testing
