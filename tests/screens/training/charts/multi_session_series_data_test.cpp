/*
 * Checks how session maps turn into chart points: start times, x values, averages, series names
 * and the output of custom scripts. The data object is filled by hand, and
 * calculateEarliestTimestamps has to run after the sessions are set, because x values counted from
 * the start rely on its result. Script tests add an evaluator that returns a fixed output, and
 * wait for the coroutine to finish. Rejected input shows up as missing points and as captured log
 * messages, so several tests check both.
 */
#include "screens/training/charts/multi_session_series_data.h"

#include "support/await_task.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

using Json = nlohmann::ordered_json;
using Mode = TrainingGraphXAxisDisplayMode;

/// Epoch milliseconds of a local time on 3 June 2024.
std::int64_t at(int hour, int minute, int second, int millisecond = 0)
{
    return common::DateTime::local(2024, 6, 3, hour, minute, second, millisecond)
        .millisecondsSinceEpoch();
}

Json sample(std::int64_t millis, double value)
{
    // The time is written as text; tests that need a numeric time build the item themselves.
    return {{"time", std::to_string(millis)}, {"value", value}};
}

/// A session of the integration "garmin" with samples per variable.
Json sessionOf(const char *id, std::map<std::string, Json> samples, const char *type = nullptr)
{
    Json session = {{"id", id}, {"training.integration", "garmin"}};
    if (type)
        session["training.type"] = type;
    // The map is this function's own copy, so its lists can be moved into the session. An empty
    // map gives a session without samples.
    for (auto &[variable, list] : samples)
        session["garmin.training." + variable + "_samples"] = std::move(list);
    return session;
}

// Reduces points to their x values, so that order and positions can be compared in one
// expectation.
QList<std::int64_t> xs(const std::vector<MultiSessionPoint> &points)
{
    QList<std::int64_t> result;
    for (const auto &point : points)
        result << point.xValue;
    return result;
}

TEST(MultiSessionSeries, TheStartIsTheEarliestSampleOfAnyVariableAndXDropsTheFraction)
{
    MultiSessionSeriesData data;
    // The hr samples are listed latest first on purpose, so the result also shows that points come
    // out sorted.
    data.sessions = {
        sessionOf("a",
                  {{"hr", Json::array({sample(at(10, 0, 5), 130), sample(at(10, 0, 1, 800), 120)})},
                   {"speed", Json::array({sample(at(10, 0, 0, 900), 5)})}})};
    data.calculateEarliestTimestamps();
    const auto hr = data.standardVariableData(
        data.sessions[0], QStringLiteral("hr"), QStringLiteral("garmin"), QStringLiteral("a"));
    // The start is the speed sample at 10:00:00.900. The hr sample at 10:00:01.800 is 900 ms later
    // and becomes 0, and the one at 10:00:05 is 4100 ms later and becomes 4.
    EXPECT_EQ(xs(hr), (QList<std::int64_t>{0, 4}));
    EXPECT_EQ(hr.front().value, 120);
    EXPECT_EQ(hr.front().sessionId, QStringLiteral("a"));
    // Only x loses its fraction; the point keeps the sample's full timestamp.
    EXPECT_EQ(hr.front().originalTimestamp->millisecondsSinceEpoch(), at(10, 0, 1, 800));
    const auto speed = data.standardVariableData(
        data.sessions[0], QStringLiteral("speed"), QStringLiteral("garmin"), QStringLiteral("a"));
    ASSERT_EQ(speed.size(), 1U);
    // Speed is multiplied by 3.6 on the way: 5 becomes 18.
    EXPECT_DOUBLE_EQ(speed.front().value, 18.0);
}

TEST(MultiSessionSeries, StartTimeFallbacksAndASessionWithoutOne)
{
    tavrolo::testing::LogCapture log;
    MultiSessionSeriesData data;
    // One session per source of a start time: a list of timestamps, whose earliest entry wins even
    // when it comes second, then a numeric start time, then nothing. The last one has a sample but
    // no integration, so the sample is not used and the session gets no start.
    data.sessions = {
        {{"id", "stamped"},
         {"integration", "polar"},
         {"timestamps", Json::array({"2024-06-03T10:00:30", "2024-06-03T09:59:00"})}},
        {{"id", "counted"}, {"integration", "polar"}, {"polar.training.start_time", at(8, 0, 0)}},
        {{"id", "none"}, {"integration", "polar"}},
        {{"id", "unlinked"}, {"garmin.training.hr_samples", Json::array({sample(at(7, 0, 0), 1)})}},
    };
    data.calculateEarliestTimestamps();
    const auto &starts = data.earliestTimestamps();
    EXPECT_EQ(starts.value(QStringLiteral("stamped")).millisecondsSinceEpoch(), at(9, 59, 0));
    EXPECT_EQ(starts.value(QStringLiteral("counted")).millisecondsSinceEpoch(), at(8, 0, 0));
    EXPECT_FALSE(starts.contains(QStringLiteral("none")));
    EXPECT_FALSE(starts.contains(QStringLiteral("unlinked")));

    // Clears what the calculation may have logged, so that the list below holds only the warning
    // of the next call.
    log.clear();
    EXPECT_TRUE(data.standardVariableData(data.sessions[2],
                                          QStringLiteral("hr"),
                                          QStringLiteral("polar"),
                                          QStringLiteral("none"))
                    .empty());
    EXPECT_EQ(log.messages(logging::LogLevel::Warning),
              QStringList{QStringLiteral("Warning: sessionStartTimeForCalc is null for session "
                                         "none in timeFromStart mode for variable hr.")});
}

