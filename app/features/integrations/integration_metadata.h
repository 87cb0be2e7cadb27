#pragma once

#include "common/date_time.h"
#include "common/result.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

namespace tavrolo::integrations {

/// Links a workout template or a planned session to its copy in an outside service.
struct IntegrationMetadata
{
    /// The integration key of the service ("intervals").
    QString source{};
    std::optional<QString> externalId{};
    std::optional<common::DateTime> lastSynced{};
    std::optional<common::DateTime> lastModifiedBySource{};

    /// "source" must be text; "externalId" text or null; the two times null or ISO-8601 text.
    /// Fails, naming the key, on anything else.
    [[nodiscard]] static common::Result<IntegrationMetadata, QString>
    fromMap(const nlohmann::ordered_json &map);
    /// The four keys, always present; absent values as null.
    [[nodiscard]] nlohmann::ordered_json toMap() const;

    /// The same service and id with the two given times.
    [[nodiscard]] IntegrationMetadata
    copyWith(std::optional<common::DateTime> newLastSynced,
             std::optional<common::DateTime> newLastModifiedBySource) const;

    bool operator==(const IntegrationMetadata &) const = default;
};

} // namespace tavrolo::integrations
