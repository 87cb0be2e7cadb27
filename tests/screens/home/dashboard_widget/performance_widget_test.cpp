/*
 * Checks the performance widget from its plain calculations up to its live panes and editor. Load
 * tests turn efforts into a model, buildPmcData cuts that into the shown window, and peakLine and
 * pmcLayout work out text and sizes; SavedActivities feeds the same path from FIT bytes through
 * the save use case and a DuckDB store. Pane tests swap in coroutine loaders, so they must let the
 * event loop run, through qWaitFor or settleEvents, before they look up child widgets. Editor
 * tests read the specs passed to a callback after a choice.
 */
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/training/data/athlete_settings.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/fit_parser/fit_parser.h"
#include "features/training/load/daily_effort_aggregator.h"
#include "features/training/usecases/training_session_metric_steps.h"
#include "runtime/service_registry.h"
#include "screens/home/dashboard_widget/performance_widget_content.h"
#include "screens/home/dashboard_widget/performance_widget_editor.h"
#include "screens/home/dashboard_widget/performance_widget_editor_state.h"
#include "screens/home/dashboard_widget/pmc_data.h"
#include "screens/home/dashboard_widget/pmc_presentation.h"
#include "screens/home/dashboard_widget/pmc_widget_content.h"
#include "screens/home/dashboard_widget/power_curve_dashboard_pane.h"
#include "screens/home/dashboard_widget/power_pane_data.h"
#include "screens/training/charts/power_curve_model.h"
#include "support/await_task.h"
#include "support/event_turns.h"
#include "support/file_io.h"
#include "support/fixtures.h"
#include "support/log_capture.h"
#include "support/memory_athlete_settings.h"
#include "support/scoped_time.h"
#include "support/temp_app_folder.h"
#include "tests/features/training/fit_parser/built_activity.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>
#include <span>
#include <stdexcept>

