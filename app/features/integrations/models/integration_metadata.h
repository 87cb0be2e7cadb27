#pragma once

#include "common/date_time.h"
#include "common/result.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::integrations {

/// The link of a workout template or planned session to its copy in an outside service.
struct IntegrationMetadata
{
    /// The service's integration key, such as "intervals".
    QString source;
    std::optional<QString> externalId{};
    std::optional<common::DateTime> lastSynced{};
    std::optional<common::DateTime> lastModifiedBySource{};

    /// {"source", "externalId", "lastSynced", "lastModifiedBySource"}: the times as ISO-8601
    /// text in their own zone form ("Z" for UTC), absent values as null.
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    /// Fails when "source" is missing or not text, "externalId" is not text, or a time is not
    /// ISO-8601 text; null reads as absent.
    [[nodiscard]] static common::Result<IntegrationMetadata, QString>
    fromMap(const nlohmann::ordered_json &map);

    /// The same source and id with the two given times.
    [[nodiscard]] IntegrationMetadata
    copyWith(std::optional<common::DateTime> lastSynced,
             std::optional<common::DateTime> lastModifiedBySource) const;

    bool operator==(const IntegrationMetadata &) const = default;
};

/// The sample store's code of an integration key: "polar" 0, "oura" 1, "garmin" 2,
/// "tavrolo" 3, "apple_health" 4, "intervals" 5, anything else 6 (exact comparison).
struct IntegrationTypeConverter
{
    [[nodiscard]] int toSql(QStringView integrationName) const;
};

} // namespace tavrolo::integrations
