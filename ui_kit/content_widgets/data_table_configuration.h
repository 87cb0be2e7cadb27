#pragma once

#include "core/widget_spec/presentation_enums.h"
#include "core/widget_spec/table_presentation.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>
#include <vector>

namespace tavrolo::content_widgets {

/// The settings of a data table widget that the table editor works on.
struct DataTableConfiguration
{
    std::vector<QString> columns{};
    std::optional<int> maxItems{};
    std::optional<QString> orderBy{};
    std::optional<widget_spec::OrderType> orderType{};
    bool showTags = true;

    /// From the fields of a widget's table presentation.
    [[nodiscard]] static DataTableConfiguration
    fromPresentation(const widget_spec::TablePresentation &presentation);

    /// All five keys; absent values as null.
    [[nodiscard]] nlohmann::ordered_json toMap() const;

    /// Each given value replaces its field; a field cannot be reset to none this way.
    [[nodiscard]] DataTableConfiguration
    copyWith(std::optional<std::vector<QString>> newColumns = std::nullopt,
             std::optional<int> newMaxItems = std::nullopt,
             std::optional<QString> newOrderBy = std::nullopt,
             std::optional<widget_spec::OrderType> newOrderType = std::nullopt,
             std::optional<bool> newShowTags = std::nullopt) const;

    /// "DataTableConfiguration(columns: [a, b], maxItems: 10, orderBy: null, ...)".
    [[nodiscard]] QString toString() const;

    bool operator==(const DataTableConfiguration &) const = default;
};

} // namespace tavrolo::content_widgets
