/*
 * Exercises the metric dropdown from key presses, typing and hovering to the chosen metric. A
 * choice by Return, by choose or from the sheet goes through the controller, which calls the
 * owner's callback, stores the metric among the recents and updates the trigger text. The fixture
 * records the callbacks in m_chosen and keeps the recents in an in-memory store, so both results
 * can be checked apart. Highlights count metrics in displayed order, while hovering passes row
 * numbers that include the headers.
 */
#include "screens/common_components/metric_picker/metric_dropdown_controller.h"

#include "config/tavrolo_config.h"
#include "core/metric_query/queryable_metric_catalogue.h"
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "data/database/tavrolo_database.h"
#include "picker_fixtures.h"
#include "platform/preferences_store.h"
#include "runtime/service_registry.h"
#include "screens/common_components/metric_picker/recent_metrics_repository.h"
#include "support/await_task.h"
#include "support/temp_app_folder.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace tavrolo::metric_picker {
namespace {

class MetricDropdownControllerTest : public ::testing::Test
{
protected:
    // Without items the controller has to find the metrics itself, through the provider or the
    // catalogue. An empty vector is different: it means that nothing is offered.
    std::unique_ptr<MetricDropdownController>
    makeDropdown(std::optional<std::vector<TavroloQuerableMetric>> items = pickerFixtureMetrics(),
                 std::optional<TavroloQuerableMetric> selected = std::nullopt,
                 metric_query_engine::QueryableMetricsProvider *provider = nullptr)
    {
        MetricDropdownOptions options;
        options.items = std::move(items);
        options.selectedMetric = std::move(selected);
        // Only records the metric and does not write the selection back, so what a dropdown shows
        // after a choice is its own state.
        options.onMetricSelected = [this](const TavroloQuerableMetric &metric) {
            m_chosen << metric.variable;
        };
        return std::make_unique<MetricDropdownController>(
            options, m_recents, provider, MetricPickerTexts::of(l10n::Language::English));
    }

    // Reads the preferences directly instead of asking the repository, so the tests see what was
    // really stored. A key that was never written counts as an empty list.
    [[nodiscard]] QStringList storedRecents() const
    {
        const auto stored = m_preferences->value(
            config::namespacedStorageName(QStringLiteral("recent_metrics_v1")));
        return stored ? stored->toStringList() : QStringList();
    }