// In this mode x is the clock time placed on 1 January 2024, which lets a June session and a July
// session share one axis. Unlike the time from the start, it keeps the milliseconds.
TEST(MultiSessionSeries, TimeOfDayPutsSessionsOfDifferentDaysOnOneDay)
{
    MultiSessionSeriesData data;
    data.xAxisMode = Mode::TimeOfDay;
    const auto later =
        common::DateTime::local(2024, 7, 9, 23, 59, 59, 250).millisecondsSinceEpoch();
    data.sessions = {sessionOf("a", {{"hr", Json::array({sample(at(6, 30, 0), 1)})}}),
                     sessionOf("b", {{"hr", Json::array({sample(later, 2)})}})};
    data.calculateEarliestTimestamps();
    const auto first = data.standardVariableData(
        data.sessions[0], QStringLiteral("hr"), QStringLiteral("garmin"), QStringLiteral("a"));
    const auto second = data.standardVariableData(
        data.sessions[1], QStringLiteral("hr"), QStringLiteral("garmin"), QStringLiteral("b"));
    EXPECT_EQ(first.front().xValue,
              common::DateTime::local(2024, 1, 1, 6, 30).millisecondsSinceEpoch());
    EXPECT_EQ(second.front().xValue,
              common::DateTime::local(2024, 1, 1, 23, 59, 59, 250).millisecondsSinceEpoch());
}

TEST(MultiSessionSeries, TheAverageTakesOnlyTheXsThatTwoSessionsShare)
{
    MultiSessionSeriesData data;
    // The sessions start an hour apart, so they can only meet on x counted from each one's own
    // start: a and b at 0 and 60, c at 0 and 30.
    data.sessions = {
        sessionOf("a",
                  {{"speed", Json::array({sample(at(10, 0, 0), 4), sample(at(10, 1, 0), 5)})}}),
        sessionOf("b",
                  {{"speed", Json::array({sample(at(11, 0, 0), 6), sample(at(11, 1, 0), 3)})}}),
        sessionOf("c",
                  {{"speed", Json::array({sample(at(12, 0, 0), 2), sample(at(12, 0, 30), 9)})}}),
    };
    data.calculateEarliestTimestamps();
    const auto average = data.averageSeriesData(QStringLiteral("speed"));
    // x 30 is missing because only session c has a sample there.
    ASSERT_EQ(xs(average), (QList<std::int64_t>{0, 60}));
    // At 0 all three count: (14.4 + 21.6 + 7.2) / 3 = 14.4. At 60 only a and b do: (18 + 10.8) / 2
    // = 14.4. The divisor is the number of sessions at that x, not the number of sessions in
    // total.
    EXPECT_DOUBLE_EQ(average[0].value, (4 + 6 + 2) * 3.6 / 3);
    EXPECT_DOUBLE_EQ(average[1].value, (5 + 3) * 3.6 / 2);
    EXPECT_FALSE(average[1].sessionId.has_value());

    // With a single session no x can be shared, so the average is empty although the session has
    // data.
    data.sessions.resize(1);
    EXPECT_TRUE(data.averageSeriesData(QStringLiteral("speed")).empty());
}

TEST(MultiSessionSeries, SeriesNamesFromTheTypeLabelOrThePosition)
{
    MultiSessionSeriesData data;
    // Only a name listed here counts as a script variable, and that is what adds "(Custom)" to the
    // series name.
    data.sessionScripts = {{.id = QStringLiteral("s1"), .name = QStringLiteral("myscore")}};

    struct Case
    {
        Json session;
        std::size_t position;
        const char *variable;
        const char *name;
    };

    // The number is the position plus one. The label is the type with its first letter raised and
    // the rest lowered, so "CYCLING" gives "Cycling"; the type may also sit under the
    // integration's own key. Without a type key the session's name is used as it stands. An empty
    // type gives "Session" and does not fall through to the name.
    const Case cases[] = {
        {sessionOf("a", {}, "running"), 0, "hr", "Running 1 - Hr"},
        {sessionOf("b", {}), 1, "power", "Session 2 - Power"},
        {sessionOf("c", {}, "CYCLING"), 2, "myscore", "Cycling 3 - Myscore (Custom)"},
        {Json{{"integration", "polar"}, {"polar.training.type", "swim"}}, 0, "hr", "Swim 1 - Hr"},
        {Json{{"name", "Evening ride"}}, 3, "speed", "Evening ride 4 - Speed"},
        {Json{{"type", ""}, {"name", "ignored"}}, 4, "hr", "Session 5 - Hr"},
    };
    for (const auto &c : cases) {
        const QString variable = QString::fromLatin1(c.variable);
        EXPECT_EQ(data.seriesName(c.session, c.position, variable, data.isScriptVariable(variable)),
                  QString::fromLatin1(c.name));
    }
}