namespace tavrolo::home {
namespace {

using common::DateTime;
using tavrolo::testing::awaitTask;
using widget_spec::PerformanceManagementPresentation;
using widget_spec::PerformanceWidgetMode;

// Days between two efforts need no entry: they enter the model as zero load, which is why efforts
// on 28 and 30 June give three modelled days.
load::TrainingLoadData modelOf(const load::DatedValues &efforts)
{
    return load::DailyEffortAggregator::calculateTrainingLoad(efforts);
}

// --- training load ---

TEST(PmcPresentationTest, FormTextsAndCategories)
{
    struct Case
    {
        double tsb;
        int decimals;
        const char *value;
        const char *label;
    };

    // The category comes from the unrounded form: 15.0 and 15.01 both print as +15.0, yet the
    // first is Fresh and the second Very fresh. At the low end -30.0 itself is already
    // Overreached. The sign is also taken before rounding, so -0.3 without decimals reads -0 while
    // an exact zero reads +0.
    for (const Case &c : {Case{5.0, 1, "+5.0", "Neutral"},
                          Case{15.0, 1, "+15.0", "Fresh"},
                          Case{15.01, 1, "+15.0", "Very fresh"},
                          Case{-30.0, 1, "-30.0", "Overreached"},
                          Case{-29.9, 1, "-29.9", "Very fatigued"},
                          Case{0.0, 1, "+0.0", "Neutral"},
                          Case{-0.3, 0, "-0", "Neutral"},
                          Case{0.0, 0, "+0", "Neutral"}}) {
        SCOPED_TRACE(c.tsb);
        EXPECT_EQ(formatSignedForm(c.tsb, c.decimals), QString::fromLatin1(c.value));
        EXPECT_EQ(formLabel(load::formCategoryForTsb(c.tsb)), QString::fromLatin1(c.label));
    }
    const PmcProjectionPart part = projectionPart(7, -0.3);
    // Prefix and value are compared joined, so the place where the text is split between them is
    // not fixed here, just the whole line.
    EXPECT_EQ(part.prefix + part.value, QStringLiteral("In 7 d: -0 Neutral"));
    EXPECT_EQ(formStatusTone(load::FormCategory::Fresh), PmcTone::Fitness);
    EXPECT_EQ(formStatusTone(load::FormCategory::Fatigued), PmcTone::Fatigue);
    EXPECT_EQ(formStatusTone(load::FormCategory::Neutral), PmcTone::Secondary);
    EXPECT_EQ(shortTileLabel(QStringLiteral("Fitness (CTL)")), QStringLiteral("Fitness"));
    // Cutting the bracketed part here would leave an empty label, so the text stays as it is.
    EXPECT_EQ(shortTileLabel(QStringLiteral(" (CTL)")), QStringLiteral(" (CTL)"));
}

TEST(PmcPresentationTest, CompactByTheSpaceGiven)
{
    struct Case
    {
        std::optional<double> height;
        double width;
        bool compact;
    };

    // Height alone can make a card compact, as 200 px does even at a width of 1000. At 300 px of
    // height the width decides: 300 is compact and 400 is not. Without a height the narrow 200 px
    // card keeps the full layout.
    for (const Case &c : {Case{200.0, 1000.0, true},
                          Case{200.0, 300.0, true},
                          Case{300.0, 300.0, true},
                          Case{300.0, 400.0, false},
                          Case{std::nullopt, 200.0, false}}) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(pmcLayout(c.height, c.width, true).compact, c.compact);
    }
    // 400 − (24 + 62 + 8 + 46 + 0 + 8 + 18 + 26) with the peak line, 234 without it.
    EXPECT_DOUBLE_EQ(pmcLayout(400.0, 400.0, true).chartHeight, 208.0);
    EXPECT_DOUBLE_EQ(pmcLayout(400.0, 400.0, false).chartHeight, 234.0);
    // A narrow card gives 22 px to the legend's second line; the chart never goes below 80.
    EXPECT_DOUBLE_EQ(pmcLayout(400.0, 360.0, false).chartHeight, 212.0);
    // With no height to share out, the chart takes the floor of 80. The card 150 px high gives its
    // chart 56, so that floor does not hold at every height.
    EXPECT_DOUBLE_EQ(pmcLayout(std::nullopt, 400.0, true).chartHeight, 80.0);
    EXPECT_DOUBLE_EQ(pmcLayout(150.0, 400.0, false).chartHeight, 56.0);
}

TEST(PmcDataTest, WindowTrendsAndTheLatestDay)
{
    // The zone has to be set before the first local date is made, since DateTime::local depends on
    // it.
    tavrolo::testing::ScopedTimeZone zone("Europe/Helsinki");
    const DateTime now = DateTime::local(2025, 6, 30, 15, 20);
    const load::TrainingLoadData model =
        modelOf({{DateTime::local(2025, 6, 28), 70.0}, {DateTime::local(2025, 6, 30), 140.0}});
    const PmcData data = buildPmcData(model, now);

    // The window ends on the day of now and counts it: index 27 is 30 June, index 0 is 27 days
    // earlier, 3 June, and the effort of 28 June lands at index 25.
    ASSERT_EQ(data.days.size(), 28U);
    EXPECT_EQ(data.days.front(), DateTime::local(2025, 6, 3));
    EXPECT_EQ(data.days.back(), DateTime::local(2025, 6, 30));
    EXPECT_DOUBLE_EQ(data.dailyLoad[25], 70.0);
    EXPECT_DOUBLE_EQ(data.dailyLoad[27], 140.0);
    // Both means divide by the full length of their span, so days without training count as zero:
    // 210 / 7 = 30 and 210 / 28 = 7.5.
    EXPECT_DOUBLE_EQ(data.trend7[27], 210.0 / 7);
    EXPECT_DOUBLE_EQ(data.trend28[27], 210.0 / 28);
    EXPECT_DOUBLE_EQ(data.trend7[0], 0.0);
    const load::TrainingLoadSnapshot latest = model.getLatest();
    EXPECT_DOUBLE_EQ(data.ctl, latest.ctl);
    EXPECT_DOUBLE_EQ(data.tsb, latest.tsb);
    // Three modelled days: the recent load is their mean.
    const double recent = (70.0 + 0.0 + 140.0) / 3;
    // The projection assumes seven more days at that mean of 70 and takes the form after the last
    // of them. Dividing by seven days instead of the three modelled ones would give 30 and another
    // result.
    EXPECT_DOUBLE_EQ(data.projectedTsb7,
                     load::DailyEffortAggregator::predictTSB(
                         std::vector<double>(7, recent), latest.atl, latest.ctl)
                         .back());
    EXPECT_EQ(data.peakDate, DateTime::local(2025, 6, 30));
}

TEST(PmcDataTest, AnEffortBeforeADaylightSavingChangeShowsInTheWindow)
{
    // Local midnights of 29 March and 5 April lie 167 hours apart, not 168. Counting whole blocks
    // of 24 hours would give 6 days and put the effort at index 21; counting calendar days gives 7
    // and index 20.
    tavrolo::testing::ScopedTimeZone zone("Europe/Helsinki");
    // Clocks went forward on 30 March 2025; the window reaches back to 9 March.
    const PmcData data = buildPmcData(
        modelOf({{DateTime::local(2025, 3, 29), 55.0}, {DateTime::local(2025, 4, 5), 30.0}}),
        DateTime::local(2025, 4, 5, 9));
    ASSERT_EQ(data.days.size(), 28U);
    EXPECT_EQ(data.days[20], DateTime::local(2025, 3, 29));
    EXPECT_DOUBLE_EQ(data.dailyLoad[20], 55.0);
    EXPECT_DOUBLE_EQ(data.dailyLoad[27], 30.0);
}

TEST(PmcDataTest, AnOldLastEffortLeavesAnEmptyWindowButKeepsItsValues)
{
    // The model ends on its last effort, 50 days before now, while the window starts on 2
    // February. The fitness value is therefore the one of 10 January, carried over without decay
    // up to now.
    const load::TrainingLoadData model = modelOf({{DateTime::local(2025, 1, 10), 90.0}});
    const PmcData data = buildPmcData(model, DateTime::local(2025, 3, 1, 12));
    EXPECT_TRUE(std::ranges::all_of(data.dailyLoad, [](double load) { return load == 0.0; }));
    EXPECT_DOUBLE_EQ(data.ctl, model.getLatest().ctl);
    EXPECT_GT(data.ctl, 0.0);
}

TEST(PmcDataTest, PeakLineNearAndFarFromThePeak)
{
    const DateTime now = DateTime::local(2025, 5, 20, 12);
    PmcData data;
    data.peakCtl = 62.0;
    data.peakDate = DateTime::local(2025, 5, 10);
    // Exactly 2 points under the peak still counts as being at it, so the text names the peak
    // value, 62, and not the current 60.
    data.ctl = 60.0;
    const auto atPeak = peakLine(data, now);
    ASSERT_TRUE(atPeak);
    EXPECT_TRUE(atPeak->atPeak);
    EXPECT_EQ(atPeak->text, QStringLiteral("At peak fitness (62 CTL)"));

    // At 2.01 points under the peak the tolerance of 2 is just exceeded, and the line switches to
    // the age of the peak. From midnight on 10 May to noon on 20 May are ten and a half days,
    // shown as 10.
    data.ctl = 62.0 - 2.01;
    const auto below = peakLine(data, now);
    ASSERT_TRUE(below);
    EXPECT_FALSE(below->atPeak);
    EXPECT_EQ(below->text, QStringLiteral("Peak fitness: 62 CTL · 10 d ago"));

    data.peakCtl = 0.0;
    data.peakDate.reset();
    EXPECT_FALSE(peakLine(data, now));
    // A model whose fitness never rises above 0 has no peak.
    EXPECT_FALSE(buildPmcData(modelOf({{DateTime::local(2025, 5, 1), 0.0}}), now).peakDate);
}

TEST(PmcDataTest, LoadWithoutASampleStoreIsAnError)
{
    // A null store is reported inside the result and not by an exception. PmcWidgetContent turns
    // such a result into its general failure message, as StatesByResult checks.
    const PmcLoadResult result = awaitTask(loadPmcData(nullptr, DateTime::now()));
    EXPECT_FALSE(result.data);
    EXPECT_EQ(result.error, QStringLiteral("Database not available"));
}

/// Activities saved as the import saves them, into stores of their own.
class SavedActivities
{
public:
    // Metric steps, athlete settings and the sample store go into the registry here because save
    // hands that registry to the use case. The store is initialized before it is registered, so
    // whoever fetches it finds it open.
    SavedActivities()
    {
        training::registerTrainingSessionMetricSteps(m_registry);
        m_registry.put<training::AbstractAthleteSettingsRepository>(
            tavrolo::testing::athleteSettingsHolding(training::AthleteSettings::defaultSettings()));
        m_store = std::make_shared<samplestore::DuckDBService>();
        awaitTask(m_store->initialize());
        m_registry.put<samplestore::AbstractDuckDbService>(m_store);
    }

