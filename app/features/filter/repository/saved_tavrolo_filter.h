#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "core/widget_spec/tavrolo_filter.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace tavrolo::filter {

/// A named set of metric filters the user stored from the filter editor.
struct SavedTavroloFilter
{
    QString id;
    QString name;
    std::vector<widget_spec::TavroloFilter> filters;
    std::optional<QString> fileVersion;
    std::optional<common::DateTime> updatedAt;
    std::optional<common::DateTime> createdAt;

    /// "id", "name", "filters", then the version entries that are set.
    [[nodiscard]] nlohmann::ordered_json toMap() const;
    [[nodiscard]] QString toJson() const;
    /// Needs "id" and "name" as texts and "filters" as a list of filter maps; the version
    /// entries are optional. The error names what is wrong.
    [[nodiscard]] static common::Result<SavedTavroloFilter, QString>
    fromMap(const nlohmann::ordered_json &map);

    bool operator==(const SavedTavroloFilter &) const = default;
};

/// The filters' maps as one JSON list.
[[nodiscard]] nlohmann::ordered_json
filtersToJson(const std::vector<widget_spec::TavroloFilter> &filters);
/// A JSON list of filter maps; the error names the first element that is not one.
[[nodiscard]] common::Result<std::vector<widget_spec::TavroloFilter>, QString>
filtersFromJson(const nlohmann::ordered_json &list);

} // namespace tavrolo::filter
