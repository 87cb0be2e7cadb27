// The figures of the session page over every recorded activity file, as a user sees them
// opened straight from the import and again from the stores: they agree with each other and
// with the session they describe.
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/training/data/athlete_settings.h"
#include "features/training/data/queries/get_sessions.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/fit_parser/fit_parser.h"
#include "features/training/metric_source/get_sessions_for_range_map.h"
#include "features/training/model/training_session.h"
#include "features/training/recorded_file.h"
#include "features/training/tcx/tcx_parser.h"
#include "features/training/usecases/training_session_metric_steps.h"
#include "fit/fit_file.h"
#include "fit/messages/session_message.h"
#include "runtime/clock.h"
#include "runtime/service_registry.h"
#include "screens/routes/ui/my_routes_rules.h"
#include "screens/routes/ui/save_session_route.h"
#include "screens/training/charts/cumulative_hr_zone_notifier.h"
#include "screens/training/charts/training_multi_value_single_graph.h"
#include "screens/training/charts/zone_graph_rows.h"
#include "screens/training/details_view/efficiency_loads.h"
#include "screens/training/details_view/metric_statistics.h"
#include "screens/training/details_view/quick_trim_controller.h"
#include "screens/training/details_view/quick_trim_view.h"
#include "screens/training/details_view/session_hr_accumulation.h"
#include "screens/training/details_view/session_laps_table.h"
#include "support/await_task.h"
#include "support/file_io.h"
#include "support/files_under.h"
#include "support/fixtures.h"
#include "support/log_capture.h"
#include "support/memory_athlete_settings.h"
#include "support/registered_sample_store.h"
#include "support/temp_app_folder.h"

#include <QDirIterator>
#include <QTableWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

namespace tavrolo::training_details_view {
namespace {

using tavrolo::testing::awaitTask;
using training::TrainingSession;

using training::testing::parseRecordedFile;

/// One recorded file: the session as parsed, and as read back after the save.
struct Recorded
{
    QString name;
    TrainingSession parsed;
    TrainingSession stored;
};

/// Every recorded activity of the corpus, parsed, saved and read back once for the suite.
class RecordedSessionFiguresTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (tavrolo::testing::missingCorpus()) {
            return;
        }
        s = new Stores;
        training::registerTrainingSessionMetricSteps(s->registry);
        s->registry.put<training::AbstractAthleteSettingsRepository>(
            tavrolo::testing::athleteSettingsHolding(training::AthleteSettings::defaultSettings()));
        s->store = tavrolo::testing::openRegisteredSampleStore(s->registry);
        const tavrolo::testing::LogCapture quiet;
        training::SaveTrainingSessionUseCase save(s->database, s->registry);
        for (const QString &path :
             tavrolo::testing::filesUnder(tavrolo::testing::corpusDir(), {"*.fit", "*.tcx"})) {
            const auto parsed = parseRecordedFile(path);
            if (!parsed) {
                continue;
            }
            awaitTask(save.call({*parsed, true, true}));
            auto stored = awaitTask(
                training::getTrainingSessionById({s->database, s->registry}, parsed->id()));
            if (!stored) {
                continue;
            }
            // Two files of one recording (the same start) are one stored session: the later
            // file's.
            std::erase_if(s->recorded,
                          [&](const Recorded &file) { return file.parsed.id() == parsed->id(); });
            s->recorded.push_back({QFileInfo(path).fileName(), *parsed, std::move(*stored)});
        }
    }

    static void TearDownTestSuite()
    {
        if (s) {
            awaitTask(s->store->close());
        }
        delete s;
        s = nullptr;
    }

    void SetUp() override
    {
        TAVROLO_REQUIRE_CORPUS();
        ASSERT_GT(s->recorded.size(), 25U);
    }

    struct Stores
    {
        tavrolo::testing::TempAppFolder folder;
        database::TavroloDatabase database;
        runtime::ServiceRegistry registry;
        std::shared_ptr<samplestore::DuckDBService> store;
        std::vector<Recorded> recorded;
    };

