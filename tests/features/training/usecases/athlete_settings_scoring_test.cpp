/*
 * Checks, on two recorded FIT files, that the stored athlete settings decide a session's effort
 * scores, heart-rate zone times and reported threshold changes. Expected values come from formulas
 * written out here for the heart-rate impulse and the zones, and from direct calculator calls for
 * the power and pace scores. A table of settings drives the main test: each entry is saved through
 * the repository, loaded back and used for scoring, then both recordings are saved while a
 * notifier collects the changes. Two further tests make one metric table refuse inserts, and
 * rewrite the ride as TCX text to score it by power.
 */
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/settings/athlete_settings_repository.h"
#include "features/training/capacity/threshold_change_notifier.h"
#include "features/training/capacity/uuid_generator.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/effort/training_load_calculator.h"
#include "features/training/fit_parser/fit_parser.h"
#include "features/training/model/training_session.h"
#include "features/training/tcx/tcx_parser.h"
#include "features/training/usecases/training_session_metric_steps.h"
#include "features/training/util/sport_classifier.h"
#include "features/training/zones/zone_series.h"
#include "runtime/service_registry.h"
#include "support/await_task.h"
#include "support/file_io.h"
#include "support/fixtures.h"
#include "support/log_capture.h"
#include "support/registered_sample_store.h"
#include "support/temp_app_folder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>

