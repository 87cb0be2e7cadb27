/*
 * Checks how the table offers, labels and orders its columns, and how the selection state follows
 * changing inputs. The helper functions are tested first with plain lists, and the expected set of
 * offered columns is worked out from the live metric catalogue instead of a fixed list. The
 * selection tests then feed one inputs object through repeated updates, so each expectation there
 * depends on the calls before it.
 */
#include "screens/common_components/query_widgets/data_table/table_column_choices.h"

#include "core/metric_query/queryable_metric_catalogue.h"
#include "screens/common_components/query_widgets/data_table/table_column_selection.h"
#include "ui_kit/kit_core/format_utils.h"

#include <gtest/gtest.h>

namespace tavrolo::query_widgets {
namespace {

using metric_query::DomainType;
using metric_query::Row;
using metric_query::TavroloQuerableMetric;

// Only the variable and description are set; the other fields keep their defaults, so a metric
// built here names no integration.
TavroloQuerableMetric metricOf(const char *variable, const char *description)
{
    TavroloQuerableMetric metric;
    metric.variable = QString::fromUtf8(variable);
    metric.description = QString::fromUtf8(description);
    return metric;
}

// Returns its argument unchanged. The parameter type turns a braced list of literals into a vector
// of QString, and the call's parentheses keep the list's commas from splitting the EXPECT_EQ macro
// arguments.
std::vector<QString> keys(const std::vector<QString> &list)
{
    return list;
}

TEST(TableColumnChoicesTest, ATrainingTableOffersTagsFirstAndOnlyMetricsOfActiveSources)
{
    const auto columns = getAvailableColumns(DomainType::Training, activeColumnIntegrations());
    ASSERT_FALSE(columns.empty());
    EXPECT_EQ(columns.front().variable, QStringLiteral("tags"));
    // Putting "tags" first agrees with plain key order, since "ta" sorts before the "tr" of each
    // "training." key.
    EXPECT_TRUE(std::is_sorted(columns.begin(), columns.end(), [](const auto &a, const auto &b) {
        return a.variable < b.variable;
    }));
    // Starts at 1 because index 0 is "tags", which has no domain prefix.
    for (std::size_t i = 1; i < columns.size(); ++i) {
        EXPECT_TRUE(columns[i].variable.startsWith(u"training."))
            << columns[i].variable.toStdString();
        EXPECT_TRUE(columns[i].supportedIntegrations.contains(u"polar")
                    || columns[i].supportedIntegrations.contains(u"garmin")
                    || columns[i].supportedIntegrations.contains(u"oura"))
            << columns[i].variable.toStdString();
    }
    // Every training metric of the catalogue that no active source fills stays out.
    int left = 0;
    // The loop above shows that nothing wrong is offered; this one goes through the catalogue to
    // show that nothing is missing either. A training metric must be offered exactly when one of
    // the three sources fills it.
    for (const TavroloQuerableMetric &metric : metric_query::kQueryableMetrics().entries()) {
        if (!metric.variable.startsWith(u"training."))
            continue;
        const bool offered = std::any_of(columns.begin(), columns.end(), [&](const auto &c) {
            return c.variable == metric.variable;
        });
        const bool filled = metric.supportedIntegrations.contains(u"polar")
                            || metric.supportedIntegrations.contains(u"garmin")
                            || metric.supportedIntegrations.contains(u"oura");
        EXPECT_EQ(offered, filled) << metric.variable.toStdString();
        left += filled ? 0 : 1;
    }
    // At least one training metric must have been left out, otherwise the comparison above would
    // pass without ever exercising the exclusion.
    EXPECT_GT(left, 0);

    // The sleep domain gets no "tags" entry, unlike training, and with no active integrations
    // nothing is offered at all.
    const auto sleep = getAvailableColumns(DomainType::Sleep, activeColumnIntegrations());
    EXPECT_TRUE(std::none_of(sleep.begin(), sleep.end(), [](const auto &c) {
        return c.variable == u"tags" || !c.variable.startsWith(u"sleep.");
    }));
    EXPECT_TRUE(getAvailableColumns(DomainType::Sleep, {}).empty());
}

TEST(TableColumnChoicesTest, ShortDescriptionsAndChipLabels)
{
    // At 50 characters this is too long for a chip: it is cut to 37 characters plus three dots, 40
    // in total.
    const QString fifty = QString(50, u'x');
    // Text from " of " onward is dropped, so "Activity score of the day" gives "Activity score". A
    // description that begins with " of " stays whole, as cutting there would leave an empty
    // label. In the last case the part before " of " still has 45 characters, so it also ends as
    // 37 plus dots.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Activity score of the day"), QStringLiteral("Activity score")},
        {QStringLiteral("Contribution of sleep recovery to stress"),
         QStringLiteral("Contribution")},
        {QStringLiteral("Total distance covered"), QStringLiteral("Total distance covered")},
        {fifty, QString(37, u'x') + QStringLiteral("...")},
        {QStringLiteral(" of the start"), QStringLiteral(" of the start")},
        {QString(45, u'y') + QStringLiteral(" of z"), QString(37, u'y') + QStringLiteral("...")},
    };
    for (const auto &[description, expected] : cases)
        EXPECT_EQ(shortMetricDescription(description), expected) << description.toStdString();