    static const Recorded &named(const char *name)
    {
        for (const Recorded &file : s->recorded) {
            if (file.name == QLatin1String(name)) {
                return file;
            }
        }
        throw std::runtime_error(std::string("not in the corpus: ") + name);
    }

    static inline Stores *s = nullptr;
};

std::optional<double> number(const QString &text)
{
    bool ok = false;
    const double value = text.toDouble(&ok);
    return ok ? std::optional(value) : std::nullopt;
}

/// "5:30" as 330 seconds.
std::optional<double> paceSeconds(const QString &text)
{
    const auto parts = text.split(u':');
    if (parts.size() != 2) {
        return std::nullopt;
    }
    return parts[0].toDouble() * 60.0 + parts[1].toDouble();
}

const StatisticRow *rowOf(const std::vector<StatisticRow> &rows, const char *label)
{
    for (const StatisticRow &row : rows) {
        if (row.label == QLatin1String(label)) {
            return &row;
        }
    }
    return nullptr;
}

// The extremes of a row lie on either side of its average: for speed and heart rate by
// value, for pace by speed (the minimum is the slowest pace, the most seconds).
void expectOrdered(const std::vector<StatisticRow> &rows)
{
    for (const char *label : {"Speed", "Heart Rate"}) {
        SCOPED_TRACE(label);
        const StatisticRow *row = rowOf(rows, label);
        if (!row) {
            continue;
        }
        const auto min = number(row->min);
        const auto max = number(row->max);
        const auto average = number(row->average);
        if (min && average) {
            EXPECT_LE(*min, *average);
        }
        if (max && average) {
            EXPECT_LE(*average, *max);
        }
    }
    if (const StatisticRow *pace = rowOf(rows, "Pace")) {
        const auto slowest = paceSeconds(pace->min);
        const auto fastest = paceSeconds(pace->max);
        const auto average = paceSeconds(pace->average);
        if (slowest && average) {
            EXPECT_GE(*slowest, *average) << "pace";
        }
        if (fastest && average) {
            EXPECT_LE(*fastest, *average) << "pace";
        }
    }
}

TEST_F(RecordedSessionFiguresTest, StatisticsKeepEveryExtremeOnItsSideOfTheAverage)
{
    for (const Recorded &file : s->recorded) {
        SCOPED_TRACE(file.name.toStdString());
        for (const TrainingSession *session : {&file.parsed, &file.stored}) {
            SCOPED_TRACE(session == &file.parsed ? "parsed" : "stored");
            expectOrdered(metricStatisticRows(*session, false));
        }
    }
    // The 8-hour ride whose records all read 30 km/h while its session says 21.5 km/h.
    const Recorded &ride = named("big_activity.fit");
    for (const TrainingSession *session : {&ride.parsed, &ride.stored}) {
        const auto rows = metricStatisticRows(*session, false);
        ASSERT_NE(rowOf(rows, "Speed"), nullptr);
        EXPECT_EQ(rowOf(rows, "Speed")->min, QStringLiteral("21.5"));
        EXPECT_EQ(rowOf(rows, "Speed")->average, QStringLiteral("21.5"));
        ASSERT_NE(rowOf(rows, "Pace"), nullptr);
        EXPECT_EQ(rowOf(rows, "Pace")->average, QStringLiteral("2:47"));
        ASSERT_NE(rowOf(rows, "Heart Rate"), nullptr);
        EXPECT_EQ(rowOf(rows, "Heart Rate")->average, QStringLiteral("110"));
    }
}