namespace tavrolo::training {
namespace {

using settings::AthleteGender;
using tavrolo::testing::awaitTask;

// The score a lap is expected to carry: Trimp from heart rate, Rss from pace against `ftpa`, Tss
// from power against `ftp`.
enum class Score { Trimp, Rss, Tss };

const QString recordedRun = QStringLiteral("python-fitparse/developer-types-sample.fit");
const QString recordedRide = QStringLiteral("python-fitparse/null_compressed_speed_dist.fit");

// Throws instead of returning an empty session, with which the lap loops of the tests would run
// zero times and check nothing.
TrainingSession parseRecording(const QString &name)
{
    const QByteArray data = tavrolo::testing::readFileBytes(tavrolo::testing::fixturePath(name));
    const auto *bytes = reinterpret_cast<const std::uint8_t *>(data.constData());
    // The view is built from a pointer into `data`, so `data` has to stay alive and unchanged
    // while the parser reads.
    auto result = fit_parser::parseFit(fit::ByteView(bytes, static_cast<std::size_t>(data.size())));
    // Two layers can be empty: the parse may fail, or succeed without a session. The double
    // dereference below is valid once both are ruled out.
    if (!result || !result->has_value())
        throw std::runtime_error("unreadable recording " + name.toStdString());
    return **result;
}

// Banister's impulse written out: each interval scored by the heart rate at its start.
double handTrimp(const IntSeries &heartRates, const AthleteSettings &settings)
{
    const double resting = static_cast<double>(settings.restingHeartRate.value_or(60));
    // Divisor of the loop below, so the maximum has to lie above the resting rate: 180 and 60 give
    // a reserve of 120.
    const double reserve = static_cast<double>(settings.maxHeartRate) - resting;
    // Any gender besides male and female takes the third pair, the midpoint of the other two:
    // (0.64 + 1.09) / 2 = 0.865 and (1.92 + 1.67) / 2 = 1.795.
    const auto [k, y] = settings.gender == AthleteGender::male     ? std::pair{0.64, 1.92}
                        : settings.gender == AthleteGender::female ? std::pair{1.09, 1.67}
                                                                   : std::pair{0.865, 1.795};
    double sum = 0.0;
    // The last sample opens no interval, so a series of none or one scores 0. `i + 1 < size()`
    // also holds up for an empty series, where an unsigned `size() - 1` would wrap around.
    for (std::size_t i = 0; i + 1 < heartRates.size(); ++i) {
        // The integer division drops the fraction of a second of each interval before the sum: two
        // intervals of 1.5 s count as 2 s, not 3 s.
        const double minutes =
            static_cast<double>((heartRates.micros()[i + 1] - heartRates.micros()[i]) / 1'000'000)
            / 60.0;
        // Share of the heart-rate reserve in use. A rate below resting adds nothing, and one above
        // the maximum counts as the maximum.
        const double x =
            std::clamp((static_cast<double>(heartRates.valueAt(i)) - resting) / reserve, 0.0, 1.0);
        // With resting 60, maximum 180 and the male pair, one minute at 120 bpm gives x = 0.5 and
        // adds 0.5 * 0.64 * exp(0.96), about 0.84.
        sum += minutes * x * k * std::exp(y * x);
    }
    return sum;
}

// Seconds per heart-rate zone, written out for zones that do not overlap: below the first
// zone counts for it, above the last for the last.
std::vector<std::int64_t> handZoneSeconds(const IntSeries &heartRates,
                                          const std::vector<HeartRateZone> &zones)
{
    // Kept in microseconds until the end, so fractions add up within a zone: two intervals of 1.5
    // s give 3 s here, unlike in `handTrimp`.
    std::vector<std::int64_t> micros(zones.size(), 0);
    for (std::size_t i = 0; i + 1 < heartRates.size(); ++i) {
        const std::int64_t bpm = heartRates.valueAt(i);
        // Start value for a rate that no zone contains. `front()` and `size() - 1` need at least
        // one zone.
        std::size_t zone = bpm < zones.front().lowerBound ? 0 : zones.size() - 1;
        for (std::size_t z = 0; z < zones.size(); ++z) {
            // Both bounds belong to the zone: with the custom zones below, 120 bpm falls in the
            // first and 121 bpm in the second.
            if (zones[z].lowerBound <= bpm && bpm <= zones[z].upperBound)
                zone = z;
        }
        micros[zone] += heartRates.micros()[i + 1] - heartRates.micros()[i];
    }
    // Cut to whole seconds once per zone, after the sum.
    for (std::int64_t &value : micros)
        value /= 1'000'000;
    return micros;
}

// Effort series are running totals, so the last value is the score of the whole lap. An empty
// series gives 0.0, which `expectedLapScore` takes as no score.
double lastOf(const RealSeries &series)
{
    return series.isEmpty() ? 0.0 : series.valueAt(series.size() - 1);
}

double expectedLapScore(const Lap &lap, Score score, const AthleteSettings &settings)
{
    // For `Score::Trimp` neither branch below applies, so the value stays 0.0 and the return line
    // picks the impulse.
    double value = 0.0;
    if (score == Score::Tss)
        value = lastOf(
            TrainingLoadCalculator::calculateTSS(lap.powerSamples(), settings.ftp, lap.duration()));
    if (score == Score::Rss)
        value = lastOf(
            TrainingLoadCalculator::calculateRSS(lap.paceSamples(), settings.ftpa, lap.duration()));
    // A lap too short for the power or pace score falls back to the impulse.
    return value != 0.0 ? value : handTrimp(lap.hrSamples(), settings);
}

// One row of the table: the settings to store, the score each recording must then get, and the
// number of changes its saving must report.
struct SettingsCase
{
    // Shown by SCOPED_TRACE, so that a failed check names its row.
    const char *name;
    AthleteSettings settings;
    Score runScore;
    Score rideScore;
    /// Threshold changes reported by saving the run, then the ride (no VO2max is recorded in
    /// either file, so none comes from recent sessions).
    std::size_t runChanges;
    std::size_t rideChanges;
};

// Adjoining whole-number zones without gap or overlap, as `handZoneSeconds` requires; a rate above
// 220 still counts for the last.
std::vector<HeartRateZone> threeHeartRateZones()
{
    return {{QStringLiteral("Low"), 0, 120},
            {QStringLiteral("Mid"), 121, 150},
            {QStringLiteral("High"), 151, 220}};
}

std::vector<SettingsCase> settingsCases()
{
    // Starts from default settings and lets the callback alter single fields, so each row states
    // just what differs from the defaults.
    const auto with = [](auto change) {
        AthleteSettings settings;
        change(settings);
        return settings;
    };
    return {
        {"defaults (male, FTP 250)", {}, Score::Trimp, Score::Tss, 0, 0},
        {"female, resting 50",
         with([](AthleteSettings &s) {
             s.gender = AthleteGender::female;
             s.restingHeartRate = 50;
         }),
         Score::Trimp,
         Score::Tss,
         0,
         0},
        {"other, custom zones",
         with([](AthleteSettings &s) {
             s.gender = AthleteGender::other;
             s.heartRateZones = threeHeartRateZones();
         }),
         Score::Trimp,
         Score::Tss,
         0,
         0},
        {"threshold pace 300 s/km, VO2max 45",
         with([](AthleteSettings &s) {
             s.ftpa = 300;
             s.vo2max = 45.0;
         }),
         // The run: its FTPa of 520 s/km is 73 % above the setting, and the VO2max of that
         // FTPa (v = 115.4 m/min: 17.8) 60 % below 45. The ride: no FTPa; the VO2max of the
         // setting's 300 s/km (v = 200 m/min: 36.0) is 20 % below 45.
         Score::Rss,
         Score::Tss,
         2,
         1},
        {"LTHR 120, FTP 180",
         with([](AthleteSettings &s) {
             s.lthr = 120;
             s.ftp = 180;
         }),
         // Both recordings last over 30 minutes: the run's second half averages 136 bpm
         // (13 % above 120), the ride's heart rate stays far below it.
         Score::Trimp,
         Score::Tss,
         1,
         1},
    };
}

class AthleteSettingsScoringTest : public ::testing::Test
{
protected:
    // Fills the registry before a test saves anything. The repository registered here is the one
    // the tests write settings to, and the notifier is the one `changesOnSaving` counts.
    void SetUp() override
    {
        registerTrainingSessionMetricSteps(m_registry);
        m_store = tavrolo::testing::openRegisteredSampleStore(m_registry);
        m_registry.put<UuidGenerator>(std::make_shared<UuidGenerator>());
        m_registry.put<ThresholdChangeNotifier>(m_notifier);
        m_registry.put<settings::AbstractAthleteSettingsRepository>(m_repository);
    }

