#pragma once

#include "features/integrations/intervals/intervals_api_client.h"
#include "features/integrations/intervals/intervals_config.h"
#include "support/intervals_preset.h"

#include <QUrl>

#include <memory>

namespace tavrolo::intervals::testing {

/// A client with the preset's key and athlete, talking to `site` (the preset's own when empty).
inline std::shared_ptr<IntervalsApiClient>
presetClient(const tavrolo::testing::IntervalsPreset &preset, const QUrl &site = {})
{
    using tavrolo::testing::IntervalsPreset;
    return std::make_shared<IntervalsApiClient>(IntervalsApiClient::withCredentials(
        QString::fromLatin1(IntervalsPreset::defaultApiKey),
        QString::fromLatin1(IntervalsPreset::defaultAthleteId),
        IntervalsConfig::forSite(site.isEmpty() ? preset.siteUrl() : site).value()));
}

} // namespace tavrolo::intervals::testing