/// Returns the session map with a fixed output merged in under the script's name.
class FixedEvaluator final : public scripting::CustomScriptEvaluator
{
public:
    explicit FixedEvaluator(Json output)
        : m_output(std::move(output))
    {}

    QCoro::Task<training::ScriptRunResult> evaluateSingle(training::CustomTavroloScript script,
                                                          Json map) override
    {
        // The script's name is the key under which customScriptData looks for the output.
        map[script.name.toStdString()] = m_output;
        co_return training::ScriptRunResult{.value = std::move(map)};
    }

private:
    Json m_output;
};

// Runs the script "load" on the first session and waits for its points. The evaluator is replaced
// on each call, while the scripts and sessions stay as the caller has set them.
std::vector<MultiSessionPoint> runScript(MultiSessionSeriesData &data, Json output)
{
    data.evaluator = std::make_shared<FixedEvaluator>(std::move(output));
    return tavrolo::testing::awaitTask(
        data.customScriptData(data.sessions[0], QStringLiteral("load"), QStringLiteral("a")));
}

class MultiSessionScriptTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_data.sessionScripts = {{.id = QStringLiteral("s"), .name = QStringLiteral("load")}};
        m_data.sessions = {sessionOf(
            "a", {{"hr", Json::array({sample(at(10, 0, 0), 100), sample(at(10, 0, 10), 110)})}})};
        // Has to follow the sessions: it sets the start to 10:00:00, from which the script points
        // get their x.
        m_data.calculateEarliestTimestamps();
        // Drops messages from the preparation, since the tests count log entries exactly.
        m_log.clear();
    }

    tavrolo::testing::LogCapture m_log;
    MultiSessionSeriesData m_data;
};

// Of six items two survive. The integer time gives x 20 and the text time x 10, and they come out
// sorted by x.
TEST_F(MultiSessionScriptTest, IntegerAndTextTimesGivePointsAndBadItemsAreSkipped)
{
    const auto points =
        runScript(m_data,
                  Json::array({{{"time", at(10, 0, 20)}, {"value", 7.5}},
                               {{"time", std::to_string(at(10, 0, 10))}, {"value", 2}},
                               {{"time", 1.5e12}, {"value", 1}},
                               {{"time", at(10, 0, 30)}},
                               "text",
                               {{"time", "soon"}, {"value", 1}}}));
    EXPECT_EQ(xs(points), (QList<std::int64_t>{10, 20}));
    EXPECT_EQ(points[1].value, 7.5);
    // Three items give a warning, in input order: a floating-point time, a missing value and an
    // item that is no object. The text "soon" cannot be read as a time and is logged as an error
    // instead.
    const QStringList warnings = m_log.messages(logging::LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 3);
    EXPECT_TRUE(warnings[0].startsWith(QStringLiteral(
        "Custom script 'load' for session 'a' output item has unhandled time type: number")));
    EXPECT_TRUE(warnings[1].contains(QStringLiteral("output item has null time or value")));
    EXPECT_TRUE(warnings[2].contains(QStringLiteral("output item is not a Map")));
    EXPECT_EQ(m_log.messages(logging::LogLevel::Error).size(), 1);
}

// An object in place of a list gives no points and one error. The message names only the type and
// the size, here object and 2, and not the content.
TEST_F(MultiSessionScriptTest, AnOutputThatIsNoListIsNamedWithoutTheSessionMap)
{
    EXPECT_TRUE(runScript(m_data, Json{{"total", 12}, {"peak", 3}}).empty());
    const QStringList errors = m_log.messages(logging::LogLevel::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors.front(),
              QStringLiteral("Custom script 'load' for session 'a' output key 'load' was not a "
                             "List. Actual type: object, size: 2"));
    // The samples of the session stay out of the log.
    EXPECT_FALSE(errors.front().contains(QStringLiteral("garmin.training")));
}

// The evaluator's output is an empty list here, so empty points alone would prove little; the
// logged error shows that the lookup of the script failed.
TEST_F(MultiSessionScriptTest, AMissingScriptGivesNoPoints)
{
    m_data.sessionScripts.clear();
    EXPECT_TRUE(runScript(m_data, Json::array()).empty());
    EXPECT_EQ(m_log.messages(logging::LogLevel::Error),
              QStringList{QStringLiteral("Custom script 'load' not found.")});
}

} // namespace
} // namespace tavrolo::training_charts