    // A label can come from three places: the description of an offered metric, the catalogue when
    // the metric is not among those offered, and the field name taken from the key when neither
    // knows it.
    const QHash<QString, TavroloQuerableMetric> offered{
        {QStringLiteral("training.x"), metricOf("training.x", "Steps of the day")}};
    EXPECT_EQ(columnChipLabel(QStringLiteral("training.x"), offered), QStringLiteral("Steps"));
    EXPECT_EQ(columnChipLabel(QStringLiteral("training.made_up_key"), offered),
              kit_core::getVariableFieldName(u"training.made_up_key"));
    // With an empty offered map, the description can only come from the catalogue.
    const TavroloQuerableMetric &first = metric_query::kQueryableMetrics().entries().front();
    EXPECT_EQ(columnChipLabel(first.variable, {}), shortMetricDescription(first.description));
}

TEST(TableColumnChoicesTest, ChipOrderAddingAndRemoving)
{
    const std::vector<QString> selected{QStringLiteral("training.type"),
                                        QStringLiteral("tags"),
                                        QStringLiteral("training.start_time"),
                                        QStringLiteral("training.distance")};
    // The required column moves to the front although it was selected third; the others follow in
    // key order, not in the order they were selected.
    EXPECT_EQ(columnChipOrder(selected, {QStringLiteral("training.start_time")}),
              (std::vector<QString>{QStringLiteral("training.start_time"),
                                    QStringLiteral("tags"),
                                    QStringLiteral("training.distance"),
                                    QStringLiteral("training.type")}));
    // Adding a key that is already selected changes nothing; a new key goes to the end.
    EXPECT_EQ(columnsWithAdded(selected, QStringLiteral("tags")), selected);
    EXPECT_EQ(columnsWithAdded(selected, QStringLiteral("training.hr")).back(),
              QStringLiteral("training.hr"));
    // Only the first match is removed, so a, b, a without "a" leaves b, a. An unknown key leaves
    // the list as it was.
    const std::vector<QString> twice{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("a")};
    EXPECT_EQ(columnsWithoutFirst(twice, QStringLiteral("a")),
              (std::vector<QString>{QStringLiteral("b"), QStringLiteral("a")}));
    EXPECT_EQ(columnsWithoutFirst(twice, QStringLiteral("z")), twice);
}

TEST(TableColumnSelectionTest, WithoutMetricsTheFirstRowsKeysAreOffered)
{
    // With no metrics given, the row's three keys become columns in the row's own order, each key
    // doubling as its description. The route preview comes after them as the fourth.
    const metric_query::Rows rows{Row{{"id", "s1"}, {"date", "2025-01-01"}, {"distance", 5}}};
    const auto columns = tableAvailableColumns({}, rows, DomainType::Training);
    ASSERT_EQ(columns.size(), 4U);
    EXPECT_EQ(columns[2].variable, QStringLiteral("distance"));
    EXPECT_EQ(columns[2].description, QStringLiteral("distance"));
    EXPECT_EQ(columns[3].variable, QStringLiteral("position_samples"));
    EXPECT_EQ(columns[3].description, QStringLiteral("Route Preview"));
    EXPECT_EQ(columns[3].kind, metric_query::MetricKind::Sample);
    EXPECT_TRUE(tableAvailableColumns({}, {}, DomainType::Sleep).empty());
}

TEST(TableColumnSelectionTest, SelectionFillsPrunesAndFollowsNewLists)
{
    std::vector<TavroloQuerableMetric> seven;
    // The temporary string behind c_str() lives until the end of the full expression, and metricOf
    // has copied the text into a QString by then.
    for (int i = 0; i < 7; ++i)
        seven.push_back(metricOf(QStringLiteral("m%1").arg(i).toStdString().c_str(), ""));
    // An empty selection is filled with the first five of the seven metrics, leaving out m5 and
    // m6. "tags" appears in the shown columns but is not stored in the selection.
    TableColumnSelection filled({.availableMetrics = seven});
    EXPECT_EQ(filled.selectedColumns(), (std::vector<QString>{"m0", "m1", "m2", "m3", "m4"}));
    EXPECT_EQ(filled.shownColumns().back(), QStringLiteral("tags"));

    // The repeated "id" is deliberate: duplicates must survive both construction and pruning.
    ColumnSelectionInputs inputs{
        .selectedColumns = {QStringLiteral("id"), QStringLiteral("gone"), QStringLiteral("id")},
        .rows = {Row{{"id", "s1"}, {"gone", 1}}},
        .domain = DomainType::Sleep,
        .showTags = false};
    TableColumnSelection selection(inputs);
    EXPECT_EQ(selection.shownColumns(), keys({"id", "gone", "id"}));

    // New rows without a selected key drop it; the same list object keeps the own selection.
    inputs.rows = {Row{{"id", "s2"}}};
    inputs.showTags = true;
    selection.update(inputs);
    // Pruning drops "gone", which the new row lacks, but keeps both copies of "id".
    EXPECT_EQ(selection.selectedColumns(), keys({"id", "id"}));
    EXPECT_TRUE(selection.showTags());

    // One call takes away one copy and returns the selection that remains.
    EXPECT_EQ(selection.removeColumn(QStringLiteral("id")), keys({"id"}));

    // A changed generation makes update() take over the passed list in place of the edited
    // selection. "other" is kept even though the current row has no such key.
    inputs.selectionGeneration = 1;
    inputs.selectedColumns = {QStringLiteral("other")};
    selection.update(inputs);
    EXPECT_EQ(selection.selectedColumns(), keys({"other"}));
}

} // namespace
} // namespace tavrolo::query_widgets
