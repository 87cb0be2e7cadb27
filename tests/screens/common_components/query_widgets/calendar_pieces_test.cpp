/*
 * Covers the parts around the calendar controller: date ranges and day keys, the day data's text
 * and map forms, the colours and texts of a session block, and the editor's state. The first
 * groups call plain functions and compare results. The editor tests go through a fixture that
 * stores each definition the editor hands out and passes it to the registered controller, so a
 * test edits first and then looks at the latest saved definition.
 */
#include "calendar_fakes.h"
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "core/widget_spec/basic_calendar_presentation.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_day_data.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_editor_state.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_query_controller.h"
#include "screens/common_components/query_widgets/calendar/calendar_day_range.h"
#include "screens/common_components/query_widgets/calendar/training_session_block_layout.h"
#include "tests/support/await_task.h"
#include "tests/support/scoped_time.h"

#include <gtest/gtest.h>

namespace tavrolo::query_widgets {
namespace {

using common::DateTime;
using widget_spec::TavroloWidgetSpecV2;

// Compares days by date alone and makes a failure readable. The time of day is lost here, so it
// needs a check of its own.
QStringList keysOf(const std::vector<DateTime> &days)
{
    QStringList keys;
    for (const DateTime &day : days)
        keys << calendarDayKey(day);
    return keys;
}

TEST(CalendarDayRangeTest, DaysStepByCalendarDayAcrossDaylightSavingChanges)
{
    // Set before any local date is built, since the length of a day depends on the zone in force.
    const testing::ScopedTimeZone helsinki("Europe/Helsinki");
    // Summer time ends on 26 October and starts on 30 March.
    const QStringList october =
        keysOf(calendarDaysInRange(DateTime::local(2025, 10, 25), DateTime::local(2025, 10, 28)));
    // 26 October has 25 hours. Adding 24 to its midnight gives 23:00 on the same date, which would
    // list it twice.
    EXPECT_EQ(october,
              (QStringList{QStringLiteral("2025-10-25"),
                           QStringLiteral("2025-10-26"),
                           QStringLiteral("2025-10-27"),
                           QStringLiteral("2025-10-28")}));
    // 30 March has 23 hours, so 24 hours after its midnight is already 01:00 on the 31st.
    const auto march =
        calendarDaysInRange(DateTime::local(2025, 3, 29), DateTime::local(2025, 3, 31));
    EXPECT_EQ(keysOf(march),
              (QStringList{QStringLiteral("2025-03-29"),
                           QStringLiteral("2025-03-30"),
                           QStringLiteral("2025-03-31")}));
    // The keys would hide such a shift, so the hour is checked too.
    EXPECT_EQ(march[2].hour(), 0);
    // An end before the start gives the start day alone and not an empty list.
    EXPECT_EQ(keysOf(calendarDaysInRange(DateTime::local(2025, 3, 5), DateTime::local(2025, 3, 1))),
              QStringList{QStringLiteral("2025-03-05")});

    // The week of the Sunday summer time ends on still runs Monday to Sunday midnight.
    const auto week = currentCalendarWeek(DateTime::local(2025, 10, 29, 9));
    // 29 October is a Wednesday, so its week begins on Monday the 27th and its end is Sunday's
    // midnight.
    EXPECT_EQ(week.start, DateTime::local(2025, 10, 27));
    EXPECT_EQ(week.end, DateTime::local(2025, 11, 2));
    // Late on a Sunday still belongs to the week that ends that day, not to the next one.
    const auto weekBefore = currentCalendarWeek(DateTime::local(2025, 10, 26, 23));
    EXPECT_EQ(weekBefore.end, DateTime::local(2025, 10, 26));
    // The end of a week view is the midnight that begins its last day.
    EXPECT_EQ(basicCalendarViewRange(widget_spec::BasicCalendarViewMode::Week,
                                     DateTime::local(2025, 10, 20))
                  .end,
              DateTime::local(2025, 10, 26));
    // A day view is different: its end is the next day's midnight, here 25 hours after the start.
    EXPECT_EQ(basicCalendarViewRange(widget_spec::BasicCalendarViewMode::Day,
                                     DateTime::local(2025, 10, 26))
                  .end,
              DateTime::local(2025, 10, 27));
}

TEST(CalendarDayDataTest, TextAndMapFormsListTheFieldsInOrder)
{
    // Intensity and notes are left unset to see how missing values are written.
    const CalendarTrainingSession session{.id = QStringLiteral("s1"),
                                          .type = QStringLiteral("running"),
                                          .startTime = DateTime::local(2024, 3, 5, 7),
                                          .duration = std::chrono::seconds(1800),
                                          .name = QStringLiteral("running"),
                                          .distance = 5000.0};
    EXPECT_TRUE(session.toString().startsWith(
        QStringLiteral("CalendarTrainingSession{id: s1, type: running, ")));
    // A whole number is written without decimals, and an unset field as null.
    EXPECT_TRUE(session.toString().endsWith(QStringLiteral("distance: 5000, notes: null}")));
    // The map holds the duration as a number of seconds.
    EXPECT_EQ(session.toMap()["duration"], 1800);
    EXPECT_TRUE(session.toMap()["intensity"].is_null());
    // Equal sessions must hash alike, or lookups in hashed containers would miss them.
    EXPECT_EQ(qHash(session), qHash(CalendarTrainingSession(session)));

    BasicCalendarDayData day{.date = DateTime::local(2024, 3, 5), .trainingSessions = {session}};
    const auto map = day.toMap();
    EXPECT_EQ(map["trainingSessions"][0]["id"], "s1");
    EXPECT_TRUE(map["backgroundColor"].is_null());
    EXPECT_TRUE(day.toString().startsWith(QStringLiteral("BasicCalendarDayData{date: ")));
    // The lists compare by identity.
    EXPECT_TRUE(day == day);
    // A copy with the same contents does not count as equal, so this comparison cannot be used to
    // find out whether a day's contents changed.
    EXPECT_FALSE(day == BasicCalendarDayData(day));
}

// An empty heart rate means that none was measured; the sport then decides the colour.
struct ColourCase
{
    std::optional<int> heartRate;
    const char *sport;
    QRgb expected;
};

TEST(TrainingSessionBlockTest, ColoursFollowHeartRateElseSport)
{
    // The rates sit next to the limits: 119 and 120 differ, and so do 174 and 175. The sports show
    // that capitals do not matter, that "swim" is found inside a longer name, and that an unknown
    // sport gets grey.
    const ColourCase cases[] = {
        {119, "running", 0xFF2B8C7A},
        {120, "running", 0xFF2C6FB3},
        {159, "running", 0xFF6B4FA8},
        {174, "running", 0xFFC28A2C},
        {175, "running", 0xFFB84B4B},
        {std::nullopt, "Ride", 0xFF2C6FB3},
        {0, "open water swim", 0xFF2B8C7A},
        {std::nullopt, "Gym", 0xFFC28A2C},
        {std::nullopt, "yoga", 0xFF6C6C76},
    };
    for (const ColourCase &c : cases) {
        // A missing rate is printed as -1 when a case fails.
        EXPECT_EQ(trainingBlockIntensityColor(c.heartRate, QString::fromLatin1(c.sport)).rgba(),
                  c.expected)
            << c.sport << " " << c.heartRate.value_or(-1);
    }
}

TEST(TrainingSessionBlockTest, DurationsMetricsAndForms)
{
    using std::chrono::milliseconds;
    using std::chrono::seconds;

    // Smaller parts are cut and not rounded: 400 ms gives 0s, and 45 minutes 30 seconds gives 45m.
    // A full hour leaves out its zero minutes.
    const struct
    {
        common::Microseconds duration;
        const char *expected;
    } durations[] = {{seconds(59), "59s"},
                     {milliseconds(400), "0s"},
                     {seconds(45 * 60 + 30), "45m"},
                     {seconds(3600), "1h"},
                     {seconds(3900), "1h 5m"}};

    for (const auto &d : durations)
        EXPECT_EQ(trainingBlockDurationText(d.duration), QString::fromUtf8(d.expected));

    // A distance of zero is left out together with its unit and separator.
    EXPECT_EQ(trainingBlockMetricsText(0.0, QStringLiteral("km"), 150),
              QStringLiteral(" • 150bpm"));
    // One decimal is kept: 12.34 becomes 12.3.
    EXPECT_EQ(trainingBlockMetricsText(12.34, QStringLiteral("km"), 150),
              QStringLiteral(" • 12.3km • 150bpm"));
    // With no distance and a rate of 0 nothing is left, not even a separator.
    EXPECT_EQ(trainingBlockMetricsText(std::nullopt, QStringLiteral("km"), 0), QString());

    // 42 is the first height that is not compact. An unknown height counts as tall enough.
    EXPECT_TRUE(trainingBlockIsCompact(41.0));
    EXPECT_FALSE(trainingBlockIsCompact(42.0));
    EXPECT_FALSE(trainingBlockIsCompact(std::nullopt));

    // A blank sport and a zero distance, to see what each text does with them.
    const TrainingBlockTexts texts =
        trainingBlockTexts({.sportType = QStringLiteral("  "),
                            .startTime = DateTime::local(2025, 3, 4, 7, 5),
                            .duration = seconds(2700),
                            .heartRate = 150,
                            .metricValue = 0.0,
                            .metricUnit = QStringLiteral("km")});
    // The title keeps the blank type as it is, while the compact line below puts "Session" in its
    // place.
    EXPECT_EQ(texts.title, QStringLiteral("  "));
    // The hour is padded to two digits, and the zero distance leaves no gap between duration and
    // heart rate.
    EXPECT_EQ(texts.details, QStringLiteral("07:05 · 45m • 150bpm"));
    EXPECT_EQ(texts.heartRate, QStringLiteral("150 bpm"));
    EXPECT_EQ(texts.compact, QStringLiteral("Session · 07:05 · 45m • 150bpm"));
}

/// The editor with the dialog's part: each new definition goes to the controller unfetched.
class BasicCalendarEditorStateTest : public ::testing::Test
{
protected:
    // The callback keeps a pointer to the fixture, so the editor must not outlive the test. The
    // week day labels start switched off, which lets a test see that later edits leave them alone.
    BasicCalendarEditorState make()
    {
        return BasicCalendarEditorState(
            TavroloWidgetSpecV2{}.copyWith(
                {.id = QStringLiteral("calendar"),
                 .presentation =
                     widget_spec::BasicCalendarPresentation{.showWeekDayLabels = false}}),
            [this](const TavroloWidgetSpecV2 &next) {
                // Stored before the controller is updated, so saved() gives the definition of the
                // edit just made.
                m_saved.push_back(next);
                const auto controller =
                    widget_controllers::getWidgetController<BasicCalendarQueryController>(
                        next.id(), m_registry);
                // Waits for the update to end, so the controller has this definition before the
                // next edit.
                testing::awaitTask(controller->updateWidget(next, {.refetch = false}));
            },
            m_registry);
    }