    // Runs before the fixture's members are destroyed, so the store is closed while the temporary
    // folder still exists.
    void TearDown() override { awaitTask(m_store->close()); }

    /// The threshold changes that saving the recording reports.
    std::size_t changesOnSaving(const TrainingSession &session)
    {
        // The notifier lives as long as the fixture and gathers changes across saves, so one
        // save's share is the difference in size.
        const std::size_t before = m_notifier->changes().size();
        SaveTrainingSessionUseCase useCase(*m_database, m_registry);
        const auto saved = awaitTask(useCase.call({session, true, true}));
        // A failed save marks the test as failed but does not stop it; the count is still
        // returned.
        EXPECT_TRUE(saved.when([] { return true; },
                               [](const SaveTrainingSessionFailure &) { return false; }));
        return m_notifier->changes().size() - before;
    }

    // Members are built in this order and destroyed in reverse: the folder comes before the
    // database, and the database before the repository that receives it.
    tavrolo::testing::TempAppFolder m_folder;
    std::shared_ptr<database::TavroloDatabase> m_database =
        std::make_shared<database::TavroloDatabase>();
    runtime::ServiceRegistry m_registry;
    std::shared_ptr<samplestore::DuckDBService> m_store;
    std::shared_ptr<ThresholdChangeNotifier> m_notifier =
        std::make_shared<ThresholdChangeNotifier>();
    std::shared_ptr<settings::SqliteAthleteSettingsRepository> m_repository =
        std::make_shared<settings::SqliteAthleteSettingsRepository>(m_database);
};

TEST_F(AthleteSettingsScoringTest, StoredSettingsDecideScoresZonesAndThresholdChanges)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRun);
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    // Parsed once, outside the loop, because parsing takes no settings; the same two sessions
    // serve each row.
    const TrainingSession run = parseRecording(recordedRun);
    const TrainingSession ride = parseRecording(recordedRide);

