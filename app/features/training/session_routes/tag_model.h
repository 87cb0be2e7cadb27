#pragma once

#include "common/date_time.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>

namespace tavrolo::session_routes {

/// One tag assignment with the catalogue fields of its tag, as the session lists show it.
struct TagModel
{
    QString integration;
    QString id;
    QString tagTypeCode;
    common::DateTime startTime;
    common::DateTime endTime;
    common::DateTime startDay;
    common::DateTime endDay;
    std::optional<QString> comment;
    std::optional<QString> customName;
    std::optional<QString> sessionId;
    QString color;
    QString abstractTagId;

    /// The custom name, else the tag type code.
    [[nodiscard]] QString displayName() const;
    /// Date-times as milliseconds since the epoch.
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toString() const;

    bool operator==(const TagModel &) const = default;
};

std::size_t qHash(const TagModel &tag, std::size_t seed = 0);

} // namespace tavrolo::session_routes
