#pragma once

#include "common/navigation_context.h"
#include "features/integrations/integration_services.h"
#include "runtime/service_registry.h"
#include "support/themed_test.h"
#include "tests/features/integrations/integration_fixture.h"

#include <memory>

namespace tavrolo::integrations::testing {

/// A themed test whose registry holds what every integration page finds in the application: a
/// window's notices (recorded) and the sync progress. The registry is emptied after each test.
class IntegrationPageFixture : public tavrolo::testing::ThemedTest
{
protected:
    void SetUp() override
    {
        ThemedTest::SetUp();
        auto &registry = runtime::ServiceRegistry::instance();
        registry.put<common::NavigationContext>(m_notices);
        registry.put(m_loading);
    }

    void TearDown() override
    {
        runtime::ServiceRegistry::instance().deleteAll();
        ThemedTest::TearDown();
    }

    std::shared_ptr<RecordingNavigationContext> m_notices =
        std::make_shared<RecordingNavigationContext>();
    std::shared_ptr<SyncLoadingController> m_loading =
        std::make_shared<SyncLoadingController>(runtime::ServiceRegistry::instance());
};

} // namespace tavrolo::integrations::testing
