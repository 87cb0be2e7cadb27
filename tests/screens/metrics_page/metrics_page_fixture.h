#pragma once

#include "fake_metric_engine.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "screens/metrics_page/metrics_page_controller.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::metrics_page::testing {

/// A metrics page controller over the fake engine, made on first use and run without worker
/// threads; the registry is emptied after each test.
class MetricsPageControllerFixture : public ::testing::Test
{
protected:
    void TearDown() override
    {
        m_controller.reset();
        m_registry.deleteAll();
    }

    /// What a test adds to the controller's dependencies: its stores and callbacks.
    virtual void addDependencies(MetricsPageController::Dependencies &) {}

    MetricsPageController &controller()
    {
        if (!m_controller) {
            MetricsPageController::Dependencies dependencies;
            dependencies.query = m_engine.query();
            dependencies.preferences = m_preferences;
            dependencies.processInBackground = false;
            addDependencies(dependencies);
            m_controller = std::make_shared<MetricsPageController>(m_registry, dependencies);
        }
        return *m_controller;
    }

    runtime::ServiceRegistry m_registry;
    FakeMetricEngine m_engine;
    std::shared_ptr<platform::InMemoryPreferencesStore> m_preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    std::shared_ptr<MetricsPageController> m_controller;
};

} // namespace tavrolo::metrics_page::testing
