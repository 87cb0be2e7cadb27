/*
 * Checks how short column names become domain-qualified keys, and which columns and defaults a
 * table starts from. A key is resolved from the column text, the optional query data and the
 * table's domain, with the query data taking precedence over the domain. The list and order-by
 * variants are held to the same results as the single-key function. Resolution must also be
 * repeatable, because a key that is already resolved can be passed in again.
 */
#include "screens/common_components/query_widgets/data_table/table_columns.h"

#include <gtest/gtest.h>

namespace tavrolo::query_widgets {
namespace {

using metric_query::DomainType;
using widget_spec::MetricsQueryData;
using widget_spec::QueryMetric;

// Builds query data with just a dataset name and metrics; the name is passed on untrimmed, so
// cases can test padded and blank names.
MetricsQueryData dataset(const char *name, std::vector<QueryMetric> metrics = {})
{
    MetricsQueryData data;
    data.dataset = QString::fromUtf8(name);
    data.metrics = std::move(metrics);
    return data;
}

TEST(TableColumnsTest, ResolvesColumnKeysByTheFirstMatchingRule)
{
    // "pace" is listed twice, first without a variable, and "hr" has no variable at all. This
    // separates skipping one empty entry from finding no usable entry.
    const MetricsQueryData twoMetrics = dataset(
        "training",
        {QueryMetric{.key = QStringLiteral("pace"), .metric = QString()},
         QueryMetric{.key = QStringLiteral("pace"), .metric = QStringLiteral("training.speed_avg")},
         QueryMetric{.key = QStringLiteral("hr"), .metric = QString()}});

    struct Case
    {
        const char *column;
        // Without query data, the domain alone supplies the prefix.
        std::optional<MetricsQueryData> data;
        DomainType domain;
        const char *expected;
    };

    // A dataset name beats the domain, so "hr_average" with dataset "sleep" gives
    // "sleep.hr_average" even in a training table. The name is trimmed but keeps its case, and a
    // blank one falls back to the domain. A dot alone does not make a key qualified: "foo.bar"
    // still gets a prefix, while "apple_health.steps" does not. Blank columns come back with their
    // spaces, and "tags" is never prefixed.
    const Case cases[] = {
        {"hr_average", dataset("sleep"), DomainType::Training, "sleep.hr_average"},
        {"hr_average", std::nullopt, DomainType::Training, "training.hr_average"},
        {"hr_average", std::nullopt, DomainType::Sleep, "sleep.hr_average"},
        {" training.distance ", std::nullopt, DomainType::Training, "training.distance"},
        {"foo.bar", std::nullopt, DomainType::Training, "training.foo.bar"},
        {"hr_average", dataset(" Sleep "), DomainType::Training, "Sleep.hr_average"},
        {"hr_average", dataset("  "), DomainType::Sleep, "sleep.hr_average"},
        {"", std::nullopt, DomainType::Training, ""},
        {"   ", dataset("sleep"), DomainType::Training, "   "},
        {"tags", dataset("sleep"), DomainType::Training, "tags"},
        {" sleep.tags ", std::nullopt, DomainType::Training, "sleep.tags"},
        // An empty variable is skipped; a later metric of the same key gives it.
        {"pace", twoMetrics, DomainType::Training, "training.speed_avg"},
        {"hr", twoMetrics, DomainType::Training, "training.hr"},
        {"apple_health.steps", std::nullopt, DomainType::Sleep, "apple_health.steps"},
        // Keys resolved for the body domain stay as they are when resolved again.
        {"weight", std::nullopt, DomainType::Body, "body.weight"},
        {"body.weight", std::nullopt, DomainType::Training, "body.weight"},
    };
    for (const Case &c : cases) {
        // The column text is printed on failure, but several cases share "hr_average", so the
        // expected value is needed to tell them apart.
        EXPECT_EQ(resolveAnalyticsTableColumnKey(QString::fromUtf8(c.column), c.data, c.domain),
                  QString::fromUtf8(c.expected))
            << c.column;
    }
}

TEST(TableColumnsTest, ResolvingTwiceChangesNothing)
{
    // Each domain's own prefix has to be recognised on the second pass. If "body" were not,
    // "body.value" would turn into "body.body.value", just as "foo.bar" gains a prefix above.
    for (const DomainType domain : {DomainType::Training,
                                    DomainType::Sleep,
                                    DomainType::Activity,
                                    DomainType::Sensing,
                                    DomainType::Stress,
                                    DomainType::Body}) {
        const QString once =
            resolveAnalyticsTableColumnKey(QStringLiteral("value"), std::nullopt, domain);
        EXPECT_EQ(resolveAnalyticsTableColumnKey(once, std::nullopt, domain), once);
    }
}

TEST(TableColumnsTest, ColumnListsAndOrderBy)
{
    // Each entry is resolved on its own: order and duplicates are kept, so "distance" given twice
    // yields "training.distance" twice.
    EXPECT_EQ(resolveAnalyticsTableColumns(
                  {QStringLiteral("distance"), QStringLiteral("tags"), QStringLiteral("distance")},
                  std::nullopt,
                  DomainType::Training),
              (std::vector<QString>{QStringLiteral("training.distance"),
                                    QStringLiteral("tags"),
                                    QStringLiteral("training.distance")}));
    // No ordering stays no ordering, and a blank one is returned as it is instead of becoming a
    // bare prefix.
    EXPECT_EQ(resolveAnalyticsTableOrderBy(std::nullopt, std::nullopt, DomainType::Training),
              std::nullopt);
    EXPECT_EQ(
        resolveAnalyticsTableOrderBy(QStringLiteral("  "), std::nullopt, DomainType::Training),
        QStringLiteral("  "));
    // The dataset decides the prefix here too, ahead of the training domain.
    EXPECT_EQ(resolveAnalyticsTableOrderBy(
                  QStringLiteral("duration"), dataset("sleep"), DomainType::Training),
              QStringLiteral("sleep.duration"));
}

TEST(TableColumnsTest, DomainColumnsAndDefaults)
{
    EXPECT_EQ(tableDateColumn(DomainType::Training), QStringLiteral("training.start_time"));
    EXPECT_EQ(tableDateColumn(DomainType::Sleep), QStringLiteral("sleep.calendar_date"));
    // The body domain has no date column, so callers must handle an empty result.
    EXPECT_EQ(tableDateColumn(DomainType::Body), std::nullopt);

    // The default query names only its dataset: no metrics, no time range and no tags.
    const MetricsQueryData data = defaultTableQueryData();
    EXPECT_EQ(data.dataset, QStringLiteral("training"));
    EXPECT_TRUE(data.metrics.empty());
    EXPECT_FALSE(data.timeRange);
    EXPECT_FALSE(data.includeTags);

    // The default columns are already fully qualified. The first is also the training date column
    // and the sort key, and descending order puts the newest session on top.
    const widget_spec::TablePresentation table = defaultTablePresentation();
    EXPECT_EQ(table.columns,
              (std::vector<QString>{QStringLiteral("training.start_time"),
                                    QStringLiteral("training.type"),
                                    QStringLiteral("training.distance"),
                                    QStringLiteral("training.duration"),
                                    QStringLiteral("training.hr_average")}));
    EXPECT_EQ(table.orderBy, QStringLiteral("training.start_time"));
    EXPECT_EQ(table.orderType, widget_spec::OrderType::Descending);
    // Showing tags is a setting of the presentation, separate from includeTags in the query data,
    // which is off by default.
    EXPECT_TRUE(table.showTags);
    // An unset limit means no cap on the rows, which differs from a limit of 0.
    EXPECT_FALSE(table.maxItems);
}

} // namespace
} // namespace tavrolo::query_widgets