    // The destructor body runs before the members are destroyed, so the store is closed while the
    // database and the folder still exist.
    ~SavedActivities() { awaitTask(m_store->close()); }

    // Returns void because ASSERT_TRUE needs that. A failed parse ends this method but not the
    // calling test, which goes on without the session in its store.
    void save(std::span<const std::uint8_t> bytes)
    {
        const auto parsed = fit_parser::parseFit(fit::ByteView(bytes.data(), bytes.size()));
        // The parse result is nested: the outer level tells whether there is a result, the inner
        // one whether it holds an activity. Both must be filled before the double dereference
        // below.
        ASSERT_TRUE(parsed && parsed->has_value());
        training::SaveTrainingSessionUseCase useCase(m_database, m_registry);
        awaitTask(useCase.call({**parsed, false, true}));
    }

    [[nodiscard]] std::shared_ptr<samplestore::AbstractDuckDbService> store() const
    {
        return m_store;
    }

private:
    // Member order matters: the folder is created before the database and the store, and as the
    // first member it is destroyed last, after both of them.
    tavrolo::testing::TempAppFolder m_folder;
    database::TavroloDatabase m_database;
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<samplestore::DuckDBService> m_store;
};

// Forty minutes on a power meter without a heart-rate strap, in a file whose lap names no
// sport (the session says cycling).
fit::Bytes powerOnlyRide(std::int64_t startMillis)
{
    using fit_parser::testing::BuiltActivity;
    BuiltActivity file;
    file.add(
        fit_parser::testing::kFileIdMessage,
        {{0, std::int64_t{4}}, {1, std::int64_t{1}}, {2, std::int64_t{3906}}, {4, startMillis}});
    // The bound is inclusive, so 2401 records span the 2400 seconds that lap and session state.
    // Watts climb from 180 to 219 and start over every 40 seconds; the record at second 2400 has
    // 180 again.
    for (std::int64_t second = 0; second <= 2400; ++second) {
        file.add(fit_parser::testing::kRecordMessage,
                 {{253, startMillis + second * 1000}, {7, std::int64_t{180 + second % 40}}});
    }
    file.add(fit_parser::testing::kLapMessage, {{2, startMillis}, {7, 2400.0}});
    file.add(fit_parser::testing::kSessionMessage,
             {{2, startMillis}, {5, std::int64_t{2}}, {7, 2400.0}});
    return file.bytes();
}

// The training load of the year before `now` shows for sessions with heart rate or power.
TEST(PmcDataTest, SavedSessionsWithHeartRateOrPowerShowTheirLoad)
{
    const tavrolo::testing::LogCapture quiet;
    const DateTime ride = DateTime::local(2024, 5, 1, 10);
    {
        // The block closes this store before the second one below is opened, and the built ride
        // needs no fixture file, so it is checked ahead of the fixture requirement.
        SavedActivities saved;
        saved.save(powerOnlyRide(ride.millisecondsSinceEpoch()));
        // With now set 24 hours after the start, the ride belongs to yesterday, the last but one
        // entry of the window, which is the index checked below.
        const PmcLoadResult result =
            awaitTask(loadPmcData(saved.store(), ride.add(std::chrono::hours(24))));
        ASSERT_TRUE(result.data.has_value()) << "power only";
        EXPECT_GT(result.data->ctl, 0.0);
        EXPECT_GT(result.data->dailyLoad[pmcWindowDays - 2], 0.0);
    }
    const QString recorded =
        QStringLiteral("python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit");
    TAVROLO_REQUIRE_FIXTURE(recorded);
    SavedActivities saved;
    const QByteArray bytes =
        tavrolo::testing::readFileBytes(tavrolo::testing::fixturePath(recorded));
    // The span borrows the memory of bytes, so bytes has to stay alive until save returns.
    saved.save({reinterpret_cast<const std::uint8_t *>(bytes.constData()),
                static_cast<std::size_t>(bytes.size())});
    EXPECT_TRUE(awaitTask(loadPmcData(saved.store(), DateTime::local(2013, 8, 20))).data);
    // A year and more after its last session the widget has no load to show.
    EXPECT_FALSE(awaitTask(loadPmcData(saved.store(), DateTime::local(2015, 8, 20))).data);
}

// The recorded rides of the report (the 2019 ride, the 8-hour ride of 2023 at 110 bpm) and
// two more with heart rate and power: each shows its load the day after, and none once it lies
// further back than the modelled year and the 60 days before it.
TEST(PmcDataTest, RecordedRidesShowTheirLoadUntilTheyLeaveTheModelledYear)
{
    const tavrolo::testing::LogCapture quiet;
    for (const char *name : {"python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit",
                             "python-fitparse/2019-02-17-062644-ELEMNT-297E-195-0.fit",
                             "python-fitparse/garmin-edge-500-activity.fit",
                             "muktihari-fit/big_activity.fit"}) {
        SCOPED_TRACE(name);
        const QString recorded = QString::fromLatin1(name);
        TAVROLO_REQUIRE_FIXTURE(recorded);
        const QByteArray bytes =
            tavrolo::testing::readFileBytes(tavrolo::testing::fixturePath(recorded));
        const std::span<const std::uint8_t> data(
            reinterpret_cast<const std::uint8_t *>(bytes.constData()),
            static_cast<std::size_t>(bytes.size()));
        // Parsed here for the start time, from which both dates to check are derived; save parses
        // the same bytes again on its own.
        const auto parsed = fit_parser::parseFit(fit::ByteView(data.data(), data.size()));
        ASSERT_TRUE(parsed && parsed->has_value());
        const DateTime start = (*parsed)->startTime();
        // A fresh set of stores for each ride keeps the loads apart. In a shared one, a ride from
        // another pass could supply the data that this ride is meant to show.
        SavedActivities saved;
        saved.save(data);
        const PmcLoadResult dayAfter =
            awaitTask(loadPmcData(saved.store(), start.add(std::chrono::hours(24))));
        ASSERT_TRUE(dayAfter.data.has_value());
        EXPECT_GT(dayAfter.data->ctl, 0.0);
        // The modelled year and the 60 days before it make 425 days, so 430 days after the start
        // the ride is out of reach with five days to spare.
        EXPECT_FALSE(
            awaitTask(loadPmcData(saved.store(), start.add(std::chrono::hours(24 * 430)))).data);
    }
}

TEST(PmcWidgetContentTest, StatesByResult)
{
    struct Case
    {
        const char *name;
        std::function<QCoro::Task<PmcLoadResult>()> loader;
        const char *message;
    };

    // The co_return behind the throw cannot be reached but must stay: it makes the lambda a
    // coroutine. The exception is then kept in the task and surfaces when that is awaited; without
    // it the call itself would throw.
    const auto failing = []() -> QCoro::Task<PmcLoadResult> {
        throw std::runtime_error("boom");
        co_return PmcLoadResult{};
    };
    const auto error = []() -> QCoro::Task<PmcLoadResult> {
        co_return PmcLoadResult{std::nullopt, QStringLiteral("Database not available")};
    };
    const auto empty = []() -> QCoro::Task<PmcLoadResult> { co_return PmcLoadResult{}; };
    // A thrown exception and a reported error end in the same general text, so the error string
    // itself is not what the user reads. A result with neither data nor error counts as having no
    // data yet, not as a failure.
    for (const Case &c : {Case{"thrown", failing, "Couldn't load training load data"},
                          Case{"error", error, "Couldn't load training load data"},
                          Case{"empty", empty, "No training load data yet"}}) {
        SCOPED_TRACE(c.name);
        PmcWidgetContent content(c.loader);
        content.resize(400, 300);
        // isLoaded also turns true after a failed load, so this wait covers the three cases alike.
        ASSERT_TRUE(QTest::qWaitFor([&] { return content.isLoaded(); }));
        tavrolo::testing::settleEvents();
        auto *text = content.findChild<QLabel *>(QStringLiteral("performance-message-text"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), QString::fromLatin1(c.message));
    }
}

TEST(PmcWidgetContentTest, DataLaysOutAgainOnResizeWithoutALoad)
{
    // The loader counts through a reference, so the counter is declared before the widget and
    // outlives it.
    int loads = 0;
    PmcData data = buildPmcData(modelOf({{DateTime::now().startOfDay(), 80.0}}), DateTime::now());
    PmcWidgetContent content([&loads, data]() -> QCoro::Task<PmcLoadResult> {
        ++loads;
        co_return PmcLoadResult{data, std::nullopt};
    });
    content.resize(400, 200);
    content.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return content.shownLayout().has_value(); }));
    EXPECT_TRUE(content.shownLayout()->compact);
    // At 400 by 200 the height makes the card compact; at 400 by 400 it is not. The count staying
    // at 1 shows that a resize lays out the data already held and does not ask the loader again.
    content.resize(400, 400);
    tavrolo::testing::settleEvents();
    EXPECT_FALSE(content.shownLayout()->compact);
    EXPECT_EQ(loads, 1);
}

