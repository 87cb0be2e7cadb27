#pragma once

#include "features/sleep/sleep_services.h"

namespace tavrolo::garmin_integration {

/// Where the Garmin saves write; without a sample store the nights' series are lost and a
/// warning logged.
using GarminStores = sleep::NightStores;

} // namespace tavrolo::garmin_integration