// The calories a session shows are the ones its file's session messages give (the total over
// them), as imported and as stored; the 8-hour ride's file says 12824 kcal.
TEST_F(RecordedSessionFiguresTest, TheCaloriesAreTheFilesSessionTotal)
{
    int checked = 0;
    for (const QString &path :
         tavrolo::testing::filesUnder(tavrolo::testing::corpusDir(), {"*.fit"})) {
        const QString name = QFileInfo(path).fileName();
        const auto found = std::ranges::find(s->recorded, name, &Recorded::name);
        if (found == s->recorded.end()) {
            continue;
        }
        SCOPED_TRACE(name.toStdString());
        const auto bytes = tavrolo::testing::readFileByteVector(path);
        const auto file = fit::FitFile::fromBytes(bytes);
        if (!file.isSuccess()) {
            continue;
        }
        std::optional<std::int64_t> total;
        for (const auto &record : file->records()) {
            const auto *data = record.dataMessage();
            const auto session = data ? fit::SessionMessage::from(*data) : std::nullopt;
            if (session && session->totalCalories()) {
                total = total.value_or(0) + *session->totalCalories();
            }
        }
        if (!total || found->parsed.id() != found->stored.id()) {
            continue;
        }
        ++checked;
        EXPECT_EQ(found->parsed.caloriesTotal(), *total);
        EXPECT_EQ(found->stored.caloriesTotal(), *total);
    }
    EXPECT_GT(checked, 10);
    EXPECT_EQ(named("big_activity.fit").stored.caloriesTotal(), 12824);
}

// Opened from the import or from the stores, the averages read the same.
TEST_F(RecordedSessionFiguresTest, TheImportedAndTheStoredSessionShowTheSameAverages)
{
    for (const Recorded &file : s->recorded) {
        SCOPED_TRACE(file.name.toStdString());
        const auto parsed = metricStatisticRows(file.parsed, false);
        const auto stored = metricStatisticRows(file.stored, false);
        for (const char *label : {"Pace", "Heart Rate", "Speed"}) {
            const StatisticRow *before = rowOf(parsed, label);
            const StatisticRow *after = rowOf(stored, label);
            if (before && after && before->average != QLatin1String("-")
                && after->average != QLatin1String("-")) {
                EXPECT_EQ(before->average, after->average) << label;
            }
        }
    }
    const auto edge810 =
        metricStatisticRows(named("Edge810-Vector-2013-08-16-15-35-10.fit").stored, false);
    ASSERT_NE(rowOf(edge810, "Pace"), nullptr);
    EXPECT_EQ(rowOf(edge810, "Pace")->average, QStringLiteral("1:54")); // 31.7 km/h
}

// The best pace is the pace of the top speed the Speed row shows, opened from the import or
// from the stores alike: never a multisport file's slowest lap best (13:38 min/km for a race
// whose ride went 61 km/h) nor a stored slowest sample.
TEST_F(RecordedSessionFiguresTest, TheBestPaceIsThePaceOfTheTopSpeed)
{
    for (const Recorded &file : s->recorded) {
        SCOPED_TRACE(file.name.toStdString());
        for (const TrainingSession *session : {&file.parsed, &file.stored}) {
            SCOPED_TRACE(session == &file.parsed ? "parsed" : "stored");
            const auto rows = metricStatisticRows(*session, false);
            const StatisticRow *pace = rowOf(rows, "Pace");
            if (!pace || !(session->speedMax() > 0.0)) {
                continue;
            }
            const double fastest = 1000.0 / session->speedMax();
            EXPECT_EQ(
                pace->max,
                statisticPaceText(std::min(
                    fastest, session->paceAverage() > 0.0 ? session->paceAverage() : fastest)));
        }
        const auto parsedRows = metricStatisticRows(file.parsed, false);
        const auto storedRows = metricStatisticRows(file.stored, false);
        const StatisticRow *parsed = rowOf(parsedRows, "Pace");
        const StatisticRow *stored = rowOf(storedRows, "Pace");
        if (parsed && stored && file.parsed.speedMax() > 0.0 && file.stored.speedMax() > 0.0
            && file.parsed.speedMax() == file.stored.speedMax()) {
            EXPECT_EQ(parsed->max, stored->max);
        }
    }
    const auto raceRows =
        metricStatisticRows(named("activity-large-fenxi2-multisport.fit").parsed, false);
    const StatisticRow *race = rowOf(raceRows, "Pace");
    ASSERT_NE(race, nullptr);
    EXPECT_EQ(race->max, QStringLiteral("0:59"));
}

