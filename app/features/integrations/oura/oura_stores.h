#pragma once

#include "features/sleep/sleep_services.h"

namespace tavrolo::oura_integration {

/// Where the Oura saves write; without a sample store the nights' series are lost with a
/// warning.
using OuraStores = sleep::NightStores;

} // namespace tavrolo::oura_integration
