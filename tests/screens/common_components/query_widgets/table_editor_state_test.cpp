/*
 * Checks the state behind the table editor and its ordering controls. Each editor change produces
 * a whole new spec, handed to a save callback that the fixture records, while a spec arriving from
 * outside is read through the table's controller in the shared registry. The ordering tests cover
 * how limit text is parsed and how typing is held back before it is reported. They run on a manual
 * clock, so the delays are exact and nothing really waits.
 */
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "runtime/clock.h"
#include "screens/common_components/query_widgets/data_table/data_table_editor_state.h"
#include "screens/common_components/query_widgets/data_table/data_table_with_data_query_controller.h"
#include "screens/common_components/query_widgets/data_table/ordering_selector_state.h"
#include "tests/support/await_task.h"

#include <gtest/gtest.h>

namespace tavrolo::query_widgets {
namespace {

using metric_query::DomainType;
using widget_spec::OrderType;
using widget_spec::TavroloWidgetSpecV2;

// The id "table" must match the one the controller is registered under further down, or the editor
// could not find it. Tags start off so that switching them on is a real change.
TavroloWidgetSpecV2 tableSpec(std::vector<QString> columns, std::optional<int> maxItems = 10)
{
    widget_spec::TablePresentation table;
    table.columns = std::move(columns);
    table.maxItems = maxItems;
    table.showTags = false;
    return TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("table"), .presentation = table});
}

// Returns a reference, not a copy, so use it only while the spec is alive. The as() result is
// dereferenced unchecked, so the spec must hold a table presentation.
const widget_spec::TablePresentation &tableOf(const TavroloWidgetSpecV2 &spec)
{
    return *spec.presentation().as<widget_spec::TablePresentation>();
}

class TableEditorStateTest : public ::testing::Test
{
protected:
    // The save callback captures the fixture, so a state made here must not outlive the test.
    DataTableEditorState make(TavroloWidgetSpecV2 spec, DomainType domain = DomainType::Training)
    {
        return DataTableEditorState(
            std::move(spec),
            domain,
            [this](const TavroloWidgetSpecV2 &next) { saved.push_back(next); },
            m_registry);
    }

    // One entry per save, oldest first, so its size also counts the saves.
    std::vector<TavroloWidgetSpecV2> saved;
    // Shared by the editor states and the controller a test creates; each test gets a fresh one.
    runtime::ServiceRegistry m_registry;
};

TEST_F(TableEditorStateTest, TheDateColumnGoesFirstAndIsSavedWithTheNextChange)
{
    // The missing date column is put in front at construction, but opening the editor must not
    // save anything by itself.
    auto state = make(tableSpec({QStringLiteral("training.distance")}));
    EXPECT_EQ(state.config().columns,
              (std::vector<QString>{QStringLiteral("training.start_time"),
                                    QStringLiteral("training.distance")}));
    EXPECT_EQ(state.requiredColumns(), std::vector<QString>{QStringLiteral("training.start_time")});
    EXPECT_TRUE(saved.empty());

    // The first real change saves the complete configuration, so the added date column goes along
    // with it and the limit of 10 is kept.
    state.setShowTags(true);
    ASSERT_EQ(saved.size(), 1U);
    EXPECT_EQ(tableOf(saved.back()).columns.front(), QStringLiteral("training.start_time"));
    EXPECT_TRUE(tableOf(saved.back()).showTags);
    EXPECT_EQ(tableOf(saved.back()).maxItems, 10);

    // This spec has no table presentation, so the editor starts from defaults: just the sleep date
    // column, with tags shown.
    auto sleep =
        make(TavroloWidgetSpecV2{}.copyWith({.id = QStringLiteral("other")}), DomainType::Sleep);
    EXPECT_EQ(sleep.config().columns, std::vector<QString>{QStringLiteral("sleep.calendar_date")});
    EXPECT_TRUE(sleep.config().showTags);
}

TEST_F(TableEditorStateTest, EachChangeBuildsOnThePreviousOne)
{
    auto state = make(tableSpec({QStringLiteral("training.start_time")}));
    // Three setters give three saves, and the last one must carry all three changes. If each were
    // built from the original spec, the earlier ones would be lost.
    state.setOrderBy(QStringLiteral("training.distance"));
    state.setOrderType(OrderType::Ascending);
    state.setMaxItems(std::nullopt);
    ASSERT_EQ(saved.size(), 3U);
    EXPECT_EQ(tableOf(saved.back()).orderBy, QStringLiteral("training.distance"));
    EXPECT_EQ(tableOf(saved.back()).orderType, OrderType::Ascending);
    EXPECT_FALSE(tableOf(saved.back()).maxItems);
    // A cleared limit leaves its key out of the map altogether.
    EXPECT_FALSE(tableOf(saved.back()).toMap().contains("maxItems"));

    // Filters belong to the spec, not the table presentation, so saving them must leave the
    // ordering set earlier intact.
    const widget_spec::TavroloFilter filter{.metric = QStringLiteral("training.distance")};
    state.setFilters({filter});
    EXPECT_EQ(saved.back().filters(), std::vector<widget_spec::TavroloFilter>{filter});
    EXPECT_EQ(tableOf(saved.back()).orderBy, QStringLiteral("training.distance"));
}