// A pace maximum is the best pace, the pace of the top speed beside it, wherever it is written
// or read: the import's session and laps, the stored session and laps a script gets, the
// session page, and the metric queries of dashboards and the local API.
TEST_F(RecordedSessionFiguresTest, EveryPaceMaximumIsThePaceOfTheTopSpeed)
{
    const auto rows = awaitTask(training::getTrainingSessionsForRangeMap(
        s->database,
        s->registry,
        common::DateTime::local(1990, 1, 1),
        common::DateTime::local(2040, 1, 1),
        {.athleteSettings = training::AthleteSettings::defaultSettings(),
         .variables = {QStringLiteral("training.pace_max")}}));
    const auto paceOfTopSpeed = [](double pace, double topSpeed) {
        return !(topSpeed > 0.0) || std::abs(pace * topSpeed - 1000.0) < 1e-6;
    };
    int compared = 0;
    for (const Recorded &file : s->recorded) {
        SCOPED_TRACE(file.name.toStdString());
        for (const TrainingSession *session : {&file.parsed, &file.stored}) {
            SCOPED_TRACE(session == &file.parsed ? "parsed" : "stored");
            EXPECT_PRED2(paceOfTopSpeed, session->paceMax(), session->speedMax());
            for (const training::TrainingSubSession &sub : session->sessions()) {
                for (const training::Lap &lap : sub.laps()) {
                    EXPECT_PRED2(paceOfTopSpeed, lap.paceMax(), lap.speedMax());
                }
            }
        }
        // The map a script gets, the metric query's row and the session page of one session.
        const nlohmann::ordered_json map = file.stored.toMapDomainPrefixed();
        const double scripts =
            map.value(file.stored.integration().toStdString() + ".training.pace_max", 0.0);
        const auto row = std::find_if(rows.begin(), rows.end(), [&](const metric_query::Row &r) {
            return r.value(u"id") == metric_query::Value(file.stored.id());
        });
        ASSERT_NE(row, rows.end());
        if (!row->contains(u"training.pace_max")) {
            EXPECT_EQ(scripts, 0.0);
            continue;
        }
        ++compared;
        EXPECT_NEAR(row->value(u"training.pace_max").toDouble(), scripts, 1e-6);
        const auto statistics = metricStatisticRows(file.stored, false);
        if (const StatisticRow *pace = rowOf(statistics, "Pace");
            pace && file.stored.speedMax() > 0.0 && scripts <= file.stored.paceAverage()) {
            EXPECT_EQ(pace->max, statisticPaceText(scripts));
        }
    }
    EXPECT_GT(compared, 10);
    // The best pace is faster than the average: a ride's and a run's.
    for (const char *name : {"Edge810-Vector-2013-08-16-15-35-10.fit", "garmin-fenix-5-run.fit"}) {
        SCOPED_TRACE(name);
        const TrainingSession &stored = named(name).stored;
        EXPECT_GT(stored.paceMax(), 0.0);
        EXPECT_LT(stored.paceMax(), stored.paceAverage());
    }
}

TEST_F(RecordedSessionFiguresTest, LapsWithHeartRateSamplesCarryTheirHeartRate)
{
    for (const Recorded &file : s->recorded) {
        SCOPED_TRACE(file.name.toStdString());
        for (const TrainingSession *session : {&file.parsed, &file.stored}) {
            SCOPED_TRACE(session == &file.parsed ? "parsed" : "stored");
            for (const auto &sub : session->sessions()) {
                for (const auto &lap : sub.laps()) {
                    const auto heartRates = lap.hrSamples().values();
                    if (std::none_of(heartRates.begin(), heartRates.end(), [](auto bpm) {
                            return bpm > 0;
                        })) {
                        continue;
                    }
                    EXPECT_GT(lap.hrAverage(), 0) << lap.id().toStdString();
                    EXPECT_GE(lap.hrMax(), lap.hrAverage()) << lap.id().toStdString();
                }
            }
        }
    }
    const TrainingSession &ride = named("big_activity.fit").stored;
    EXPECT_EQ(ride.hrAverage(), 110);
    EXPECT_EQ(ride.sessions().front().laps().front().hrAverage(), 110);
}

