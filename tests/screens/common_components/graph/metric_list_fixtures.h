#pragma once

// The series and catalogue entries the tests of the graph's metric lists and sheets start from.
#include "screens/common_components/graph/graph_metric_list/graph_variable_rules.h"

#include <QString>

#include <vector>

namespace tavrolo::graph {

/// A listed series: its key, metric, place in the list and colour.
inline TavroloVariable
listedSeries(const char *key, const char *metric, int position, ArgbColor color)
{
    return TavroloVariable{.key = QString::fromLatin1(key),
                           .metric = QString::fromLatin1(metric),
                           .color = color,
                           .position = position};
}

/// A catalogue entry of the kind, with the description or none.
inline TavroloQuerableMetric
sheetEntry(const char *variable, metric_query::MetricKind kind, const char *description = "")
{
    TavroloQuerableMetric entry;
    entry.variable = QString::fromLatin1(variable);
    entry.description = QString::fromLatin1(description);
    entry.kind = kind;
    return entry;
}

/// Every calculation a series row can offer.
inline const std::vector<CalculationType> everyCalculation{CalculationType::Average,
                                                           CalculationType::Min,
                                                           CalculationType::Max,
                                                           CalculationType::Sum,
                                                           CalculationType::Cumulative};

} // namespace tavrolo::graph
