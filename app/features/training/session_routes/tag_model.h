#pragma once

#include "common/date_time.h"
#include "core/widget_spec/argb_color.h"
#include "data/database/abstract_tags_table.h"
#include "data/database/tags_table.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>

namespace tavrolo::session_routes {

/// A stored tag assignment with the catalogue row it names, as the joined reads return it.
struct TypedTag
{
    database::Tag tag;
    database::AbstractTag abstractTag;
};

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

    /// The assignment's own fields from the tag row, the names and colour from its catalogue
    /// row.
    [[nodiscard]] static TagModel fromEntity(const TypedTag &typed);

    /// The custom name, else (none or empty) the tag type code.
    [[nodiscard]] QString displayName() const;
    /// Snake-case keys, date-times as milliseconds since the epoch, absent values as null.
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;
    /// "domainType" = "tag", then the entries of toMap() under "tag." keys: the form in which
    /// tags are rows of the metric query.
    [[nodiscard]] nlohmann::ordered_json toMapDomainPrefixed() const;
    /// The colour text parsed; the palette grey 0xFF9E9E9E when it is no colour.
    [[nodiscard]] widget_spec::ArgbColor colorAsColor() const;
    [[nodiscard]] QString toString() const;

    /// The same assignment whichever session or catalogue id it was read with: those two
    /// fields take no part.
    bool operator==(const TagModel &other) const;
};

std::size_t qHash(const TagModel &tag, std::size_t seed = 0);

} // namespace tavrolo::session_routes