    std::shared_ptr<platform::InMemoryPreferencesStore> m_preferences =
        std::make_shared<platform::InMemoryPreferencesStore>();
    // Must stay below m_preferences: members are initialised in declaration order and this one
    // takes the store.
    std::shared_ptr<RecentMetricsRepository> m_recents =
        std::make_shared<RecentMetricsRepository>(m_preferences);
    QStringList m_chosen;
};

TEST_F(MetricDropdownControllerTest, DownDownEnterChoosesTheSecondMetricRowAndRecordsIt)
{
    // An older recent metric is stored first, so the order after the choice can be checked.
    m_recents->recordMetric(QStringLiteral("training.distance"));
    const auto dropdown = makeDropdown();
    QSignalSpy closes(dropdown.get(), &MetricDropdownController::closeRequested);
    dropdown->popoverOpened();
    EXPECT_TRUE(dropdown->handleKey(Qt::Key_Down));
    EXPECT_TRUE(dropdown->handleKey(Qt::Key_Down));
    // The highlight starts at -1, so two presses lead to 0 and then 1, the second metric. The
    // group header is not counted.
    EXPECT_EQ(dropdown->highlight(), 1);
    EXPECT_TRUE(dropdown->handleKey(Qt::Key_Return));
    EXPECT_EQ(m_chosen, QStringList{"sleep.hr_average"});
    EXPECT_EQ(closes.count(), 1);
    EXPECT_EQ(storedRecents(), (QStringList{"sleep.hr_average", "training.distance"}));
    // The tiles follow the new order at once, without reopening the popover.
    EXPECT_EQ(variablesOf(dropdown->recentTiles()),
              (QStringList{"sleep.hr_average", "training.distance"}));
    // Choosing also clears the highlight, so a second Return has nothing to choose.
    EXPECT_EQ(dropdown->highlight(), -1);
    // False tells the caller that the key was not used, unlike the arrows and Return above.
    EXPECT_FALSE(dropdown->handleKey(Qt::Key_A));
}

TEST_F(MetricDropdownControllerTest, TheTriggerNamesThePickedMetricAtOnce)
{
    const auto dropdown = makeDropdown();
    // With nothing selected the trigger shows a general label.
    EXPECT_EQ(dropdown->displayText(), QStringLiteral("Metric"));
    QSignalSpy changes(dropdown.get(), &MetricDropdownController::stateChanged);
    // The owner sends no selection back here, so the new text shows that the controller remembers
    // the choice itself.
    dropdown->choose(pickerMetric("training.distance"));
    EXPECT_EQ(dropdown->displayText(), QStringLiteral("Distance · Training"));
    EXPECT_GE(changes.count(), 1);
    dropdown->chooseFromSheet(pickerMetric("sleep.hr_average"));
    EXPECT_EQ(dropdown->displayText(), QStringLiteral("HR average · Sleep"));
    EXPECT_TRUE(dropdown->isSelected(pickerMetric("sleep.hr_average")));
}

TEST_F(MetricDropdownControllerTest, ArrowUpFromNoneGoesToTheLastRowAndEmptyListsIgnoreKeys)
{
    const auto dropdown = makeDropdown();
    dropdown->handleKey(Qt::Key_Up);
    // The highlight is a displayed position, so it has to be turned into a metric by
    // metricAtPosition. The last one is a Garmin metric because the integration group is shown
    // below the other.
    EXPECT_EQ(dropdown->metricAtPosition(dropdown->highlight()).variable,
              QStringLiteral("garmin.training.distance"));
    dropdown->setSearchText(QStringLiteral("zzz"));
    EXPECT_EQ(dropdown->highlight(), -1);
    // With no rows left, Down must keep -1 and Return must not look up a metric at that position.
    dropdown->handleKey(Qt::Key_Down);
    dropdown->handleKey(Qt::Key_Return);
    EXPECT_EQ(dropdown->highlight(), -1);
    EXPECT_TRUE(m_chosen.isEmpty());
}

TEST_F(MetricDropdownControllerTest, KeepsAtMostFourRecentMetricsMostRecentFirst)
{
    const auto dropdown = makeDropdown();
    // After four choices the store is full. Choosing sleep.hr_average again moves it to the front
    // instead of storing it twice, and sleep.hrv_average then pushes out training.hr_average, by
    // now the oldest.
    for (const char *variable : {"training.hr_average",
                                 "sleep.hr_average",
                                 "training.distance",
                                 "custom.my_load",
                                 "sleep.hr_average",
                                 "sleep.hrv_average"})
        dropdown->choose(pickerMetric(variable));
    EXPECT_EQ(storedRecents(),
              (QStringList{
                  "sleep.hrv_average", "sleep.hr_average", "custom.my_load", "training.distance"}));
    // A new repository on the same store gives the same list, so the recents do not depend on the
    // state of the first one.
    RecentMetricsRepository reread(m_preferences);
    EXPECT_EQ(reread.getRecentMetrics(), storedRecents());
}

TEST_F(MetricDropdownControllerTest, TypingFiltersClearsTheHighlightAndHidesRecents)
{
    m_recents->recordMetric(QStringLiteral("training.distance"));
    const auto dropdown = makeDropdown();
    QSignalSpy scrolls(dropdown.get(), &MetricDropdownController::scrollToTopRequested);
    // Sets a highlight first, so that the reset by typing can be seen.
    dropdown->handleKey(Qt::Key_Down);
    dropdown->setSearchText(QStringLiteral("Hr"));
    EXPECT_EQ(dropdown->highlight(), -1);
    EXPECT_EQ(scrolls.count(), 1);
    // The match ignores case: Hr finds hr in the variables.
    EXPECT_EQ(variablesOf(dropdown->filteredMetrics()),
              (QStringList{"activity.daily_hr_average",
                           "sleep.hr_average",
                           "sleep.hrv_average",
                           "training.hr_average"}));
    EXPECT_TRUE(dropdown->recentTiles().empty());
    // A blank is trimmed for the recents but filters as typed (descriptions hold blanks).
    dropdown->setSearchText(QStringLiteral(" "));
    EXPECT_EQ(variablesOf(dropdown->recentTiles()), QStringList{"training.distance"});
    dropdown->setSearchText(QString());
    EXPECT_EQ(variablesOf(dropdown->recentTiles()), QStringList{"training.distance"});
}

TEST_F(MetricDropdownControllerTest, EmptyStatesNameNothingOfferedOrNoMatch)
{
    // An explicit empty list stays empty and does not fall back to the catalogue. The title then
    // says that nothing is offered, not that a search failed.
    const auto empty = makeDropdown(std::vector<TavroloQuerableMetric>{});
    EXPECT_TRUE(empty->rows().empty());
    EXPECT_EQ(empty->emptyState().title, QStringLiteral("No queryable metrics available yet"));
    const auto dropdown = makeDropdown();
    dropdown->setSearchText(QStringLiteral("zzz"));
    EXPECT_EQ(dropdown->emptyState().title, QStringLiteral("No metrics match your search"));
    EXPECT_EQ(dropdown->emptyState().message,
              QStringLiteral("Try a different metric name or clear the search."));
}

TEST_F(MetricDropdownControllerTest, ReopeningKeepsTheQueryAndScrollsToTheSelectionOrLastOffset)
{
    const auto unselected = makeDropdown();
    unselected->popoverOpened();
    unselected->setSearchText(QStringLiteral("sleep"));
    // The offset handed over on closing is returned by the next popoverOpened, as there is no
    // selection to scroll to.
    unselected->popoverClosed(120);
    EXPECT_EQ(unselected->popoverOpened(), 120);
    EXPECT_EQ(unselected->searchText(), QStringLiteral("sleep"));
    EXPECT_EQ(unselected->filteredMetrics().size(), 2u);

    const auto selected = makeDropdown(pickerFixtureMetrics(), pickerMetric("sleep.hrv_average"));
    selected->popoverClosed(400);
    // The selection wins over the stored offset of 400. The 4 is its index in the list sorted by
    // variable, without headers, so garmin.training.distance counts as being before it although it
    // is displayed below.
    EXPECT_EQ(selected->popoverOpened(), 4 * kPickerRowHeight);
    EXPECT_EQ(selected->displayText(), QStringLiteral("HRV average · Sleep"));
}

TEST_F(MetricDropdownControllerTest, HoveringARowHighlightsItAndKeepsItsDescription)
{
    const auto dropdown = makeDropdown();
    // Row 2 is highlight 1, because the header takes row 0.
    dropdown->hoverRow(2); // header, activity.daily_hr_average, sleep.hr_average
    EXPECT_EQ(dropdown->highlight(), 1);
    EXPECT_EQ(dropdown->hoveredDescription(), QStringLiteral("Average heart rate while asleep"));
    dropdown->hoverRow(0); // a header changes nothing
    EXPECT_EQ(dropdown->highlight(), 1);
}

TEST_F(MetricDropdownControllerTest, SheetGetsTheOfferedMetricsRecentsAndSearchText)
{
    // A recent metric that is no longer offered stays in the store but must not reach the sheet.
    m_recents->recordMetric(QStringLiteral("gone.metric"));
    m_recents->recordMetric(QStringLiteral("sleep.hr_average"));
    const auto dropdown = makeDropdown();
    dropdown->setSearchText(QStringLiteral("hr"));
    const MetricSheetInputs inputs = dropdown->sheetInputs();
    EXPECT_EQ(inputs.initialQuery, QStringLiteral("hr"));
    // The sheet gets the full list, not the one filtered by hr, because it starts its own search
    // from initialQuery.
    EXPECT_EQ(inputs.items.size(), pickerFixtureMetrics().size());
    EXPECT_EQ(variablesOf(inputs.recentMetrics), QStringList{"sleep.hr_average"});
    EXPECT_EQ(inputs.texts.searchHint, QStringLiteral("Search..."));
    // A choice in the sheet reaches the same callback and the same recents as one in the popover.
    dropdown->chooseFromSheet(pickerMetric("custom.my_load"));
    EXPECT_EQ(m_chosen, QStringList{"custom.my_load"});
    EXPECT_EQ(storedRecents().first(), QStringLiteral("custom.my_load"));
}

TEST_F(MetricDropdownControllerTest, WithoutProviderDataOffersTheCatalogueThenFollowsTheProvider)
{
    tavrolo::testing::TempAppFolder folder;
    runtime::ServiceRegistry registry;
    registry.put<database::TavroloDatabase>(std::make_shared<database::TavroloDatabase>());
    metric_query_engine::QueryableMetricsProvider provider(registry);
    // Nothing is loaded yet, so the whole catalogue is offered for the time being.
    const auto dropdown = makeDropdown(std::nullopt, std::nullopt, &provider);
    EXPECT_EQ(dropdown->filteredMetrics().size(),
              metric_query::kQueryableMetrics().entries().size());
    tavrolo::testing::awaitTask(provider.initialize());
    // The same dropdown is asked again, so it must have taken over the provider's metrics without
    // being rebuilt.
    EXPECT_EQ(dropdown->filteredMetrics().size(), provider.availableMetrics().size());
    // Rules out that the sizes above match only because both lists are empty.
    EXPECT_FALSE(provider.availableMetrics().empty());
}

TEST(MetricPickerTextsTest, FinnishTextsReplaceTheEnglishOnes)
{
    const MetricPickerTexts finnish = MetricPickerTexts::of(l10n::Language::Finnish);
    EXPECT_EQ(finnish.searchHint, QStringLiteral("Hae..."));
    // A query that is not empty selects the title for a failed search.
    EXPECT_EQ(emptyStateTexts(finnish, QStringLiteral("x")).title,
              QStringLiteral("Yksikään mittari ei vastaa hakuasi"));
}

} // namespace
} // namespace tavrolo::metric_picker