// --- power curves ---

TEST(PowerPaneDataTest, TheSportShown)
{
    // The cases below point to these two lists, so both must outlive the loop.
    const std::vector<QString> none;
    const std::vector<QString> two{QStringLiteral("cycling"), QStringLiteral("running")};

    struct Case
    {
        const char *configured;
        const std::vector<QString> *sports;
        std::optional<QString> primary;
        const char *shown;
    };

    // A configured sport wins if it is among the sports with data, or if there are none to compare
    // with. Otherwise the primary sport is taken, provided it is in the list: rowing gives way to
    // running, but the primary sport other is not listed and the result is cycling.
    for (const Case &c : {Case{"", &none, std::nullopt, "cycling"},
                          Case{"rowing", &none, std::nullopt, "rowing"},
                          Case{"running", &two, QStringLiteral("cycling"), "running"},
                          Case{"rowing", &two, QStringLiteral("running"), "running"},
                          Case{"", &two, QStringLiteral("other"), "cycling"}}) {
        SCOPED_TRACE(c.configured);
        EXPECT_EQ(resolvePowerPaneSport(QString::fromLatin1(c.configured), *c.sports, c.primary),
                  QString::fromLatin1(c.shown));
    }
}

TEST(PowerPaneDataTest, DurationsValuesDatesAndPeriods)
{
    QStringList labels;
    for (const std::int64_t seconds : training::powerCurveDurations) {
        labels << training_charts::formatPowerCurveDuration(seconds);
    }
    // The order matters beyond the labels: the duration dropdown is driven by index further down,
    // where entry 9 is the hour.
    EXPECT_EQ(labels.join(u' '), QStringLiteral("5s 15s 30s 1m 2m 5m 10m 20m 30m 1h"));

    EXPECT_EQ(formatRankingValue(350.0, 70.0, true), QStringLiteral("5.00 W/kg"));
    EXPECT_EQ(formatRankingValue(350.4, 70.0, false), QStringLiteral("350 W"));
    // Without a positive weight there is nothing sensible to divide by, so the value falls back to
    // watts even though watts per kilogram were asked for.
    EXPECT_EQ(formatRankingValue(350.0, 0.0, true), QStringLiteral("350 W"));
    EXPECT_EQ(formatRankingValue(350.0, -5.0, true), QStringLiteral("350 W"));

    const DateTime start = DateTime::local(2025, 3, 5, 9);
    // The second argument is the space given: from 240 on the year fits, at 239 it is dropped.
    EXPECT_EQ(formatRankingDate(start, 240), QStringLiteral("Mar 5, 2025"));
    EXPECT_EQ(formatRankingDate(start, 239), QStringLiteral("Mar 5"));

    // Half an hour into the new year is where a wrong year would show: the previous season must be
    // the whole of 2025, with 1 January 2026 as its excluded end.
    const DateTime newYear = DateTime::utc(2026, 1, 1, 0, 30);
    const training::PowerCurvePeriod season =
        powerRankingPeriod(PowerRankingRange::PreviousSeason, newYear);
    EXPECT_EQ(season.fromInclusive, DateTime::utc(2025, 1, 1));
    EXPECT_EQ(season.toExclusive, DateTime::utc(2026, 1, 1));
    const training::PowerCurvePeriod recent =
        powerRankingPeriod(PowerRankingRange::Last90Days, newYear);
    EXPECT_EQ(recent.toExclusive, newYear);
    // The 90 days are counted back from the moment and not from midnight, so this range starts on
    // 3 October 2025 at 00:30.
    EXPECT_EQ(recent.fromInclusive, newYear.subtract(std::chrono::hours(24 * 90)));
    EXPECT_FALSE(powerRankingPeriod(PowerRankingRange::AllTime, newYear).fromInclusive);
}

