/*
 * Checks how the table controller turns a widget spec into a query and the answer into ordered,
 * cut rows and collected tags, and how the notifier adapter passes changes on. A spec enters
 * through updateWidget, which takes over its settings and runs the query unless refetch is false.
 * The fake records the parameters and answers with its rows. The result lands in the controller's
 * observable fields, which the tests read and, to imitate outside changes, also set directly.
 */
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "screens/common_components/query_widgets/data_table/data_table_with_data_query_controller.h"
#include "screens/common_components/query_widgets/data_table/list_widget_state_notifier.h"
#include "tests/support/await_task.h"
#include "tests/support/log_capture.h"
#include "tests/support/scoped_time.h"

#include <gtest/gtest.h>

namespace tavrolo::query_widgets {
namespace {

using metric_query::DomainType;
using metric_query::MetricQueryParameters;
using metric_query::Row;
using metric_query::Rows;
using metric_query::Value;
using metric_query::ValueList;
using widget_spec::TavroloWidgetSpecV2;

// The fixture's clock starts at this value, so the ends of time ranges can be compared exactly.
const common::DateTime today = common::DateTime::local(2025, 3, 10, 12);

/// A query that records its calls and answers with the sessions of days 1 .. 5 of March,
/// oldest first, each with one tag object.
struct FakeTableQuery
{
    std::vector<MetricQueryParameters> calls;
    Rows answer;
    // Read at each call, so a test can switch it between two fetches of the same controller.
    bool fails = false;
};

// Day 3, for example, gives row s3 with 3000 as its distance and tag t3. No two rows share a tag,
// so the number of collected tags tells how many rows they were taken from.
Rows fiveSessions()
{
    Rows rows;
    for (int day = 1; day <= 5; ++day) {
        rows.push_back(
            Row{{"id", QStringLiteral("s%1").arg(day)},
                {"training.start_time", common::DateTime::local(2025, 3, day, 8)},
                {"training.distance", day * 1000},
                {"_tagObjects", ValueList{Row{{"id", QStringLiteral("t%1").arg(day)}}}}});
    }
    return rows;
}

// Both parameters are taken by value, so the coroutine frame owns them and they stay valid however
// long the task lives. The exception surfaces where the task is awaited.
QCoro::Task<Rows> answer(std::shared_ptr<FakeTableQuery> fake, MetricQueryParameters parameters)
{
    // Recorded before the failure check, so a failed query counts as a call too.
    fake->calls.push_back(parameters);
    if (fake->fails)
        throw std::runtime_error("store closed");
    // A copy: a co_returned member would be moved from.
    Rows rows = fake->answer;
    co_return rows;
}

TavroloWidgetSpecV2 tableSpec(widget_spec::TablePresentation table,
                              std::optional<widget_spec::TavroloTimeRange> range = std::nullopt)
{
    widget_spec::MetricsQueryData data;
    data.dataset = QStringLiteral("training");
    data.timeRange = range;
    return TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("table"), .data = data, .presentation = std::move(table)});
}

widget_spec::TablePresentation table(std::vector<QString> columns)
{
    widget_spec::TablePresentation presentation;
    presentation.columns = std::move(columns);
    return presentation;
}

class DataTableControllerTest : public ::testing::Test
{
protected:
    // The controller starts with a spec that has an id and nothing else; the settings follow
    // through updateWidget. The closure holds the shared fake itself and not the fixture, so it
    // stays valid on its own.
    std::shared_ptr<DataTableWithDataQueryController> make(DomainType domain = DomainType::Training)
    {
        return std::make_shared<DataTableWithDataQueryController>(
            domain,
            TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("table")}),
            m_registry,
            [fake = m_fake](MetricQueryParameters p) { return answer(fake, std::move(p)); });
    }

    testing::ScopedNow m_now{today};
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<FakeTableQuery> m_fake =
        std::make_shared<FakeTableQuery>(FakeTableQuery{{}, fiveSessions()});
};

