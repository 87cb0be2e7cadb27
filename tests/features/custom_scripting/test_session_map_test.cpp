// The session a test run hands a script: every field of its map holds what is stored for the
// session, for a ride and a run of the recorded-file corpus.
#include "common/session_summary.h"
#include "data/database/session_summary_columns.h"
#include "data/database/training_sessions_table.h"
#include "data/samplestore/duckdb_service.h"
#include "features/training/data/save_training_session_use_case.h"
#include "features/training/usecases/training_session_metric_steps.h"
#include "script_editor_fixture.h"
#include "support/fixtures.h"
#include "support/memory_athlete_settings.h"
#include "support/registered_sample_store.h"
#include "tests/features/training/recorded_file.h"

namespace tavrolo::custom_scripting {
namespace {

using tavrolo::testing::awaitTask;
using Json = nlohmann::ordered_json;

class TestSessionMapTest : public testing::ScriptEditorServicesTest
{
protected:
    void SetUp() override
    {
        m_registry.put<database::TavroloDatabase>(m_database);
        // The import scores the file with the athlete's zones.
        m_registry.put<settings::AbstractAthleteSettingsRepository>(
            std::make_shared<tavrolo::testing::MemoryAthleteSettingsStore>());
        training::registerTrainingSessionMetricSteps(m_registry);
        m_samples = tavrolo::testing::openRegisteredSampleStore(m_registry);
    }

    void TearDown() override { awaitTask(m_samples->close()); }

    /// The file imported as the application stores it; its stored row.
    std::optional<database::TrainingSessionEntity> stored(const QString &file)
    {
        const auto session =
            training::testing::parseRecordedFile(tavrolo::testing::fixturePath(file));
        if (!session)
            return std::nullopt;
        training::SaveTrainingSessionUseCase save(*m_database, m_registry);
        if (!awaitTask(save.call({*session, true, true})))
            return std::nullopt;
        const auto rows = awaitTask(m_database->select(
            database::TrainingSessionsTable{},
            database::Query{
                .where = database::equals(&database::TrainingSessionEntity::id, session->id())}));
        if (rows.empty())
            return std::nullopt;
        return rows.front();
    }

    std::shared_ptr<samplestore::DuckDBService> m_samples;
};

template<typename T>
Json storedJson(const std::optional<T> &value)
{
    if constexpr (std::is_same_v<T, QString>)
        return value.value_or(QString()).toStdString();
    else
        return value.value_or(T{});
}

template<typename T>
Json optionalJson(const std::optional<T> &value)
{
    if (!value)
        return nullptr;
    if constexpr (std::is_same_v<T, QString>)
        return value->toStdString();
    else
        return *value;
}

TEST_F(TestSessionMapTest, EveryFieldOfTheMapAScriptGetsHoldsTheStoredValue)
{
    const QString ride = QStringLiteral("python-fitparse/Edge810-Vector-2013-08-16-15-35-10.fit");
    const QString run = QStringLiteral("python-fitparse/garmin-fenix-5-run.fit");
    TAVROLO_REQUIRE_FIXTURE(ride);
    TAVROLO_REQUIRE_FIXTURE(run);
    for (const QString &file : {ride, run}) {
        SCOPED_TRACE(file.toStdString());
        const auto row = stored(file);
        ASSERT_TRUE(row);
        const std::optional<Json> map = awaitTask(m_controller->readTestSession(row->id));
        ASSERT_TRUE(map);
        const std::string prefix = row->integration.toStdString() + ".training.";
        const auto at = [&](const char *key) { return map->value(prefix + key, Json()); };

        // Every summary value, under its key of the map.
        int summaries = 0;
        common::forEachSessionSummaryField<common::SessionSummaryValues<std::optional>>(
            [&](const auto &field) {
                ++summaries;
                EXPECT_EQ(at(field.mapKey), storedJson((*row).*(field.member))) << field.mapKey;
            });
        EXPECT_EQ(summaries, 21);

        // The session's own columns beside them.
        struct Field
        {
            const char *key;
            Json stored;
        };

        const Field fields[] = {
            {"id", row->id.toStdString()},
            {"type", row->type.toStdString()},
            {"integration", row->integration.toStdString()},
            {"start_time", row->startTime->millisecondsSinceEpoch()},
            {"end_time", row->endTime->millisecondsSinceEpoch()},
            {"duration", *row->durationSeconds},
            {"training_effect", storedJson(row->exerciseLoad)},
            {"aerobic_training_effect", storedJson(row->aerobicTrainingEffect)},
            {"anaerobic_training_effect", storedJson(row->anaerobicTrainingEffect)},
            {"primary_benefit", optionalJson(row->primaryBenefit)},
            {"hr_pace_factor", optionalJson(row->hrPaceFactor)},
            {"hr_power_factor", optionalJson(row->hrPowerFactor)},
            {"decoupling", optionalJson(row->decoupling)},
            {"running_economy", optionalJson(row->runningEconomy)},
            {"polar_running_index", optionalJson(row->runningIndex)},
        };
        for (const Field &field : fields)
            EXPECT_EQ(at(field.key), field.stored) << field.key;
        // The time in the heart-rate zones is no stored column: it is counted from the samples
        // with the athlete's zones as the session is read, as the session page shows it.
        EXPECT_TRUE(at("hr_zone_1").is_number());
        // The laps' samples come with it: the map is the stored session, not a summary row.
        EXPECT_FALSE(at("sessions").empty());
        EXPECT_FALSE(at("hr_samples").empty());

        // A script reads those values under the two-part keys, for a file of any source.
        const training::CustomTavroloScript probe{
            .id = {},
            .name = QStringLiteral("probe"),
            .source = QStringLiteral(
                "probe(Map<String, dynamic> s) => {'up': s['training.ascent_total'], "
                "'top': s['training.altitude_max'], 'cadence': s['training.cadence_max']};"),
            .usedMetrics = {QStringLiteral("training.altitude_max"),
                            QStringLiteral("training.ascent_total"),
                            QStringLiteral("training.cadence_max")}};
        const auto result = awaitTask(
            m_registry.find<scripting::CustomScriptEvaluator>()->evaluateSingle(probe, *map));
        ASSERT_TRUE(result.errors.isEmpty()) << result.errors.join(u'\n').toStdString();
        EXPECT_EQ(result.output["up"], storedJson(row->ascentTotal));
        EXPECT_EQ(result.output["top"], storedJson(row->altitudeMax));
        EXPECT_EQ(result.output["cadence"], storedJson(row->cadenceMax));
    }
}

TEST_F(TestSessionMapTest, ASessionThatIsNotStoredGivesNoMap)
{
    EXPECT_FALSE(awaitTask(m_controller->readTestSession(QStringLiteral("no-such-session"))));
}

} // namespace
} // namespace tavrolo::custom_scripting
