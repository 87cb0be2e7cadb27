/*
 * Reads from a query's variables and filters what has to be fetched: the domain of a variable, the
 * integrations and sport that equal filters name, and the daily-activity sample columns. The
 * functions work by text matching, independently of one another, and keep no state between calls.
 */
#include "core/metric_query_engine/query_variables.h"

#include <algorithm>
#include <array>

namespace tavrolo::metric_query_engine {

using samplestore::ActivitySampleColumn;
using widget_spec::QuerableItemFilterComparison;

namespace {

// A metric containing either marker needs each column set in the rule; nullopt fills the unused
// slot. "activity.zone_index" therefore brings both ZoneIndex and ZoneDuration.
struct SampleColumnRule
{
    std::array<const char *, 2> markers;
    std::array<std::optional<ActivitySampleColumn>, 2> columns;
};

const std::array<SampleColumnRule, 5> sampleColumnRules{{
    {{"activity.hr_samples", "activity.hr_"}, {ActivitySampleColumn::Hr, std::nullopt}},
    {{"activity.step_samples", "activity.steps"}, {ActivitySampleColumn::Steps, std::nullopt}},
    {{"activity.met_samples", "activity.met"}, {ActivitySampleColumn::Met, std::nullopt}},
    {{"activity.activity_class", "activity.activity_class"},
     {ActivitySampleColumn::ActivityClass, std::nullopt}},
    {{"activity.zone_index", "activity.zone_duration"},
     {ActivitySampleColumn::ZoneIndex, ActivitySampleColumn::ZoneDuration}},
}};

} // namespace

QString domainOfVariable(const QString &variable)
{
    // Tested first and anywhere in the text, so "wellness.custom_load" belongs to "custom". The
    // match is case-sensitive.
    if (variable.contains(QLatin1String("custom")))
        return QStringLiteral("custom");
    if (variable.startsWith(QLatin1String("wellness.")))
        return QStringLiteral("wellness");
    // "sleep.hrv.average" gives "sleep"; an empty variable gives an empty domain.
    return variable.section(QLatin1Char('.'), 0, 0);
}

bool isCustomMetric(const QString &variable)
{
    // Only the start counts: " Custom.Load" passes, "training.custom" does not.
    return variable.trimmed().toLower().startsWith(QLatin1String("custom."));
}

// Several matching filters add up to one list. An empty result stands both for absent filters and
// for filters that name no integration.
QStringList extractIntegrationsFromFilters(const Filters &filters)
{
    QStringList integrations;
    if (!filters)
        return integrations;
    for (const auto &filter : *filters) {
        if (filter.metric != QLatin1String("integration")
            || filter.comparison != QuerableItemFilterComparison::Equal)
            continue;
        for (const auto &value : filter.values) {
            if (!value.is_string())
                continue;
            const QString text = QString::fromStdString(value.get<std::string>());
            if (!integrations.contains(text))
                integrations.append(text);
        }
    }
    return integrations;
}

std::optional<QString> extractSportTypeFromFilters(const Filters &filters)
{
    if (!filters)
        return std::nullopt;
    for (const auto &filter : *filters) {
        if ((filter.metric != QLatin1String("type")
             && filter.metric != QLatin1String("training.type"))
            || filter.comparison != QuerableItemFilterComparison::Equal)
            continue;
        // A matching filter without a text value does not end the search: if the first holds only
        // 5 and the second "running", the result is "running".
        const auto text = std::find_if(filter.values.begin(),
                                       filter.values.end(),
                                       [](const auto &value) { return value.is_string(); });
        if (text != filter.values.end())
            return QString::fromStdString(text->template get<std::string>());
    }
    return std::nullopt;
}

std::vector<ActivitySampleColumn> requiredSampleColumnsForActivityQuery(const QStringList &metrics)
{
    std::vector<ActivitySampleColumn> columns;
    const auto add = [&columns](ActivitySampleColumn column) {
        // A linear search is enough, as the rules name six columns at most, and it keeps the order
        // of first addition.
        if (std::find(columns.begin(), columns.end(), column) == columns.end())
            columns.push_back(column);
    };
    for (const QString &metric : metrics) {
        // The search goes on after a match, since one metric may satisfy several rules.
        for (const auto &rule : sampleColumnRules) {
            const bool matches = std::any_of(
                rule.markers.begin(), rule.markers.end(), [&metric](const char *marker) {
                    // Found anywhere in the metric: "activity.hr_max" contains "activity.hr_" and
                    // so needs the Hr column.
                    return metric.contains(QLatin1String(marker));
                });
            if (!matches)
                continue;
            for (const auto &column : rule.columns)
                if (column)
                    add(*column);
        }
    }
    return columns;
}

} // namespace tavrolo::metric_query_engine