TEST(PowerPaneDataTest, NoBestEffortsAndNoSampleStoreLoadEmptyCurves)
{
    // Declared before the database so that the temporary folder is in place when the database is
    // made and is still there when it goes.
    tavrolo::testing::TempAppFolder folder;
    auto database = std::make_shared<database::TavroloDatabase>();
    // Both null arguments are accepted: the load yields empty curves and a weight of 70 kg instead
    // of failing, and the backfill still counts as attempted.
    auto source = std::make_shared<PowerPaneSource>(database, nullptr, nullptr);
    const PowerCurveDashboardData data = awaitTask(PowerPaneSource::load(
        source, {.sport = {}, .showRankings = true, .rankingDurationSeconds = 300}));
    EXPECT_FALSE(data.hasAnyData());
    EXPECT_DOUBLE_EQ(data.weightKg, 70.0);
    EXPECT_TRUE(source->backfillAttempted());
}

QCoro::Task<PowerCurveDashboardData> emptyPowerData(PowerPaneRequest)
{
    co_return PowerCurveDashboardData{};
}

TEST(PowerCurveDashboardPaneTest, EmptyDataShowsItsTextWithTheRankingControls)
{
    for (const bool rankings : {false, true}) {
        SCOPED_TRACE(rankings);
        PowerCurveDashboardPane pane({.sport = {}, .showRankings = rankings}, &emptyPowerData);
        ASSERT_TRUE(QTest::qWaitFor([&] { return pane.data().has_value(); }));
        auto *text = pane.findChild<QLabel *>(QStringLiteral("power-pane-empty"));
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), QStringLiteral("No power data yet"));
        // The controls stay with the empty text in the ranking view, so a duration or range
        // without efforts can still be changed for another.
        EXPECT_EQ(pane.findChild<QWidget *>(QStringLiteral("power-ranking-controls")) != nullptr,
                  rankings);
    }
}