    for (const SettingsCase &c : settingsCases()) {
        SCOPED_TRACE(c.name);
        awaitTask(m_repository->saveSettings(c.settings));
        // What every consumer reads: the stored row, all of it.
        const AthleteSettings settings = awaitTask(m_repository->loadAthleteSettings());
        // Fatal on purpose: if a field were lost in storage, the scores below would be compared
        // under the wrong settings.
        ASSERT_EQ(settings, c.settings);

        // Pointers keep the sessions from being copied into the list. The first element spells out
        // `std::pair`, which fixes the type for the second.
        for (const auto &[session, score] : {std::pair{&run, c.runScore}, {&ride, c.rideScore}}) {
            SCOPED_TRACE(session->type().toStdString());
            const TrainingSession scored =
                TrainingLoadCalculator::calculateEffortForSession(*session, settings);
            // Guards against the fallback in `expectedLapScore`. If each lap fell back to the
            // impulse, the comparisons would still agree although power or pace was never used, so
            // at least one lap must expect a value that differs from its impulse.
            bool scoredAsTable = false;
            for (const TrainingSubSession &subSession : scored.sessions()) {
                for (const Lap &lap : subSession.laps()) {
                    const double expected = expectedLapScore(lap, score, settings);
                    // The tolerance grows with the score: 5e-8 for a score of 50. For an expected
                    // 0 it is 0, and the lap must match exactly.
                    EXPECT_NEAR(lastOf(lap.effortScoreSamples()), expected, 1e-9 * expected);
                    scoredAsTable = scoredAsTable
                                    || (score == Score::Trimp
                                        || expected != handTrimp(lap.hrSamples(), settings));
                    // Whole seconds, compared exactly and zone by zone, under the zones loaded
                    // from the database.
                    EXPECT_EQ(zones::heartRateZoneSeconds(lap.hrSamples(), settings.heartRateZones),
                              handZoneSeconds(lap.hrSamples(), settings.heartRateZones));
                }
            }
            EXPECT_TRUE(scoredAsTable);
        }
        // The run is saved before the ride, the order for which the table gives its counts.
        EXPECT_EQ(changesOnSaving(run), c.runChanges);
        EXPECT_EQ(changesOnSaving(ride), c.rideChanges);
    }
}

// The best efforts and the capacity estimates of a save are written together; a failure of
// one leaves the other stored, the session's rows too, and is logged.
TEST_F(AthleteSettingsScoringTest, AFailingMetricWriteLeavesTheOtherStored)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const TrainingSession ride = parseRecording(recordedRide);

    // Pairs the table whose inserts are refused with the exact error line that its failed write
    // must log.
    struct Case
    {
        const char *refusingTable;
        QString message;
    };

    const Case cases[] = {
        {"power_best_efforts",
         QStringLiteral("Failed to upsert power best efforts for session %1").arg(ride.id())},
        {"capacity_estimates", QStringLiteral("Capacity estimation failed for %1").arg(ride.id())},
    };
    // COUNT(*) gives one row even for an empty table, so `front()` is valid here.
    const auto rowsOf = [this](const char *table) {
        return std::get<std::int64_t>(
            awaitTask(m_database->customSelect(
                          QStringLiteral("SELECT COUNT(*) AS n FROM %1").arg(QLatin1String(table))))
                .front()
                .value(QStringLiteral("n")));
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.refusingTable);
        // The first case leaves rows in `capacity_estimates`, the very table that must be empty in
        // the second, so both tables are cleared before each save.
        for (const char *table : {"power_best_efforts", "capacity_estimates"})
            awaitTask(m_database->customStatement(
                QStringLiteral("DELETE FROM %1").arg(QLatin1String(table))));
        // RAISE(ABORT) makes SQLite fail the INSERT that fired the trigger, so the write fails in
        // the database itself while the other table stays writable.
        const QString trigger = QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 BEGIN "
                                               "SELECT RAISE(ABORT, 'refused'); END")
                                    .arg(QLatin1String(c.refusingTable));
        awaitTask(m_database->customStatement(trigger));
        // Declared inside the loop, so each case starts its own capture just before the save.
        tavrolo::testing::LogCapture log;
        // The count is ignored, but the helper also expects the save to succeed: a refused metric
        // write must not turn into a failed save.
        changesOnSaving(ride);
        // The trigger has the same name in both cases; left in place, it would make the next
        // CREATE TRIGGER fail and keep refusing inserts.
        awaitTask(m_database->customStatement(QStringLiteral("DROP TRIGGER refuse")));

        EXPECT_TRUE(log.messages(logging::LogLevel::Error).contains(c.message));
        for (const char *table : {"power_best_efforts", "capacity_estimates"}) {
            SCOPED_TRACE(table);
            // Wrapped in QLatin1String to compare the text; `==` on two `const char *` would
            // compare addresses.
            if (QLatin1String(table) == QLatin1String(c.refusingTable))
                EXPECT_EQ(rowsOf(table), 0);
            else
                EXPECT_GT(rowsOf(table), 0);
        }
        // Still one row after the second pass: this table is never cleared, so saving the same
        // ride again must replace its row.
        EXPECT_EQ(rowsOf("training_sessions"), 1);
    }
}

