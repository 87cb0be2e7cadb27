#pragma once

#include "common/date_time.h"
#include "common/result.h"
#include "core/metric_query/metric_value.h"
#include "core/metric_query/tavrolo_querable_metric.h"
#include "core/widget_spec/presentation_enums.h"
#include "core/widget_spec/tavrolo_filter.h"
#include "features/training/session_routes/tag_model.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace tavrolo::query_widgets {

/// The variables a table's query fetches: its columns, then the domain's date column and
/// "tags" when they are not among them (tags only when shown or filtered on).
[[nodiscard]] QStringList
tableQueryVariables(const std::vector<QString> &columns,
                    metric_query::DomainType domain,
                    bool showTags,
                    const std::vector<widget_spec::TavroloFilter> &filters);

/// Every tag object of every row ("_tagObjects"), in row order, duplicates kept. An object
/// with a field of the wrong kind is skipped; the times of the tags are `now`.
[[nodiscard]] std::vector<session_routes::TagModel>
extractTagModelsFromResults(const metric_query::Rows &rows, common::DateTime now);

/// How a table orders and cuts the rows its query returned.
struct TableRowShape
{
    std::optional<QString> orderBy{};
    /// None sorts descending.
    std::optional<widget_spec::OrderType> orderType{};
    std::optional<int> maxItems{};
    /// Extract the tags of all sorted rows before the cut.
    bool collectTags = false;
};

struct ShapedTableRows
{
    metric_query::Rows rows;
    /// Set when the shape collects tags.
    std::optional<std::vector<session_routes::TagModel>> tags;
};

/// Sorts, collects tags and cuts. Fails, with the reason, when the rows cannot be ordered by the
/// key or the limit is negative.
[[nodiscard]] common::Result<ShapedTableRows, QString>
shapeTableRows(metric_query::Rows rows, const TableRowShape &shape, common::DateTime now);

} // namespace tavrolo::query_widgets