TEST(PowerCurveDashboardPaneTest, AFailedLoadShowsItsMessage)
{
    PowerCurveDashboardPane pane({}, [](PowerPaneRequest) -> QCoro::Task<PowerCurveDashboardData> {
        throw std::runtime_error("no database");
        co_return PowerCurveDashboardData{};
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.hasFailed(); }));
    auto *text = pane.findChild<QLabel *>(QStringLiteral("performance-message-text"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(), QStringLiteral("Couldn't load power data"));
}

TEST(PowerCurveDashboardPaneTest, ChoicesLoadAgainAndRowsOpenTheirSession)
{
    // The loader and the open callback write to these two through references, so they stand before
    // the pane and outlive it.
    std::vector<PowerPaneRequest> requests;
    QString opened;
    PowerCurveDashboardData data;
    data.rankings = {{1, 350.0, QStringLiteral("s1"), DateTime::local(2025, 3, 5, 9)}};
    PowerCurveDashboardPane pane(
        {.sport = QStringLiteral("cycling"), .useWattsPerKg = true, .showRankings = true},
        [&requests, data](PowerPaneRequest request) -> QCoro::Task<PowerCurveDashboardData> {
            requests.push_back(request);
            co_return data;
        },
        [&opened](const QString &id) { opened = id; });
    pane.resize(300, 300);
    pane.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return pane.data().has_value(); }));
    auto *duration = pane.findChild<kit::TavroloDropdownButton<std::int64_t> *>(
        QStringLiteral("power-ranking-duration"));
    ASSERT_NE(duration, nullptr);
    // The pane starts at 5 minutes. Picking entry 9 switches to 1h, which has to reach the loader
    // as 3600 seconds in a second request, with the sport unchanged.
    EXPECT_EQ(duration->shownText(), QStringLiteral("5m"));
    duration->pickIndex(9);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.size() == 2; }));
    EXPECT_EQ(requests.back().rankingDurationSeconds, 3600);
    EXPECT_EQ(requests.back().sport, QStringLiteral("cycling"));

    // The unit alone redraws what is loaded.
    pane.setSettings({.sport = QStringLiteral("cycling"), .showRankings = true});
    // Proving that nothing was requested needs these event turns; without them a wrongly started
    // load could still be waiting when the count is read.
    tavrolo::testing::settleEvents();
    EXPECT_EQ(requests.size(), 2U);
    pane.setSettings({.sport = QStringLiteral("running"), .showRankings = true});
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests.size() == 3; }));
    // The chosen duration belongs to the pane and not to its settings, so it survives the change
    // of sport.
    EXPECT_EQ(requests.back().rankingDurationSeconds, 3600);
    tavrolo::testing::settleEvents();

    auto *value = pane.findChild<QLabel *>(QStringLiteral("power-ranking-value"));
    ASSERT_NE(value, nullptr);
    // The last settings leave out useWattsPerKg, so the row now shows plain watts although the
    // pane was created with watts per kilogram.
    EXPECT_EQ(value->text(), QStringLiteral("350 W"));
    auto *row = pane.findChild<QWidget *>(QStringLiteral("power-ranking-row"));
    ASSERT_NE(row, nullptr);
    QTest::mouseClick(row, Qt::LeftButton);
    EXPECT_EQ(opened, QStringLiteral("s1"));
}