// The recorded ride written as a TCX activity: one lap, a trackpoint per power sample with
// the heart rate of that instant when there is one.
QByteArray asTcxRide(const TrainingSession &ride)
{
    // Keyed by time, which puts the trackpoints in order and merges samples of the same instant. A
    // new entry starts with 0.0 watts and no heart rate.
    std::map<std::int64_t, std::pair<double, std::optional<std::int64_t>>> points;
    for (const TrainingSubSession &subSession : ride.sessions()) {
        for (const Lap &lap : subSession.laps()) {
            for (std::size_t i = 0; i < lap.powerSamples().size(); ++i)
                points[lap.powerSamples().micros()[i]].first = lap.powerSamples().valueAt(i);
            for (std::size_t i = 0; i < lap.hrSamples().size(); ++i) {
                // Looked up with `find`, not `[]`, because a heart rate without a power sample at
                // that instant must not create a trackpoint. The power loop therefore has to run
                // first.
                const auto found = points.find(lap.hrSamples().micros()[i]);
                if (found != points.end())
                    found->second.second = lap.hrSamples().valueAt(i);
            }
        }
    }
    QString track;
    for (const auto &[micros, values] : points) {
        const QString heartRate =
            values.second ? QStringLiteral("<HeartRateBpm><Value>%1</Value></HeartRateBpm>")
                                .arg(*values.second)
                          : QString();
        // The two-argument `arg` fills %1 and %2 in one pass; the next call then fills the lowest
        // marker left, %3.
        track +=
            QStringLiteral("<Trackpoint><Time>%1</Time>%2<Extensions><ns3:TPX>"
                           "<ns3:Watts>%3</ns3:Watts></ns3:TPX></Extensions></Trackpoint>")
                .arg(common::DateTime::fromMicrosecondsSinceEpoch(micros, true).toIso8601String(),
                     heartRate)
                .arg(values.first);
    }
    const QString start = ride.startTime().toUtc().toIso8601String();
    // %1 stands twice, so the start time becomes both the activity's id and the start of its lap.
    // The duration is cut to whole seconds.
    return QStringLiteral(
               "<?xml version=\"1.0\" encoding=\"UTF-8\"?><TrainingCenterDatabase "
               "xmlns:ns3=\"http://www.garmin.com/xmlschemas/ActivityExtension/v2\">"
               "<Activities><Activity Sport=\"Biking\"><Id>%1</Id><Lap StartTime=\"%1\">"
               "<TotalTimeSeconds>%2</TotalTimeSeconds><Track>%3</Track></Lap></Activity>"
               "</Activities></TrainingCenterDatabase>")
        .arg(start)
        .arg(std::chrono::duration_cast<std::chrono::seconds>(ride.duration()).count())
        .arg(track)
        .toUtf8();
}

TEST(TcxScoringTest, ARecordedTcxRideWithPowerIsScoredByPower)
{
    TAVROLO_REQUIRE_FIXTURE(recordedRide);
    const auto parsed = tcx::parseTcx(asTcxRide(parseRecording(recordedRide)));
    ASSERT_TRUE(parsed && parsed->has_value());
    // The default settings suffice: power is scored against their `ftp`, as in the first row of
    // the table above.
    const AthleteSettings settings = AthleteSettings::defaultSettings();
    const TrainingSession scored =
        TrainingLoadCalculator::calculateEffortForSession(**parsed, settings);
    ASSERT_EQ(scored.sessions().size(), 1u);
    ASSERT_EQ(scored.sessions()[0].laps().size(), 1u);
    const Lap &lap = scored.sessions()[0].laps()[0];
    // The lap takes its type from the Sport attribute that `asTcxRide` writes.
    EXPECT_EQ(lap.type(), QStringLiteral("Biking"));
    const RealSeries power =
        TrainingLoadCalculator::calculateTSS(lap.powerSamples(), settings.ftp, lap.duration());
    // Without this check two empty series would compare equal below, and a ride without any power
    // score would pass.
    ASSERT_FALSE(power.isEmpty());
    // Compares the whole series, not just its last value as the tests above do.
    EXPECT_EQ(lap.effortScoreSamples(), power);
}

} // namespace
} // namespace tavrolo::training
