#pragma once

#include "features/integrations/garmin/garmin_base_sync.h"
#include "support/await_task.h"
#include "support/fake_http_server.h"
#include "support/garmin_backend_preset.h"
#include "tests/features/integrations/provider_sync_fixture.h"

#include <memory>

namespace tavrolo::garmin_integration::testing {

using tavrolo::testing::awaitTask;
using tavrolo::testing::GarminBackendPreset;
using tavrolo::testing::ScriptedResponse;

/// The Garmin files on a fake backend, synced by a signed-in client (see ProviderSyncTest).
using GarminSyncTest = integrations::testing::ProviderSyncTest<GarminBackendPreset>;

} // namespace tavrolo::garmin_integration::testing