TEST_F(RecordedSessionFiguresTest, ZoneAccumulationEndsAtTheSessionsDuration)
{
    for (const Recorded &file : s->recorded) {
        SCOPED_TRACE(file.name.toStdString());
        const TrainingSession &session = file.stored;
        if (!session.hasHrSamples()) {
            continue;
        }
        training_charts::CumulativeHRZoneNotifier notifier(
            settings::AthleteSettings{}, sessionSamplesLoader(s->registry, session));
        awaitTask(notifier.loadSessionData(session.id()));
        ASSERT_TRUE(notifier.data().has_value())
            << notifier.error().value_or(QString()).toStdString();
        const auto &data = *notifier.data();
        const auto duration =
            std::chrono::duration_cast<std::chrono::seconds>(session.duration()).count();
        double minutes = 0.0;
        std::int64_t end = 0;
        for (const auto &[zone, points] : data.points) {
            if (points.empty()) {
                continue;
            }
            minutes += points.back().minutes;
            end = std::max<std::int64_t>(end,
                                         std::chrono::duration_cast<std::chrono::seconds>(
                                             points.back().timestamp.difference(data.startTime))
                                             .count());
        }
        // Laps may end a few seconds after their session.
        EXPECT_LE(end, duration + 5);
        EXPECT_LE(minutes, (static_cast<double>(duration) + 5.0) / 60.0);
    }
}

TEST_F(RecordedSessionFiguresTest, TheEvenSplitsHalvesAddUpToTheSession)
{
    int splits = 0;
    for (const Recorded &file : s->recorded) {
        SCOPED_TRACE(file.name.toStdString());
        const TrainingSession &session = file.stored;
        const auto split = awaitTask(loadSessionSplit(s->store, session));
        if (!split) {
            continue;
        }
        ++splits;
        const auto seconds = [](common::Microseconds span) {
            return std::chrono::duration_cast<std::chrono::seconds>(span).count();
        };
        EXPECT_LE(seconds(split->firstHalfDuration) + seconds(split->secondHalfDuration),
                  seconds(session.duration()) + 5);
    }
    EXPECT_GT(splits, 20);
    const TrainingSession &ride = named("big_activity.fit").stored;
    const auto split = awaitTask(loadSessionSplit(s->store, ride));
    ASSERT_TRUE(split.has_value());
    // 8:34:37 in two halves of about 4:17 each, not two of 8:34.
    EXPECT_NEAR(static_cast<double>(split->firstHalfDuration.count()) / 1e6, 15438.0, 2.0);
}

// A ride of 6:33:15 with 44 minutes of stops, whose heart rate starts late and whose one lap
// starts with it.
constexpr const char *lateHeartRateRide = "2019-02-17-062644-ELEMNT-297E-195-0.fit";

// A route saved from a ride, opened from the import or from the stores, has the session's
// sport as the stores read it and, where the track moves, about the session's distance.
TEST_F(RecordedSessionFiguresTest, ARouteSavedFromASessionHasItsDistanceAndSport)
{
    const char *moving[] = {"Edge810-Vector-2013-08-16-15-35-10.fit",
                            "2019-02-17-062644-ELEMNT-297E-195-0.fit",
                            "garmin-edge-500-activity.fit",
                            "null_compressed_speed_dist.fit",
                            "2013-02-06-12-11-14.fit",
                            "test.tcx",
                            "sup_activity_1.tcx"};
    for (const char *name : moving) {
        SCOPED_TRACE(name);
        const Recorded &file = named(name);
        for (const TrainingSession *session : {&file.parsed, &file.stored}) {
            SCOPED_TRACE(session == &file.parsed ? "parsed" : "stored");
            const tavrolo::testing::LogCapture quiet;
            const auto route = awaitTask(routes::saveRouteFromSession(
                s->database, s->store, QStringLiteral("route"), *session));
            ASSERT_TRUE(route.isSuccess());
            EXPECT_EQ(route.value().sportType, file.stored.type());
            EXPECT_NEAR(route.value().totalDistance.value_or(0.0),
                        file.stored.totalDistance(),
                        0.03 * file.stored.totalDistance());
            if (file.stored.ascentTotal() > 0.0) {
                EXPECT_NEAR(
                    route.value().elevationGain.value_or(0.0), file.stored.ascentTotal(), 0.01);
            }
        }
    }
    // The ride of 78.94 km and 185 m: its route reads the same, not 81.2 km and 401 m.
    for (const TrainingSession *session :
         {&named(lateHeartRateRide).parsed, &named(lateHeartRateRide).stored}) {
        const tavrolo::testing::LogCapture quiet;
        const auto route = awaitTask(
            routes::saveRouteFromSession(s->database, s->store, QStringLiteral("route"), *session));
        ASSERT_TRUE(route.isSuccess());
        EXPECT_NEAR(route.value().totalDistance.value_or(0.0), session->totalDistance(), 0.01);
        EXPECT_TRUE(routes::routeInformationLine(route.value()).contains(QStringLiteral("↑185 m")))
            << routes::routeInformationLine(route.value()).toStdString();
    }
}

