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

/// The link columns of the value's outside copy; without one they stay NULL.
template<typename Row, typename Value>
void storeIntegration(Row &row, const Value &value)
{
    if (!value.integration)
        return;
    row.integrationSource = value.integration->source;
    row.integrationExternalId = value.integration->externalId;
    row.integrationJson = QString::fromStdString(value.integration->toMap().dump());
}

/// The file version and the row's own times, stored as the value holds them.
template<typename Row, typename Value>
void storeStamps(Row &row, const Value &value)
{
    row.fileVersion = value.fileVersion;
    row.updatedAt = value.updatedAt;
    row.createdAt = value.createdAt;
}

/// The file version and the row's own times, read back in UTC.
template<typename Value, typename Row>
void readStamps(Value &value, const Row &row)
{
    value.fileVersion = row.fileVersion;
    value.updatedAt = inUtc(row.updatedAt);
    value.createdAt = inUtc(row.createdAt);
}

} // namespace tavrolo::planning::internal
