/*
 * Pins which stored sessions loadSessionSamples picks for a widget and in which order it returns
 * them. The fixture fills a registry with a database and in-memory athlete settings; a test saves
 * sessions at offsets in seconds, loads them through a samplesWidget spec and compares the start
 * instants. The sample store is separate and optional: the test that expects samples opens it
 * before saving, and the others work without it. The last test goes one step further and drives
 * the widget content itself on top of the default loader.
 */
#include "screens/home/dashboard_widget/session_samples_loader.h"

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/training/data/athlete_settings.h"
#include "features/training/data/save_session.h"
#include "runtime/service_registry.h"
#include "screens/home/dashboard_widget/training_session_samples_widget_content.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/log_capture.h"
#include "support/memory_athlete_settings.h"
#include "support/registered_sample_store.h"
#include "support/temp_app_folder.h"
#include "tests/features/training/data/session_fixture.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::home {
namespace {

using tavrolo::testing::awaitTask;
using training::testrows::at;
using widget_spec::TavroloWidgetSpecV2;

/// A samples widget over a custom range from `at(0)` to `at(end)`, or over the selected ids.
TavroloWidgetSpecV2 samplesWidget(std::int64_t end, std::optional<std::vector<QString>> ids = {})
{
    widget_spec::TrainingSessionSamplesPresentation presentation;
    presentation.sampleVariables = {QStringLiteral("hr"), QStringLiteral("power")};
    widget_spec::EntitySelectionData selection;
    selection.source = QStringLiteral("trainingSessions");
    // The default argument gives an empty optional, which means no selection and lets the time
    // range decide. An empty vector would be something else: a selection without ids.
    selection.entityIds = std::move(ids);
    return TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("samples"),
         .data = selection,
         .presentation = presentation,
         .timeRange = widget_spec::TavroloTimeRange::fromDateTimeRange({at(0), at(end)})});
}

// The registry is the one link between the saving and the loading side: both get it as an
// argument, so whatever a test registers, or leaves out, is what the loader has to work with.
class SessionSamplesLoaderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        registry.put<database::TavroloDatabase>(database);
        registry.put<training::AbstractAthleteSettingsRepository>(
            std::make_shared<tavrolo::testing::MemoryAthleteSettingsStore>());
    }

    void TearDown() override
    {
        // The store is null in tests that never opened it. Where it exists, its asynchronous close
        // is awaited here, before the members are destroyed.
        if (store) {
            awaitTask(store->close());
        }
    }

    void openSampleStore() { store = tavrolo::testing::openRegisteredSampleStore(registry); }

    void save(const char *id, std::int64_t start)
    {
        awaitTask(training::saveTrainingSession(
            *database, registry, training::testsessions::session(id, start)));
    }

    /// Compared as instants: stored starts read back in local time.
    static std::vector<std::int64_t> startsOf(const SessionSamplesLoad &load)
    {
        // The order of the series is kept, so comparing with instants() checks the sorting as well
        // as the choice.
        std::vector<std::int64_t> starts;
        for (const auto &series : load.series) {
            starts.push_back(series.startTime.secondsSinceEpoch());
        }
        return starts;
    }

    static std::vector<std::int64_t> instants(std::initializer_list<std::int64_t> offsets)
    {
        std::vector<std::int64_t> starts;
        for (const std::int64_t offset : offsets) {
            starts.push_back(at(offset).secondsSinceEpoch());
        }
        return starts;
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives the
    // database, the store and the registry.
    tavrolo::testing::TempAppFolder folder;
    std::shared_ptr<database::TavroloDatabase> database =
        std::make_shared<database::TavroloDatabase>();
    std::shared_ptr<samplestore::DuckDBService> store;
    runtime::ServiceRegistry registry;
};