// The fenix 2 multisport file lists its first three laps under a summary leg of its first
// hours and again under their own legs.
constexpr const char *multisportFile = "activity-large-fenxi2-multisport.fit";

TEST_F(RecordedSessionFiguresTest, AMultisportSessionListsEachLapOnceUnderItsOwnLeg)
{
    const TrainingSession &session = named(multisportFile).stored;
    SessionLapsTable view(session, false, false);
    auto *table = view.findChild<QTableWidget *>(QStringLiteral("laps_table"));
    ASSERT_NE(table, nullptr);
    QStringList lapNumbers;
    QStringList headings;
    for (int row = 0; row < table->rowCount(); ++row) {
        if (table->columnSpan(row, 0) > 1) {
            headings << table->item(row, 0)->text();
        } else {
            lapNumbers << table->item(row, 0)->text();
        }
    }
    EXPECT_EQ(lapNumbers,
              QStringList({QStringLiteral("1"),
                           QStringLiteral("2"),
                           QStringLiteral("3"),
                           QStringLiteral("4"),
                           QStringLiteral("5"),
                           QStringLiteral("6")}));
    EXPECT_EQ(headings,
              QStringList({QStringLiteral("Transition"),
                           QStringLiteral("Running"),
                           QStringLiteral("Transition"),
                           QStringLiteral("Running"),
                           QStringLiteral("Transition"),
                           QStringLiteral("Cycling")}));
    // A file of one sport keeps its plain rows.
    SessionLapsTable ride(named("Edge810-Vector-2013-08-16-15-35-10.fit").stored, false, false);
    auto *rideTable = ride.findChild<QTableWidget *>(QStringLiteral("laps_table"));
    ASSERT_NE(rideTable, nullptr);
    EXPECT_EQ(rideTable->rowCount(), 8);
}

TEST_F(RecordedSessionFiguresTest, AMultisportSessionsZoneSharesMakeTheWholeTimeWithHeartRate)
{
    const TrainingSession &session = named(multisportFile).stored;
    const auto &zones = session.hrDurationInZones();
    ASSERT_FALSE(zones.isEmpty());
    const auto rows = training_charts::zoneGraphRows(
        training_charts::ZoneGraphData::heartRate(
            training_charts::measuredZoneTime(zones, session.duration()),
            zones,
            settings::AthleteSettings{}.heartRateZones),
        false);
    double percent = 0.0;
    for (const auto &row : rows) {
        percent += row.valueSuffix.value_or(QString()).remove(u'%').trimmed().toDouble();
    }
    EXPECT_NEAR(percent, 100.0, 2.0);
}

TEST_F(RecordedSessionFiguresTest, AltitudesBelowTheSeaAreShown)
{
    for (const TrainingSession *session :
         {&named(multisportFile).parsed, &named(multisportFile).stored}) {
        const auto rows = metricStatisticRows(*session, false);
        const StatisticRow *altitude = rowOf(rows, "Altitude");
        ASSERT_NE(altitude, nullptr);
        EXPECT_EQ(altitude->min, QStringLiteral("-20")); // -19.6 m
        EXPECT_EQ(altitude->max, QStringLiteral("721"));
    }
}

