#include "features/stress/stress_queries.h"

#include "data/database/garmin_stress_entities_table.h"
#include "data/database/intervals_stresses_table.h"
#include "data/database/oura_stress_entities_table.h"
#include "data/database/polar_cardio_load_entities_table.h"
#include "support/texts_of.h"
#include "tests/features/activity/health_store_fixture.h"

#include <gtest/gtest.h>

namespace tavrolo::stress {
namespace {

using common::DateTime;
using metric_query::Row;
using metric_query::Value;
using tavrolo::testing::awaitTask;

TEST(StressFromGarminTest, CountsWholeReadingsAndNamesTheDay)
{
    const struct
    {
        const char *levels;
        double high, recovery;
        const char *summary;
    } cases[] = {
        {R"({"0": 80, "180": 75, "360": 20})", 120, 60, "Elevated stress"},
        {R"({"0": 80, "180": 75, "360": 71, "540": 10})", 180, 60, "High stress day"},
        {R"({"0": 10, "180": -1, "360": 50})", 0, 120, "Good recovery"},
        {R"({"0": 80, "180": 20})", 60, 60, "Balanced"},
        // A real reading and a text are not whole readings; 70 and 30 are neither.
        {R"({"0": 80.5, "180": "90", "360": 70, "540": 30})", 0, 0, "Balanced"},
        // A whole value written as a real is still a real.
        {R"({"0": 80.0, "180": 10.0, "360": 90})", 60, 0, "High stress day"},
        {"not json", 0, 0, "Balanced"},
    };

    for (const auto &c : cases) {
        database::GarminStressEntity row;
        row.id = QStringLiteral("g");
        row.timeOffsetStressLevelValues = QString::fromUtf8(c.levels);
        const StressModel model = stressFromGarmin(row);
        EXPECT_EQ(model.stressHigh, c.high) << c.levels;
        EXPECT_EQ(model.recoveryHigh, c.recovery) << c.levels;
        EXPECT_EQ(model.daySummary, QString::fromUtf8(c.summary)) << c.levels;
        EXPECT_EQ(model.integration, QStringLiteral("garmin"));
    }
}

class StressRowsTest : public tavrolo::testing::HealthStoreTest
{
protected:
    void SetUp() override
    {
        database::OuraStressEntity oura;
        oura.id = QStringLiteral("o-1");
        oura.date = DateTime::local(2024, 5, 6);
        oura.stressHigh = 3600;
        oura.level = QStringLiteral("solid");
        store(oura);
        database::PolarCardioLoadEntity polar;
        polar.id = QStringLiteral("p-1");
        polar.date = DateTime::local(2024, 5, 6);
        polar.cardioLoad = 42.5;
        polar.cardioLoadStatus = QStringLiteral("PRODUCTIVE");
        store(polar);
        database::GarminStressEntity garmin;
        garmin.id = QStringLiteral("g-1");
        garmin.date = DateTime::local(2024, 5, 6);
        garmin.startTime = garmin.date;
        garmin.timeOffsetStressLevelValues = QStringLiteral("{\"0\": 90}");
        garmin.timeOffsetBodyBatteryValues = QStringLiteral("{}");
        store(garmin);
        for (const int day : {6, 7}) {
            database::IntervalsStressEntity intervals;
            intervals.id = QStringLiteral("i-%1").arg(day);
            intervals.date = DateTime::local(2024, 5, day);
            intervals.fatigue = day;
            intervals.mood = QStringLiteral("good");
            intervals.syncedAt = intervals.date;
            store(intervals);
        }
    }

    std::vector<Row> rows(std::optional<QStringList> integrations,
                          std::optional<QStringList> variables)
    {
        return awaitTask(getStressForRangeMap(m_database,
                                              DateTime::local(2024, 5, 1),
                                              DateTime::local(2024, 5, 8),
                                              std::move(integrations),
                                              std::move(variables)));
    }

    static QStringList integrationsOf(const std::vector<Row> &rows)
    {
        return tavrolo::testing::textsOf(
            rows, [](const Row &row) { return row.value(u"stress.integration").toText(); });
    }
};

TEST_F(StressRowsTest, IntervalsRowsComeOnlyWhenAnIntervalsAnswerIsAskedFor)
{
    EXPECT_EQ(integrationsOf(rows(std::nullopt, QStringList{"stress.stress_high"})),
              (QStringList{"oura", "polar", "garmin"}));
    EXPECT_EQ(integrationsOf(rows(QStringList{"oura"}, QStringList{"stress.mood"})),
              (QStringList{"oura"}));

    const auto intervals = rows(QStringList{"intervals"}, QStringList{"stress.fatigue"});
    ASSERT_EQ(integrationsOf(intervals), (QStringList{"intervals", "intervals"}));
    // Newest first, the answer under both names, the unasked plain names left out.
    EXPECT_EQ(intervals[0].value(u"stress.intervals_fatigue"), Value(7));
    EXPECT_EQ(intervals[0].value(u"stress.fatigue"), Value(7));
    EXPECT_FALSE(intervals[0].contains(u"stress.mood"));
    EXPECT_EQ(intervals[0].value(u"stress.intervals_mood"), Value("good"));
    EXPECT_EQ(intervals[1].value(u"stress.date"),
              Value(DateTime::local(2024, 5, 6).millisecondsSinceEpoch()));
}

TEST_F(StressRowsTest, ProviderRecordsInTheirRowForm)
{
    const auto all = rows(std::nullopt, std::nullopt);
    ASSERT_EQ(all.size(), 3U);
    EXPECT_EQ(all[0].value(u"stress.resilience_level"), Value("solid"));
    EXPECT_EQ(all[1].value(u"stress.stress_high"), Value(0.0));
    EXPECT_EQ(all[1].value(u"stress.recovery_high"), Value(0.0));
    EXPECT_EQ(all[1].value(u"stress.day_summary"), Value(""));
    EXPECT_EQ(all[1].value(u"stress.training_load_cardio"), Value(42.5));
    EXPECT_EQ(all[1].value(u"stress.training_load_status"), Value("PRODUCTIVE"));
    EXPECT_EQ(all[2].value(u"stress.day_summary"), Value("High stress day"));
    EXPECT_EQ(all[2].value(u"domainType"), Value("stress"));
}

} // namespace
} // namespace tavrolo::stress
