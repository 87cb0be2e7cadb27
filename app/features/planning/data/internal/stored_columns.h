#pragma once

#include "common/date_time.h"
#include "common/ordered_json_parse.h"
#include "features/integrations/models/integration_metadata.h"

#include <QString>

#include <optional>
#include <string>

namespace tavrolo::planning::internal {

/// The columns templates and planned sessions store alike, read the same way for both.

/// A stored time as the model holds it: in UTC, absent when the column is NULL.
inline std::optional<common::DateTime> inUtc(const std::optional<common::DateTime> &time)
{
    return time ? std::optional(time->toUtc()) : std::nullopt;
}

/// The outside copy named by a row's "integration_json", absent when the column is NULL.
/// Text that is not such a link refuses the row through `refuseRow(row, why)`, which throws.
template<typename Row, typename Refuse>
std::optional<integrations::IntegrationMetadata> integrationOf(const Row &row, Refuse refuseRow)
{
    if (!row.integrationJson)
        return std::nullopt;
    const std::string text = row.integrationJson->toStdString();
    const nlohmann::ordered_json parsed = common::parseOrderedJson(text);
    if (parsed.is_discarded())
        refuseRow(row, QStringLiteral("integration_json is not JSON"));
    auto integration = integrations::IntegrationMetadata::fromMap(parsed);
    if (!integration)
        refuseRow(row, QStringLiteral("integration_json: ") + integration.error());
    return std::move(*integration);
}

} // namespace tavrolo::planning::internal