TEST_F(RecordedSessionFiguresTest, TheTrimViewStartsFromTheWholeSessionItsPageShows)
{
    const struct
    {
        const char *file;
        const char *original;
    } cases[] = {{lateHeartRateRide, "06:33:15 • 78.94 km"},
                 {multisportFile, "06:05:07 • 69.83 km"},
                 {"Edge810-Vector-2013-08-16-15-35-10.fit", "01:18:20 • 41.34 km"}};

    for (const auto &file : cases) {
        SCOPED_TRACE(file.file);
        QuickTrimController trim(named(file.file).stored, runtime::Clock::shared(), nullptr);
        EXPECT_EQ(trim.originalText(), QString::fromUtf8(file.original));
        EXPECT_EQ(trim.afterTrimText(), trim.originalText()) << "the whole range selected";
        trim.setRange(0.0, 0.5);
        const double half = trim.afterTrimText().section(u' ', 2, 2).toDouble();
        const double whole = trim.originalText().section(u' ', 2, 2).toDouble();
        EXPECT_GT(half, 0.2 * whole);
        EXPECT_LT(half, whole);
    }
}

// The trim view's chart opens on the series and axes of the session page's chart, not on every
// series with the distance's metres beside them.
TEST_F(RecordedSessionFiguresTest, TheTrimChartDrawsTheSeriesTheSessionPageOpensWith)
{
    const TrainingSession &ride = named(lateHeartRateRide).stored;
    QuickTrimView view(ride, {}, s->registry);
    auto *chart = view.findChild<training_charts::TrainingMultiValueSingleGraph *>(
        QStringLiteral("trim_chart"));
    ASSERT_NE(chart, nullptr);
    QStringList names;
    for (const auto &series : chart->seriesConfigs()) {
        names << series.name;
    }
    EXPECT_EQ(names.size(), 2) << names.join(u',').toStdString();
    for (const auto &series : chart->seriesConfigs()) {
        EXPECT_FALSE(series.name.contains(QStringLiteral("istance"))) << series.name.toStdString();
    }
}

// The ride's one lap holds its 44 minutes of stops: the laps table reads the lap's own
// average, as the statistics read the session's.
TEST_F(RecordedSessionFiguresTest, TheLapsAndTheStatisticsGiveOneAverageSpeed)
{
    const TrainingSession &ride = named(lateHeartRateRide).stored;
    const auto rows = metricStatisticRows(ride, false);
    const StatisticRow *speed = rowOf(rows, "Speed");
    ASSERT_NE(speed, nullptr);
    EXPECT_EQ(speed->average, QStringLiteral("21.1"));
    SessionLapsTable view(ride, false, false);
    auto *table = view.findChild<QTableWidget *>(QStringLiteral("laps_table"));
    ASSERT_NE(table, nullptr);
    const auto column =
        static_cast<int>(view.visibleColumnIds().indexOf(QStringLiteral("avgSpeed")));
    ASSERT_GE(column, 0);
    ASSERT_EQ(table->rowCount(), 1);
    EXPECT_EQ(table->item(0, column)->text(), speed->average);
}

// The pool swim's heart rate, which its strap stored apart from the records, reaches the
// stored session: samples for the chart, seconds in the zones, and statistics whose extremes
// come from the samples and, for pace, speed and cadence, from the laps.
TEST_F(RecordedSessionFiguresTest, APoolSwimShowsTheHeartRateItsStrapStored)
{
    const TrainingSession &swim = named("activity_poolswim_with_hr.fit").stored;
    EXPECT_TRUE(swim.hasHrSamples());
    common::Microseconds inZones{0};
    for (const auto &entry : swim.hrDurationInZones().entries()) {
        inZones += entry.second;
    }
    EXPECT_GT(inZones, std::chrono::minutes(30));
    const auto rows = metricStatisticRows(swim, false);
    for (const char *label : {"Pace", "Heart Rate", "Speed", "Cadence"}) {
        SCOPED_TRACE(label);
        const StatisticRow *row = rowOf(rows, label);
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->min, row->average);
        EXPECT_NE(row->max, row->average);
        EXPECT_NE(row->max, QStringLiteral("-"));
    }
}

} // namespace
} // namespace tavrolo::training_details_view