TEST_F(SessionSamplesLoaderTest, WithoutASelectionTheThreeNewestOfTheRangeComeOldestFirst)
{
    openSampleStore();
    const std::int64_t day = 86400;
    for (int i = 0; i < 5; ++i) {
        // The starts lie 4 hours apart at 0, 4, 8, 12 and 16 hours, all inside the one-day range.
        // The temporary byte array lives until the whole call has ended, so the pointer stays
        // valid during the save.
        save(QByteArray("s" + QByteArray::number(i)).constData(), i * 3600 * 4);
    }
    const SessionSamplesLoad load = awaitTask(loadSessionSamples(registry, samplesWidget(day)));
    EXPECT_FALSE(load.failed);
    // Of the five sessions the starts at 8, 12 and 16 hours remain: newest first for the choice,
    // oldest first for the result.
    EXPECT_EQ(startsOf(load), instants({8 * 3600, 12 * 3600, 16 * 3600}));
    for (const auto &series : load.series) {
        EXPECT_FALSE(series.spotsOf(QStringLiteral("hr")).empty());
        // Power is asked for in the spec but has no points here; the series simply answers with an
        // empty list for it.
        EXPECT_TRUE(series.spotsOf(QStringLiteral("power")).empty());
    }
}

TEST_F(SessionSamplesLoaderTest, TheRangeReachesExactlyOneDayPastItsEnd)
{
    // The range ends at 86400, and one more day makes 172800 the last start let in. The second
    // session is a single second later and must be left out.
    save("edge", 2 * 86400);
    save("late", 2 * 86400 + 1);
    const SessionSamplesLoad load = awaitTask(loadSessionSamples(registry, samplesWidget(86400)));
    EXPECT_EQ(startsOf(load), instants({2 * 86400}));
}

TEST_F(SessionSamplesLoaderTest, SelectedSessionsAreAllTakenWhereverTheyLie)
{
    for (int i = 0; i < 4; ++i) {
        save(QByteArray("s" + QByteArray::number(i)).constData(), i * 10 * 86400);
    }
    // The range covers one second, so just s0 lies inside it. The ids must override the range and
    // also the limit of three, and their mixed order must not show in the result.
    const auto spec = samplesWidget(1,
                                    std::vector<QString>{QStringLiteral("s3"),
                                                         QStringLiteral("s0"),
                                                         QStringLiteral("s2"),
                                                         QStringLiteral("s1")});
    const SessionSamplesLoad load = awaitTask(loadSessionSamples(registry, spec));
    EXPECT_EQ(startsOf(load), instants({0, 10 * 86400, 20 * 86400, 30 * 86400}));
}

TEST_F(SessionSamplesLoaderTest, NoDatabaseFailsAndNoSessionsIsAnEmptyLoad)
{
    runtime::ServiceRegistry empty;
    // A registry without a database is reported as a failure, while the fixture's database without
    // sessions gives a load equal to a default one. Callers can tell the two apart.
    EXPECT_TRUE(awaitTask(loadSessionSamples(empty, samplesWidget(1))).failed);
    EXPECT_EQ(awaitTask(loadSessionSamples(registry, samplesWidget(1))), SessionSamplesLoad{});
}

TEST_F(SessionSamplesLoaderTest, WithoutASampleStoreStoredSessionsShowNoSamples)
{
    // Saved with no sample store registered: the session itself is stored and found by its range,
    // but there are no samples to chart.
    save("s1", 0);
    TrainingSessionSamplesWidgetContent content(samplesWidget(1), registry);
    content.resize(300, 200);
    // The content loads by itself once built. The wait turns the event loop until it is done, and
    // the labels are read after the rebuild has settled.
    ASSERT_TRUE(QTest::qWaitFor([&content] { return content.isLoaded(); }));
    tavrolo::testing::settleEvents();
    const auto labels = content.findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](QLabel *label) {
        return label->text() == QLatin1String(TrainingSessionSamplesWidgetContent::emptyText);
    }));
}

} // namespace
} // namespace tavrolo::home
