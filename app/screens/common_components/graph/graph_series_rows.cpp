/*
 * Helpers that prepare series and rows around a graph's queries: they fix or widen time ranges,
 * copy a metric's values under a series' key, test whether a row matters to a series, and find a
 * series in the tree. They hold no state and work on copies, so the caller's series and rows stay
 * as they were.
 */
#include "screens/common_components/graph/graph_series_rows.h"

#include "core/widget_spec/tavrolo_variable_keys.h"

namespace tavrolo::graph {

using widget_spec::DateTimeRange;
using widget_spec::TavroloTimeRange;
using widget_spec::TavroloVariable;

widget_spec::TavroloVariable materializeVariableTimeRange(const TavroloVariable &variable,
                                                          const DateTimeRange &range)
{
    TavroloVariable copy = variable;
    copy.timeRange = TavroloTimeRange::fromDateTimeRange(range);
    for (TavroloVariable &child : copy.children) {
        // A child without a range of its own is left unset rather than given the parent's dates.
        if (child.timeRange)
            child.timeRange =
                TavroloTimeRange::fromDateTimeRange(child.timeRange->toDateTimeRange());
    }
    return copy;
}

DateTimeRange expandDateRangeForMetrics(const DateTimeRange &range,
                                        const std::vector<TavroloVariable> &variables)
{
    DateTimeRange expanded = range;
    for (const TavroloVariable &variable : variables) {
        // The whole tree is walked, so a nested child's range counts too. With a range of day 10
        // to 20 and a node set to day 5 to 12, the result is day 5 to 20.
        for (const TavroloVariable &node : widget_spec::flattenTree(variable)) {
            if (!node.timeRange)
                continue;
            const DateTimeRange own = node.timeRange->toDateTimeRange();
            if (own.start < expanded.start)
                expanded.start = own.start;
            if (own.end > expanded.end)
                expanded.end = own.end;
        }
    }
    return expanded;
}

metric_query::Row aliasRawDataForVariable(const metric_query::Row &row,
                                          const TavroloVariable &variable)
{
    if (variable.key.isEmpty() || variable.metric.isEmpty())
        return row;
    metric_query::Row aliased = row;
    // Values are looked up in the original row, not in the copy being written, so the pointer
    // stays valid and an alias just set can't be picked up as a source.
    if (const metric_query::Value *value = row.find(variable.metric))
        aliased.set(variable.key, *value);
    const QString cumulative = QStringLiteral(".cumulative");
    if (const metric_query::Value *value = row.find(QString(variable.metric + cumulative)))
        aliased.set(variable.key + cumulative, *value);
    return aliased;
}

bool rawDataContainsVariable(const metric_query::Row &row, const TavroloVariable &variable)
{
    for (const TavroloVariable &query : widget_spec::queryVariables(variable)) {
        if (query.metric.isEmpty())
            continue;
        const metric_query::Value *value = row.find(query.metric);
        // A metric that is present but null counts as missing; the search goes on to the next one.
        if (value && !value->isNull())
            return true;
    }
    return false;
}

namespace {

// The path works as a stack: a node is pushed before its subtree is searched and popped when
// nothing is found there. Looking for C under A with children B and C pushes A and B, pops B,
// pushes C and leaves {A, C}. After a failed search the path is as it was on entry.
bool findVariablePath(const std::vector<TavroloVariable> &variables,
                      const QString &key,
                      std::vector<TavroloVariable> &path)
{
    for (const TavroloVariable &variable : variables) {
        path.push_back(variable);
        if (variable.key == key || findVariablePath(variable.children, key, path))
            return true;
        path.pop_back();
    }
    return false;
}

} // namespace

std::optional<std::vector<TavroloVariable>>
tavroloVariablePathByKey(const std::vector<TavroloVariable> &variables, const QString &key)
{
    std::vector<TavroloVariable> path;
    if (findVariablePath(variables, key, path))
        return path;
    return std::nullopt;
}

} // namespace tavrolo::graph