TEST(PerformanceWidgetContentTest, TheModeChoosesThePane)
{
    // The registry is empty: choosing and building a pane must work without services. It is
    // declared before the content, which keeps using it, and so is destroyed after it.
    runtime::ServiceRegistry registry;
    auto spec = widget_spec::TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("w"), .presentation = PerformanceManagementPresentation{}});
    PerformanceWidgetContent content(spec, registry);
    EXPECT_NE(qobject_cast<PmcWidgetContent *>(content.pane()), nullptr);
    content.setSpec(spec.copyWith(
        {.presentation = PerformanceManagementPresentation{.mode = PerformanceWidgetMode::Power}}));
    EXPECT_NE(qobject_cast<PowerCurveDashboardPane *>(content.pane()), nullptr);
    // Lets loads started by the panes run while the registry and the content are still alive.
    tavrolo::testing::settleEvents();
}

// --- editor ---

TEST(PerformanceWidgetEditorTest, ModeAndPowerControls)
{
    std::vector<widget_spec::TavroloWidgetSpecV2> reported;
    const auto spec = widget_spec::TavroloWidgetSpecV2{}.copyWith(
        {.id = QStringLiteral("w"), .presentation = PerformanceManagementPresentation{}});
    PerformanceWidgetEditor editor(spec, [&reported](const widget_spec::TavroloWidgetSpecV2 &next) {
        reported.push_back(next);
    });
    PerformanceWidgetEditorState &state = editor.state();
    EXPECT_EQ(state.presentation().mode, PerformanceWidgetMode::Load);
    EXPECT_FALSE(state.showsPowerControls());
    EXPECT_EQ(editor.findChild<QWidget *>(QStringLiteral("performance-editor-sport")), nullptr);

    state.chooseMode(PerformanceWidgetMode::Power);
    // The editor puts in its power controls after the state change, so the event loop has to turn
    // before they can be found.
    tavrolo::testing::settleEvents();
    // One choice makes one report, and the reported spec keeps its id while the presentation
    // changes.
    ASSERT_EQ(reported.size(), 1U);
    EXPECT_EQ(reported.back().id(), QStringLiteral("w"));
    EXPECT_EQ(reported.back().presentation().as<PerformanceManagementPresentation>()->mode,
              PerformanceWidgetMode::Power);
    auto *sport = editor.findChild<kit::TavroloDropdownButton<QString> *>(
        QStringLiteral("performance-editor-sport"));
    ASSERT_NE(sport, nullptr);
    EXPECT_EQ(sport->shownText(), QStringLiteral("Auto"));
    EXPECT_FALSE(state.presentation().showRankings);
    EXPECT_FALSE(state.presentation().useWattsPerKg);
    EXPECT_NE(editor.findChild<QWidget *>(QStringLiteral("performance-editor-view")), nullptr);
    EXPECT_NE(editor.findChild<QWidget *>(QStringLiteral("performance-editor-unit")), nullptr);

    // Entry 2 is running, as the last report shows. The pick goes through the dropdown, while the
    // two choices after it act on the state directly.
    sport->pickIndex(2);
    state.chooseWattsPerKg(true);
    state.chooseMode(PerformanceWidgetMode::Load);
    // Back in the load mode the power settings stay in the presentation.
    const auto *last = reported.back().presentation().as<PerformanceManagementPresentation>();
    EXPECT_EQ(last->sport, QStringLiteral("running"));
    EXPECT_TRUE(last->useWattsPerKg);
    EXPECT_EQ(last->mode, PerformanceWidgetMode::Load);
}