TEST_F(DataTableControllerTest, StartsWithTheLastSevenDaysAndNoRows)
{
    const auto controller = make();
    EXPECT_EQ(controller->timeRange().end, today);
    // 604,800 seconds are seven times 24 hours. The start is a fixed span before now, so a change
    // of the local clock within that week does not affect the check.
    EXPECT_EQ(controller->timeRange().start, today.subtract(std::chrono::seconds(604'800)));
    EXPECT_TRUE(controller->showTags());
    EXPECT_FALSE(controller->isLoading());
    EXPECT_TRUE(controller->data().empty());
}

TEST_F(DataTableControllerTest, TakesResolvedSettingsFromTheDefinition)
{
    const auto controller = make();
    auto presentation = table({QStringLiteral("distance"), QStringLiteral("tags")});
    presentation.orderBy = QStringLiteral("start_time");
    presentation.orderType = widget_spec::OrderType::Ascending;
    presentation.maxItems = 4;
    presentation.showTags = false;
    // Without a refetch the settings are taken over but nothing is queried, which the empty call
    // record below confirms.
    testing::awaitTask(controller->updateWidget(tableSpec(presentation), {.refetch = false}));
    // The short name "distance" gains its dataset prefix, whereas "tags" stays bare because it is
    // no field of the dataset.
    EXPECT_EQ(controller->columns(),
              (std::vector<QString>{QStringLiteral("training.distance"), QStringLiteral("tags")}));
    EXPECT_EQ(controller->orderBy(), QStringLiteral("training.start_time"));
    EXPECT_EQ(controller->orderType(), widget_spec::OrderType::Ascending);
    EXPECT_EQ(controller->maxItems(), 4);
    EXPECT_FALSE(controller->showTags());
    EXPECT_TRUE(m_fake->calls.empty());

    // Another kind of presentation leaves the table settings alone.
    testing::awaitTask(controller->updateWidget(
        tableSpec({}).copyWith({.presentation = widget_spec::WidgetPresentation()}),
        {.refetch = false}));
    EXPECT_EQ(controller->maxItems(), 4);
}

TEST_F(DataTableControllerTest, OrdersCutsAndCollectsTagsOfAllRows)
{
    const auto controller = make();
    auto presentation = table({QStringLiteral("training.distance")});
    // The order column is not among the shown columns. The query must still ask for it, as it does
    // for the tags, while columns() keeps to the one that is shown.
    presentation.orderBy = QStringLiteral("training.start_time");
    presentation.maxItems = 3;
    testing::awaitTask(controller->updateWidget(tableSpec(presentation)));

    ASSERT_EQ(m_fake->calls.size(), 1U);
    EXPECT_EQ(m_fake->calls[0].metrics,
              (QStringList{"training.distance", "training.start_time", "tags"}));
    // No limit goes into the query, because the cut comes after ordering and after the tags are
    // collected. With a limit of three there, the tags of the other two rows would be lost.
    EXPECT_FALSE(m_fake->calls[0].limit);
    ASSERT_EQ(controller->data().size(), 3U);
    // The fake answers s1 to s5. Newest first and cut to three, that leaves s5, s4 and s3, while
    // the tags still number five.
    EXPECT_EQ(controller->data()[0].value(u"id"), Value("s5"));
    EXPECT_EQ(controller->data()[2].value(u"id"), Value("s3"));
    EXPECT_EQ(controller->columns(), std::vector<QString>{QStringLiteral("training.distance")});
    EXPECT_EQ(controller->tags().size(), 5U);
    EXPECT_FALSE(controller->isLoading());

    // Zero is a real limit that leaves no rows; it does not stand for "no limit".
    presentation.maxItems = 0;
    testing::awaitTask(controller->updateWidget(tableSpec(presentation)));
    EXPECT_TRUE(controller->data().empty());
}

TEST_F(DataTableControllerTest, WithoutShownTagsNoTagsAreQueriedAndOldTagsStay)
{
    const auto controller = make();
    testing::awaitTask(
        controller->updateWidget(tableSpec(table({QStringLiteral("training.distance")}))));
    ASSERT_EQ(controller->tags().size(), 5U);

    auto hidden = table({QStringLiteral("training.distance")});
    hidden.showTags = false;
    // The one row left still carries its tag object. Collecting tags again would bring the count
    // down to one, so the five below show that the old ones were left alone.
    m_fake->answer.resize(1);
    testing::awaitTask(controller->updateWidget(tableSpec(hidden)));
    EXPECT_FALSE(m_fake->calls.back().metrics.contains(QStringLiteral("tags")));
    EXPECT_EQ(controller->tags().size(), 5U);
    EXPECT_EQ(controller->data().size(), 1U);
}

TEST_F(DataTableControllerTest, FailuresShowAsAnEmptyTable)
{
    testing::LogCapture log;
    const auto controller = make();
    testing::awaitTask(
        controller->updateWidget(tableSpec(table({QStringLiteral("training.distance")}))));
    // Makes sure there were rows to lose before the query is made to fail.
    ASSERT_FALSE(controller->data().empty());

    m_fake->fails = true;
    testing::awaitTask(controller->fetchData());
    EXPECT_TRUE(controller->data().empty());
    EXPECT_FALSE(controller->isLoading());
    // A failure empties the rows but keeps the tags of the last good fetch.
    EXPECT_EQ(controller->tags().size(), 5U);
    ASSERT_FALSE(log.messages(logging::LogLevel::Error).isEmpty());
    EXPECT_EQ(log.messages(logging::LogLevel::Error).back(),
              QStringLiteral("Error fetching data: store closed"));

    // A negative limit ends the same way, without touching memory it does not own.
    m_fake->fails = false;
    auto negative = table({QStringLiteral("training.distance")});
    negative.maxItems = -2;
    testing::awaitTask(controller->updateWidget(tableSpec(negative)));
    EXPECT_TRUE(controller->data().empty());
    EXPECT_FALSE(controller->isLoading());
}

TEST_F(DataTableControllerTest, RelativeRangesAreResolvedAgainAtEveryFetch)
{
    const auto controller = make();
    widget_spec::TavroloTimeRange lastWeek;
    lastWeek.type = widget_spec::TavroloTimeRangeQuickSelection::PastRolling7Days;
    testing::awaitTask(controller->updateWidget(tableSpec(table({}), lastWeek)));
    // A copy, since the next fetch replaces the controller's range.
    const widget_spec::DateTimeRange first = controller->timeRange();

    m_now.advance(std::chrono::hours(48));
    testing::awaitTask(controller->fetchData());
    EXPECT_GT(controller->timeRange().end, first.end);
    EXPECT_EQ(m_fake->calls.back().range.end, controller->timeRange().end);

    // A range written directly (the editor's preview) is queried as written.
    const widget_spec::DateTimeRange written{common::DateTime::local(2024, 1, 1),
                                             common::DateTime::local(2024, 2, 1)};
    // The spec still holds its relative range, yet the next fetch does not resolve it again over
    // this value. The start stays at January 1, 2024.
    controller->timeRange.set(written);
    testing::awaitTask(controller->fetchData());
    EXPECT_EQ(m_fake->calls.back().range.start, written.start);
}

TEST_F(DataTableControllerTest, AdapterNotifiesOnlyForRealChanges)
{
    // The adapter looks its controller up by the spec's id, so the controller has to be in the
    // registry before the adapter is built.
    auto controller =
        widget_controllers::getOrCreateWidgetController<DataTableWithDataQueryController>(
            QStringLiteral("table"), [this] { return make(); }, m_registry);
    testing::awaitTask(
        controller->updateWidget(tableSpec(table({QStringLiteral("training.distance")}))));
    ListWidgetStateNotifier adapter(controller->spec(), m_registry);
    EXPECT_EQ(adapter.data().size(), 5U);
    EXPECT_EQ(adapter.columns(), controller->columns());
    int notifications = 0;
    QObject::connect(&adapter, &ListWidgetStateNotifier::changed, [&] { ++notifications; });

    // Rows equal entry by entry, their keys in another order: no notification.
    Rows reordered;
    // No order column is set, so the controller holds the rows in the order of the answer. They
    // match these copies one by one, and just the order of keys inside each row differs.
    for (const Row &row : fiveSessions()) {
        Row copy;
        for (auto it = row.entries().rbegin(); it != row.entries().rend(); ++it)
            copy.append(it->key, it->value);
        reordered.push_back(copy);
    }
    controller->data.set(reordered);
    EXPECT_EQ(notifications, 0);

    // Tags with the same ids but other names: none either.
    auto renamed = controller->tags();
    for (auto &tag : renamed)
        tag.customName = QStringLiteral("renamed");
    controller->tags.set(renamed);
    // An equal range written back is no change for the adapter either.
    controller->timeRange.set(widget_spec::DateTimeRange(controller->timeRange()));
    EXPECT_EQ(notifications, 0);

    Rows more = fiveSessions();
    more.push_back(Row{{"id", "s6"}});
    controller->data.set(more);
    EXPECT_EQ(notifications, 1);
    EXPECT_EQ(adapter.data().size(), 6U);

    Rows changedValue = more;
    // The number of rows stays at six and one distance goes from 1000 to 1, so the comparison has
    // to look at the values and not just at the size.
    changedValue[0].set(QStringLiteral("training.distance"), 1);
    controller->data.set(changedValue);
    EXPECT_EQ(notifications, 2);

    // Two fields set one after the other give two notifications, from 2 to 4; they are not
    // gathered into one.
    controller->isLoading.set(true);
    controller->columns.set({QStringLiteral("training.type")});
    EXPECT_EQ(notifications, 4);

    // The controller lives on and its loading flag really changes from true to false, but a
    // disposed adapter stays silent.
    adapter.dispose();
    controller->isLoading.set(false);
    EXPECT_EQ(notifications, 4);
}

TEST(ListWidgetStateNotifierTest, NeedsARegisteredController)
{
    runtime::ServiceRegistry registry;
    // The adapter does not create a missing controller: with an empty registry its constructor
    // throws. The type of the exception is left open.
    EXPECT_ANY_THROW(ListWidgetStateNotifier(
        TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("none")}), registry));
}

} // namespace
} // namespace tavrolo::query_widgets
