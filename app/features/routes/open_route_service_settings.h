#pragma once

#include "features/settings/service_settings.h"

namespace tavrolo::routes {

using settings::publicOpenRouteServiceUrl;
/// The settings document's type; the route code reads it through the source below.
using OpenRouteServiceSettings = settings::OpenRouteServiceSettings;

/// Where the route editor reads the OpenRouteService settings, registered in the service
/// registry over the settings store. None registered: the defaults (disabled, no key).
class OpenRouteServiceSettingsSource
{
public:
    virtual ~OpenRouteServiceSettingsSource() = default;

    [[nodiscard]] virtual OpenRouteServiceSettings openRouteServiceSettings() const = 0;
};

} // namespace tavrolo::routes
