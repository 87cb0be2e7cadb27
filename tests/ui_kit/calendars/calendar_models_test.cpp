/*
 * Pins the map forms, text forms, equality and hashes of the calendar value types. Map forms are
 * compared as dumped text or as an ordered key list, so a renamed, reordered or dropped key fails
 * just as a wrong value does. Each type with custom equality is also hashed, because equal values
 * with different hashes would break hashed containers. The session cases share one builder, and
 * copies are made through copyWith or plain assignment so the source value can be compared
 * afterwards.
 */
#include "ui_kit/calendars/basic_calendar_model.h"
#include "ui_kit/calendars/progress_calendar_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::calendars {
namespace {

using common::DateTime;
using widget_spec::Json;

TEST(ProgressCalendarModelTest, DefaultConfigurationMapAndTextForms)
{
    // Comparing the dump as one string fixes the key order and the number form too: the target is
    // written as 0.0, not 0.
    const ProgressCalendarConfiguration configuration;
    EXPECT_EQ(
        configuration.toMap().dump(),
        R"({"target":0.0,"metric":"","limitType":"lessThan","type":"sum","startOnMonday":false,)"
        R"("showWeekDayLabels":true,"showTargetInfo":true,"showYearToggle":false,)"
        R"("calendarType":"monthly","evaluationMode":"gradient","treatEmptyAsFailed":false})");
    EXPECT_EQ(
        configuration.toString(),
        QStringLiteral("ProgressCalendarConfiguration(target: 0.0, metric: , limitType: "
                       "LimitType.lessThan, type: CalculationType.sum, calendarType: "
                       "CalendarType.monthly, evaluationMode: ProgressEvaluationMode.gradient, "
                       "treatEmptyAsFailed: false)"));
    // This copyWith takes a function that edits a copy, which lets a caller clear an optional
    // field; a plain "unset means keep" argument could not express that.
    const auto withoutLimit =
        configuration.copyWith([](ProgressCalendarConfiguration &c) { c.limitType.reset(); });
    EXPECT_TRUE(withoutLimit.toMap()["limitType"].is_null());

    // The text form above leaves out showYearToggle, yet the field counts in equality, so two
    // unequal configurations can print the same text.
    const auto toggled =
        configuration.copyWith([](ProgressCalendarConfiguration &c) { c.showYearToggle = true; });
    EXPECT_NE(toggled, configuration);
    // Switching the flag back must give a value equal to the start, which shows that copying
    // changes nothing else that equality sees.
    EXPECT_EQ(toggled.copyWith([](ProgressCalendarConfiguration &c) { c.showYearToggle = false; }),
              configuration);
    EXPECT_EQ(qHash(configuration), qHash(ProgressCalendarConfiguration{}));
}

TEST(ProgressCalendarModelTest, InputsIgnoreTagsAndNanNeverEquals)
{
    // The two inputs differ only in their tags. Equality skips tags, so the hash has to skip them
    // as well.
    const ProgressCalendarInput a{
        .date = DateTime::local(2025, 3, 1), .value = 5.0, .tags = {QStringLiteral("race")}};
    const ProgressCalendarInput b{.date = DateTime::local(2025, 3, 1), .value = 5.0};
    EXPECT_EQ(a, b);
    EXPECT_EQ(qHash(a), qHash(b));
    // NaN compares unequal to itself, so an input holding it is not even equal to itself and
    // cannot be found again by comparison.
    const ProgressCalendarInput nan{.date = DateTime::local(2025, 3, 1), .value = std::nan("")};
    EXPECT_FALSE(nan == nan);
}

// The finished session shared by the two session tests below. The end time agrees with the start
// plus the duration (7:05 + 90 minutes = 8:35), and color, tags, metrics and the template fields
// stay unset so that their null forms can be checked.
CalendarSession completedRun()
{
    return {.id = QStringLiteral("s1"),
            .date = DateTime::local(2025, 3, 1, 7, 5),
            .sportType = QStringLiteral("running"),
            .title = QStringLiteral("Morning run"),
            .duration = std::chrono::minutes(90),
            .isCompleted = true,
            .startTime = {7, 5},
            .endTime = CalendarTimeOfDay{8, 35},
            .richTags = {{QStringLiteral("Tempo"), {0xFFEF4444U}}}};
}

TEST(BasicCalendarModelTest, SessionMapForm)
{
    const Json map = completedRun().toMap();
    // The map writes hour and minute without padding, so 7:05 becomes "7:5", while toString pads
    // it to 07:05. The two forms are not interchangeable.
    EXPECT_EQ(map["startTime"], "7:5");
    EXPECT_EQ(map["endTime"], "8:35");
    // The duration is stored in whole seconds: 90 * 60 = 5400.
    EXPECT_EQ(map["duration"], 5400);
    // Unset fields are written as null rather than left out, so a reader of the map finds the key
    // in either case.
    EXPECT_TRUE(map["color"].is_null());
    EXPECT_TRUE(map["metrics"].is_null());
    EXPECT_TRUE(map["tags"].is_null());
    // The tag colour is written as an unsigned decimal number: 0xFFEF4444 is 4293870660, which
    // does not fit a signed 32-bit integer.
    EXPECT_EQ(map["richTags"].dump(), R"([{"name":"Tempo","color":4293870660}])");
    // The keys are collected in iteration order, so the comparison covers the order of all twenty
    // keys as well as their presence.
    std::vector<std::string> keys;
    for (const auto &[key, value] : map.items())
        keys.push_back(key);
    EXPECT_EQ(
        keys,
        (std::vector<std::string>{"id",       "date",           "sportType",   "title",
                                  "duration", "isPlanned",      "isCompleted", "color",
                                  "tags",     "startTime",      "endTime",     "sessionNotes",
                                  "richTags", "metrics",        "templateId",  "templateTitle",
                                  "tss",      "distanceMeters", "splitCount",  "status"}));
}

TEST(BasicCalendarModelTest, SessionIdentityAndTextForm)
{
    const CalendarSession session = completedRun();
    CalendarSession rebuilt = session;
    // Assigns a freshly built list with the same content, so equality cannot rest on both sessions
    // sharing one list.
    rebuilt.richTags = {{QStringLiteral("Tempo"), {0xFFEF4444U}}};
    EXPECT_EQ(session, rebuilt) << "tags compare by value";
    EXPECT_EQ(qHash(session), qHash(rebuilt));
    rebuilt.richTags.push_back({QStringLiteral("Race"), {0xFF000000U}});
    EXPECT_NE(session, rebuilt);

    // The type is derived from two flags: completed gives Completed, planned alone gives Planned,
    // and neither gives Active.
    EXPECT_EQ(session.sessionType(), CalendarSessionType::Completed);
    EXPECT_EQ((CalendarSession{.isPlanned = true}).sessionType(), CalendarSessionType::Planned);
    EXPECT_EQ(CalendarSession{}.sessionType(), CalendarSessionType::Active);
    // The text form shows tags and metrics as counts, so the single rich tag appears as "tags: 1".
    EXPECT_EQ(session.toString(),
              QStringLiteral("CalendarSession(id: s1, date: 2025-03-01 07:05:00.000, sportType: "
                             "running, title: Morning run, duration: 1:30:00, sessionType: "
                             "CalendarSessionType.completed, startTime: 07:05, endTime: 08:35, "
                             "notes: null, tags: 1, metrics: 0, templateId: null, templateTitle: "
                             "null)"));
}

TEST(BasicCalendarModelTest, ConfigurationCopiesAndForms)
{
    const BasicCalendarConfiguration configuration;
    EXPECT_EQ(
        configuration.toMap().dump(),
        R"({"selectedMetrics":[],"showPlannedSessions":true,"showCompletedSessions":true,)"
        R"("viewMode":"month","startOnMonday":false,"showWeekDayLabels":true,"calendarType":"monthly"})");
    // Both fields differ from their defaults, so a copy that fell back to defaults instead of
    // keeping the source's values would be noticed.
    const BasicCalendarConfiguration custom{.showWeekDayLabels = false,
                                            .calendarType = CalendarType::Yearly};
    // Here copyWith takes a set of overrides: a field given replaces the old one, and a field left
    // out keeps it. An empty set yields an equal value with an equal hash.
    const auto week = custom.copyWith({.viewMode = BasicCalendarViewMode::Week});
    EXPECT_EQ(week.viewMode, BasicCalendarViewMode::Week);
    EXPECT_FALSE(week.showWeekDayLabels);
    EXPECT_EQ(week.calendarType, CalendarType::Yearly);
    EXPECT_EQ(custom.copyWith({}), custom);
    EXPECT_EQ(qHash(custom.copyWith({})), qHash(custom));

    // Two default variables are enough, since the text form prints how many metrics are selected
    // and not what they are.
    const auto withMetrics =
        configuration.copyWith({.selectedMetrics = std::vector<widget_spec::TavroloVariable>(2)});
    EXPECT_EQ(
        withMetrics.toString(),
        QStringLiteral("BasicCalendarConfiguration(selectedMetrics: 2, showPlannedSessions: "
                       "true, showCompletedSessions: true, viewMode: BasicCalendarViewMode.month, "
                       "startOnMonday: false, showWeekDayLabels: true, calendarType: "
                       "CalendarType.monthly)"));
}

TEST(BasicCalendarModelTest, MetricsCompareByValue)
{
    const BasicCalendarMetric a{QStringLiteral("HRV"), 54.5};
    EXPECT_EQ(a, (BasicCalendarMetric{QStringLiteral("HRV"), 54.5}));
    // A null value is a value of its own: the same name with null is a different metric from one
    // with 54.5.
    EXPECT_NE(a, (BasicCalendarMetric{QStringLiteral("HRV"), nullptr}));
    EXPECT_EQ(a.toString(), QStringLiteral("Metric(name: HRV, value: 54.5)"));
    EXPECT_EQ(qHash(a), qHash(BasicCalendarMetric{QStringLiteral("HRV"), 54.5}));
}

} // namespace
} // namespace tavrolo::calendars