    // Needs at least one edit before it, as the list starts empty. The reference points into
    // m_saved and may dangle after the next edit makes the list grow.
    [[nodiscard]] const widget_spec::BasicCalendarPresentation &saved() const
    {
        return *m_saved.back().presentation().as<widget_spec::BasicCalendarPresentation>();
    }

    testing::ScopedNow m_now{DateTime::local(2025, 6, 14, 10)};
    runtime::ServiceRegistry m_registry;
    std::vector<TavroloWidgetSpecV2> m_saved;
};

TEST_F(BasicCalendarEditorStateTest, AddedMetricsArePlacedInOrderWithTheirOwnKeys)
{
    BasicCalendarEditorState editor = make();
    editor.addMetric(calendar_testing::catalogueEntry("sleep.score", "Sleep score"));
    editor.addMetric(calendar_testing::catalogueEntry("training.distance"));
    // A copy, because the keys are used further down after more edits have been saved.
    const auto metrics = saved().selectedMetrics;
    ASSERT_EQ(metrics.size(), 2U);
    EXPECT_EQ(metrics[0].position, 0);
    EXPECT_EQ(metrics[1].position, 1);
    // The clock is pinned here, so keys made from the time alone would be the same.
    EXPECT_NE(metrics[0].key, metrics[1].key);
    // The catalogue description becomes the name when there is one.
    EXPECT_EQ(metrics[0].name, QStringLiteral("Sleep score"));
    EXPECT_EQ(metrics[1].name, QStringLiteral("Distance · Training"))
        << "a metric without a description is named in words, not by its key";
    EXPECT_EQ(metrics[1].color.argb, 0xFF2196F3U);
    EXPECT_TRUE(metrics[1].showAverage && metrics[1].showMin && metrics[1].showMax);
    EXPECT_FALSE(saved().showWeekDayLabels);

    // Metrics are found by key, so the first one must keep its name.
    editor.renameMetric(metrics[1].key, QStringLiteral("Distance"));
    EXPECT_EQ(saved().selectedMetrics[0].name, QStringLiteral("Sleep score"));
    EXPECT_EQ(saved().selectedMetrics[1].name, QStringLiteral("Distance"));
    editor.resetMetricName(metrics[0].key);
    // Resetting gives the name worked out from the metric, not the description it was added with
    // and not the bare key.
    EXPECT_EQ(saved().selectedMetrics[0].name, defaultCalendarMetricName("sleep.score"));
    EXPECT_NE(saved().selectedMetrics[0].name, QStringLiteral("sleep.score"));

    editor.removeMetric(metrics[0].key);
    ASSERT_EQ(saved().selectedMetrics.size(), 1U);
    // The remaining metric keeps position 1: positions are not renumbered after a removal, so they
    // order the metrics but are not list indexes.
    EXPECT_EQ(saved().selectedMetrics[0].position, 1);
    EXPECT_EQ(saved().selectedMetrics[0].key, metrics[1].key);
}

TEST_F(BasicCalendarEditorStateTest, SwitchesAndTheViewModeSaveTheirField)
{
    BasicCalendarEditorState editor = make();
    // Three edits in a row, checked together at the end: each has to build on the last definition,
    // or the earlier changes would be lost.
    editor.setShowPlannedSessions(false);
    editor.setViewMode(widget_spec::BasicCalendarViewMode::Day);
    editor.setStartOnMonday(true);
    EXPECT_FALSE(saved().showPlannedSessions);
    // Not touched by any edit above, so it still has its default.
    EXPECT_TRUE(saved().showCompletedSessions);
    EXPECT_EQ(saved().viewMode, widget_spec::BasicCalendarViewMode::Day);
    EXPECT_TRUE(saved().startOnMonday);

    // The order counts as well as the words, since the choices are listed in it.
    QStringList labels;
    for (const auto mode : viewModeChoices())
        labels << viewModeLabel(mode);
    EXPECT_EQ(
        labels,
        (QStringList{QStringLiteral("Month"), QStringLiteral("Week"), QStringLiteral("Day")}));
}

} // namespace
} // namespace tavrolo::query_widgets