TEST(PerformanceWidgetEditorTest, ForeignPresentationsAndUnknownSports)
{
    widget_spec::TavroloWidgetSpecV2 other;
    std::optional<widget_spec::TavroloWidgetSpecV2> reported;
    // A spec with another kind of presentation is edited from the defaults, in load mode. The
    // first choice then reports a spec whose view is performance management.
    PerformanceWidgetEditorState fromOther(
        other, [&reported](const widget_spec::TavroloWidgetSpecV2 &next) { reported = next; });
    EXPECT_EQ(fromOther.presentation().mode, PerformanceWidgetMode::Load);
    fromOther.chooseShowRankings(true);
    ASSERT_TRUE(reported);
    EXPECT_EQ(reported->view(), widget_spec::WidgetView::PerformanceManagement);

    const auto skiing = other.copyWith(
        {.presentation = PerformanceManagementPresentation{.mode = PerformanceWidgetMode::Power,
                                                           .sport = QStringLiteral("skiing")}});
    PerformanceWidgetEditorState state(skiing, [&reported](const auto &next) { reported = next; });
    // Skiing is not among the sports on offer, so the shown choice is empty. The stored value must
    // survive nonetheless: changing the unit reports skiing again, and it is replaced when a sport
    // is chosen.
    EXPECT_EQ(state.shownSport(), QString());
    state.chooseWattsPerKg(true);
    EXPECT_EQ(reported->presentation().as<PerformanceManagementPresentation>()->sport,
              QStringLiteral("skiing"));
    state.chooseSport(QStringLiteral("rowing"));
    EXPECT_EQ(state.shownSport(), QStringLiteral("rowing"));
    EXPECT_EQ(performanceSportLabel(QStringLiteral("rowing")), QStringLiteral("Rowing"));
}

} // namespace
} // namespace tavrolo::home
