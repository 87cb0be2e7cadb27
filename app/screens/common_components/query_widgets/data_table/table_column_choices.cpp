/*
 * Builds the list of metrics a table's column picker can offer, and turns the keys of a selection
 * into chip texts, chip order and edited selections. The picker list starts from the shared
 * catalogue and is narrowed by domain prefix and integration; the label lookup tries the caller's
 * own map before that same catalogue. Functions that work on a selection take it by const
 * reference and return a new list, so the caller must store the result for an edit to last.
 */
#include "screens/common_components/query_widgets/data_table/table_column_choices.h"

#include "core/metric_query/queryable_metric_catalogue.h"
#include "screens/common_components/query_widgets/data_table/table_columns.h"
#include "ui_kit/kit_core/format_utils.h"

#include <algorithm>

namespace tavrolo::query_widgets {

using metric_query::TavroloQuerableMetric;

const QStringList &activeColumnIntegrations()
{
    static const QStringList names{
        QStringLiteral("polar"), QStringLiteral("garmin"), QStringLiteral("oura")};
    return names;
}

std::vector<TavroloQuerableMetric> getAvailableColumns(metric_query::DomainType domain,
                                                       const QStringList &activeIntegrations)
{
    // The dot is part of the prefix, so "training." cannot match a variable such as
    // "training_x.y".
    const QString prefix = tableDomainPrefix(domain) + u'.';
    std::vector<TavroloQuerableMetric> columns;
    for (const TavroloQuerableMetric &metric : metric_query::kQueryableMetrics().entries()) {
        if (!metric.variable.startsWith(prefix))
            continue;
        // A metric that lists no integration is left out, and an empty activeIntegrations drops
        // the whole catalogue, leaving a training table with tags alone.
        const bool filled =
            std::any_of(activeIntegrations.begin(),
                        activeIntegrations.end(),
                        [&metric](const QString &integration) {
                            return metric.supportedIntegrations.contains(integration);
                        });
        if (filled)
            columns.push_back(metric);
    }
    // Added past both filters but ahead of the sort, so "tags" lands before "training." variables:
    // g sorts before r.
    if (domain == metric_query::DomainType::Training)
        columns.push_back(metric_query::tagsQueryableMetric());
    std::stable_sort(columns.begin(), columns.end(), [](const auto &a, const auto &b) {
        return a.variable < b.variable;
    });
    return columns;
}

QString shortMetricDescription(const QString &description)
{
    // Tried first and without a length limit, so it wins over an earlier " of ": "Sum of parts of
    // the day" becomes "Sum of parts". Starting at 1 keeps the result from being empty.
    const qsizetype ofThe = description.indexOf(QStringLiteral(" of the "), 1);
    if (ofThe >= 1)
        return description.left(ofThe);
    const qsizetype of = description.indexOf(QStringLiteral(" of "));
    if (of >= 1 && of <= 39)
        return description.left(of);
    // A text of 41 characters becomes 37 plus three dots, 40 in all, while one of exactly 40 stays
    // whole.
    if (description.size() > 40)
        return description.left(37) + QStringLiteral("...");
    return description;
}

QString columnChipLabel(const QString &key,
                        const QHash<QString, TavroloQuerableMetric> &availableByVariable)
{
    // Points into the map or the catalogue to avoid copying a metric. An entry found with an empty
    // description still falls through to the field name.
    const TavroloQuerableMetric *entry = nullptr;
    if (const auto found = availableByVariable.constFind(key); found != availableByVariable.cend())
        entry = &found.value();
    else
        entry = metric_query::kQueryableMetrics().find(key);
    if (entry && !entry->description.isEmpty())
        return shortMetricDescription(entry->description);
    return kit_core::getVariableFieldName(key);
}

std::vector<QString> columnChipOrder(const std::vector<QString> &selected,
                                     const std::vector<QString> &required)
{
    const auto isRequired = [&required](const QString &key) {
        return std::find(required.begin(), required.end(), key) != required.end();
    };
    std::vector<QString> ordered = selected;
    // Required keys that are not selected are not added. With c, a, b selected and b required, the
    // chips read b, a, c.
    std::stable_sort(ordered.begin(), ordered.end(), [&](const QString &a, const QString &b) {
        const bool aRequired = isRequired(a);
        if (aRequired != isRequired(b))
            return aRequired;
        return a < b;
    });
    return ordered;
}

std::vector<QString> columnsWithAdded(const std::vector<QString> &selected, const QString &variable)
{
    if (std::find(selected.begin(), selected.end(), variable) != selected.end())
        return selected;
    std::vector<QString> next = selected;
    next.push_back(variable);
    return next;
}

std::vector<QString> columnsWithoutFirst(const std::vector<QString> &selected, const QString &key)
{
    // Later duplicates stay: removing a from a, b, a leaves b, a. An unknown key gives back an
    // equal list.
    std::vector<QString> next = selected;
    if (const auto found = std::find(next.begin(), next.end(), key); found != next.end())
        next.erase(found);
    return next;
}

} // namespace tavrolo::query_widgets
