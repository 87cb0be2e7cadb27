#pragma once

#include "details_view_fakes.h"
#include "runtime/service_registry.h"

#include <gtest/gtest.h>

#include <memory>

namespace tavrolo::training_details_view::testing {

/// A test whose registry reads the athlete's settings from a fake store it may fill.
class SettingsStoreTest : public ::testing::Test
{
protected:
    runtime::ServiceRegistry registry;
    std::shared_ptr<FakeAthleteSettingsStore> store = putAthleteSettingsStore(registry);
};

} // namespace tavrolo::training_details_view::testing
