#pragma once

#include "core/widget_spec/model_read_error.h"
#include "core/widget_spec/presentation_enums.h"
#include "core/widget_spec/widget_view.h"

#include <QString>

#include <cstddef>
#include <optional>
#include <vector>

namespace tavrolo::widget_spec {

/// Rows of the data source as a table.
struct TablePresentation
{
    static constexpr WidgetView view = WidgetView::Table;

    /// The data columns shown.
    std::vector<QString> columns{};
    /// The most rows shown.
    std::optional<int> maxItems{};
    /// The column the rows are sorted by.
    std::optional<QString> orderBy{};
    std::optional<OrderType> orderType{};
    bool showTags = true;

    /// Fails with a type error naming the key of a value of another JSON type.
    [[nodiscard]] static ReadResult<TablePresentation> fromMap(const Json &map);
    /// "view" first, then the keys in their order; optional ones only when set.
    [[nodiscard]] Json toMap() const;

    template<typename Change>
    [[nodiscard]] TablePresentation copyWith(Change &&change) const
    {
        TablePresentation copy = *this;
        change(copy);
        return copy;
    }

    bool operator==(const TablePresentation &) const = default;
};

std::size_t qHash(const TablePresentation &presentation, std::size_t seed = 0);

} // namespace tavrolo::widget_spec
