/*
 * Maps column keys, as typed or stored, to the full metric variables that queries and rows use,
 * and supplies the starting setup of a new table. The column list and the order-by text both go
 * through resolveAnalyticsTableColumnKey, so a column and a sort on the same key end up with the
 * same variable. That function is a chain of tests in which the first match wins, so the order of
 * its steps is part of its behaviour.
 */
#include "screens/common_components/query_widgets/data_table/table_columns.h"

#include <array>

namespace tavrolo::query_widgets {

using metric_query::DomainType;

namespace {

// "body" belongs here too: keys the tables resolve for that domain are stored back into the
// definition, and a second resolution must not prefix them again.
constexpr std::array<const char16_t *, 9> knownDomains{u"training",
                                                       u"sleep",
                                                       u"activity",
                                                       u"apple_health",
                                                       u"stress",
                                                       u"sensing",
                                                       u"wellness",
                                                       u"custom",
                                                       u"body"};

// Compares the whole part before the first dot, case included: "sleep.x" matches, "sleepy.x" and a
// key without a dot do not.
bool startsWithKnownDomain(const QString &key)
{
    const qsizetype dot = key.indexOf(u'.');
    if (dot < 0)
        return false;
    const QStringView first = QStringView(key).left(dot);
    for (const char16_t *domain : knownDomains) {
        if (first == QStringView(domain))
            return true;
    }
    return false;
}

} // namespace

QString tableDomainPrefix(DomainType domain)
{
    return metric_query::domainTypeName(domain);
}

std::optional<QString> tableDateColumn(DomainType domain)
{
    switch (domain) {
    case DomainType::Training:
        return QStringLiteral("training.start_time");
    case DomainType::Sleep:
        return QStringLiteral("sleep.calendar_date");
    default:
        return std::nullopt;
    }
}

QString
resolveAnalyticsTableColumnKey(const QString &column,
                               const std::optional<widget_spec::MetricsQueryData> &queryData,
                               DomainType domain)
{
    const QString key = column.trimmed();
    // Without this exit a blank key would gain a prefix and become a bare "training.".
    if (key.isEmpty())
        return column;
    // Comes before the prefix step, which would otherwise turn "tags" into "training.tags", a
    // different key from the one tableQueryVariables asks for.
    if (key == u"tags" || key.endsWith(u".tags"))
        return key;
    // Runs before the domain test, so a metric's key is replaced even when it looks like a full
    // variable. The first match with a variable wins; a match whose variable is empty is passed
    // over and the search goes on.
    if (queryData) {
        for (const widget_spec::QueryMetric &metric : queryData->metrics) {
            if (metric.key == key && !metric.metric.isEmpty())
                return metric.metric;
        }
    }
    if (startsWithKnownDomain(key))
        return key;
    // The dataset outranks the domain: "distance" with dataset " sleep " in a training table gives
    // "sleep.distance". A blank dataset counts as none. A dotted key with an unknown first part is
    // prefixed too, so "foo.bar" can become "training.foo.bar".
    QString prefix;
    if (queryData && queryData->dataset)
        prefix = queryData->dataset->trimmed();
    if (prefix.isEmpty())
        prefix = tableDomainPrefix(domain);
    return prefix + u'.' + key;
}

std::vector<QString>
resolveAnalyticsTableColumns(const std::vector<QString> &columns,
                             const std::optional<widget_spec::MetricsQueryData> &queryData,
                             DomainType domain)
{
    std::vector<QString> resolved;
    // Gives one result per column in the same order, with blanks and duplicates kept, so positions
    // still match the input.
    resolved.reserve(columns.size());
    for (const QString &column : columns)
        resolved.push_back(resolveAnalyticsTableColumnKey(column, queryData, domain));
    return resolved;
}

std::optional<QString>
resolveAnalyticsTableOrderBy(const std::optional<QString> &orderBy,
                             const std::optional<widget_spec::MetricsQueryData> &queryData,
                             DomainType domain)
{
    if (!orderBy || orderBy->trimmed().isEmpty())
        return orderBy;
    return resolveAnalyticsTableColumnKey(*orderBy, queryData, domain);
}

widget_spec::MetricsQueryData defaultTableQueryData()
{
    widget_spec::MetricsQueryData data;
    // This also sets the prefix for short keys resolved against this data, whatever domain is
    // passed along.
    data.dataset = QStringLiteral("training");
    return data;
}

widget_spec::TablePresentation defaultTablePresentation()
{
    widget_spec::TablePresentation presentation;
    // Written in full, so resolving them against the default query data leaves them unchanged. The
    // first is also the training date column, which spares tableQueryVariables from appending it.
    presentation.columns = {QStringLiteral("training.start_time"),
                            QStringLiteral("training.type"),
                            QStringLiteral("training.distance"),
                            QStringLiteral("training.duration"),
                            QStringLiteral("training.hr_average")};
    presentation.orderBy = QStringLiteral("training.start_time");
    presentation.orderType = widget_spec::OrderType::Descending;
    presentation.showTags = true;
    return presentation;
}

} // namespace tavrolo::query_widgets