TEST_F(TableEditorStateTest, ANewDefinitionIsReadFromTheTableController)
{
    auto state = make(tableSpec({QStringLiteral("training.start_time")}));
    // Setting the spec the editor already has needs no controller; none is registered yet and the
    // call still succeeds.
    state.setSpec(state.spec());
    EXPECT_EQ(state.config().maxItems, 10);

    auto other = tableSpec({QStringLiteral("distance")}, 3);
    // A different spec has to be read from the controller, so it throws as long as none exists.
    EXPECT_ANY_THROW(state.setSpec(other));

    auto controller =
        widget_controllers::getOrCreateWidgetController<DataTableWithDataQueryController>(
            QStringLiteral("table"),
            [&] {
                return std::make_shared<DataTableWithDataQueryController>(
                    DomainType::Training,
                    other,
                    m_registry,
                    [](metric_query::MetricQueryParameters) -> QCoro::Task<metric_query::Rows> {
                        // The query returns no rows, since only the column and limit settings
                        // matter here.
                        co_return {};
                    });
            },
            m_registry);
    // The update is awaited before setSpec so that the controller already holds the new values
    // when the editor reads them. No refetch is needed for that.
    testing::awaitTask(controller->updateWidget(other, {.refetch = false}));
    state.setSpec(other);
    // The controller's resolved keys; a limit it holds as none keeps the editor's.
    EXPECT_EQ(state.config().columns, std::vector<QString>{QStringLiteral("training.distance")});
    EXPECT_EQ(state.config().maxItems, 3);
    // The controller now has no limit and the new spec says 7, yet the editor stays at the 3 it
    // had.
    controller->maxItems.set(std::nullopt);
    state.setSpec(tableSpec({}, 7));
    EXPECT_EQ(state.config().maxItems, 3);
}

TEST(OrderingSelectorStateTest, ParsesLimitsAndShowsTheSortedDirection)
{
    // Blank text means no limit, while "0" is a real limit of zero. Numbers too large for an int
    // are clamped to 2147483647, whether one above it or too long even for 64 bits.
    const std::pair<const char *, std::optional<int>> cases[] = {
        {"", std::nullopt},
        {"  ", std::nullopt},
        {"25", 25},
        {"0", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999999", 2147483647},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(parseMaxItemsText(QString::fromLatin1(text)), expected) << text;

    // An unset direction is shown as descending.
    EXPECT_EQ(shownOrderType(std::nullopt), OrderType::Descending);
    EXPECT_EQ(shownOrderType(OrderType::Ascending), OrderType::Ascending);
    // "none" is the selector's entry for no ordering and must not reach the query as a column key.
    EXPECT_EQ(selectedOrderBy(QStringLiteral("none")), std::nullopt);
    EXPECT_EQ(selectedOrderBy(QStringLiteral("training.distance")),
              QStringLiteral("training.distance"));
}

TEST(OrderingSelectorStateTest, TheLimitIsReportedOnce500MsAfterTheLastKey)
{
    auto clock = std::make_shared<runtime::ManualClock>();
    std::vector<std::optional<int>> reports;
    MaxItemsFieldState field(
        std::nullopt, [&](std::optional<int> limit) { reports.push_back(limit); }, clock);
    EXPECT_EQ(field.text(), QString());
    // The second edit at 300 ms restarts the wait, so the report is due at 800 ms, not 500. At 799
    // ms there is still nothing, and one millisecond later 25 arrives; the intermediate "2" is
    // never reported.
    field.edit(QStringLiteral("2"));
    clock->advance(std::chrono::milliseconds(300));
    field.edit(QStringLiteral("25"));
    clock->advance(std::chrono::milliseconds(499));
    EXPECT_TRUE(reports.empty());
    clock->advance(std::chrono::milliseconds(1));
    EXPECT_EQ(reports, std::vector<std::optional<int>>{25});

    // Clearing the field is a change too: it reports an empty limit, which counts as a second
    // entry and is not the same as no report.
    field.edit(QString());
    clock->advance(std::chrono::milliseconds(500));
    EXPECT_EQ(reports.back(), std::nullopt);
    EXPECT_EQ(reports.size(), 2U);
}

TEST(OrderingSelectorStateTest, AnEditJustBeforeClosingIsStillReported)
{
    auto clock = std::make_shared<runtime::ManualClock>();
    std::vector<std::optional<int>> reports;
    MaxItemsFieldState field(
        12, [&](std::optional<int> limit) { reports.push_back(limit); }, clock);
    EXPECT_EQ(field.text(), QStringLiteral("12"));
    field.edit(QStringLiteral("8"));
    clock->advance(std::chrono::milliseconds(100));
    // Closing reports the pending edit at once, 100 ms after typing, instead of dropping it.
    field.close();
    EXPECT_EQ(reports, std::vector<std::optional<int>>{8});
    // After closing, neither a new edit, the elapsed time nor a second close adds another report.
    field.edit(QStringLiteral("9"));
    clock->advance(std::chrono::milliseconds(600));
    field.close();
    EXPECT_EQ(reports.size(), 1U);
}

} // namespace
} // namespace tavrolo::query_widgets
