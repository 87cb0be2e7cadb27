/*
 * Shows whole calendars filled with data for 2025, so that the views don't change with the current
 * date. basicCalendar builds one set of sessions and metrics in March and shows it in the view
 * mode asked for; progressCalendar does the same with one value for most days of the year. The
 * month, week and day views share the focus on 12 March, the busiest day, so all of them have
 * something to show. The week header and the time labels are also shown on their own.
 */
#include "ui_kit/gallery/calendar_views_section.h"

#include "ui_kit/calendars/basic_calendar_widget.h"
#include "ui_kit/calendars/calendar_navigation.h"
#include "ui_kit/calendars/progress_calendar_widget.h"
#include "ui_kit/calendars/week_grid_pieces.h"
#include "ui_kit/gallery/gallery_section.h"
#include "ui_kit/kit/kit_fonts.h"

#include <QDate>

#include <cmath>

namespace tavrolo::gallery {

namespace {

using calendars::CalendarSession;

// Days are written as dates in March of this year, where the 3rd and the 10th are Mondays. Another
// year would shift the weekdays under all the fixtures.
constexpr int fixtureYear = 2025;

// Derives the figures from the length: 45 minutes give 45 * 150 = 6750 metres and, if planned, a
// tss of 49.5 and 4 splits. Completed sessions have neither tss nor splits. The title is also the
// id, so titles within a calendar should differ.
CalendarSession
fixtureSession(const char *title, const char *sport, bool planned, int hour = 7, int minutes = 45)
{
    return CalendarSession{.id = QString::fromLatin1(title),
                           .sportType = QString::fromLatin1(sport),
                           .title = QString::fromLatin1(title),
                           .duration = std::chrono::minutes(minutes),
                           .isPlanned = planned,
                           .isCompleted = !planned,
                           .startTime = {hour, 0},
                           .tss = planned ? std::optional<double>(minutes * 1.1) : std::nullopt,
                           .distanceMeters = minutes * 150.0,
                           .splitCount = planned ? std::optional<int>(4) : std::nullopt};
}

QWidget *basicCalendar(calendars::BasicCalendarViewMode mode, QSize size)
{
    calendars::SessionsByDay sessions;
    sessions[QDate(fixtureYear, 3, 3)] = {fixtureSession("Easy run", "running", false)};
    sessions[QDate(fixtureYear, 3, 5)] = {fixtureSession("Intervals", "running", false),
                                          fixtureSession("Core", "strength", false)};
    // Five sessions on one day, from 150 minutes down to 10, put the crowded cells and both long
    // and short blocks to the test.
    sessions[QDate(fixtureYear, 3, 12)] = {fixtureSession("Long ride", "cycling", false, 6, 150),
                                           fixtureSession("Swim", "swim", false, 10, 40),
                                           fixtureSession("Yoga", "yoga", false, 12, 30),
                                           fixtureSession("Run", "running", false, 14, 50),
                                           fixtureSession("Gym", "strength", false, 16, 10)};
    // A planned session and a completed one of the same sport at the same hour, so they overlap in
    // time.
    sessions[QDate(fixtureYear, 3, 14)] = {
        fixtureSession("Threshold", "running", true, 8, 75),
        fixtureSession("Threshold done", "running", false, 8, 70)};
    sessions[QDate(fixtureYear, 3, 15)] = {fixtureSession("Long run", "running", true, 9, 120)};
    sessions[QDate(fixtureYear, 3, 27)] = {fixtureSession("Tempo", "running", true)};
    calendars::MetricsByDay metrics;
    // The 18th has metrics but no sessions, while the 14th, 15th and 27th have sessions but no
    // metrics. Sleep runs from 7.625 on the 3rd to 9.5 on the 18th.
    for (const int day : {3, 5, 12, 18})
        metrics[QDate(fixtureYear, 3, day)] = {{QStringLiteral("Sleep"), 7.25 + day / 8.0},
                                               {QStringLiteral("HRV"), 48 + day},
                                               {QStringLiteral("Mood"), "good"}};
    calendars::BasicCalendarInputs inputs;
    inputs.configuration.startOnMonday = true;
    inputs.configuration.viewMode = mode;
    inputs.sessionsByDay = std::move(sessions);
    inputs.metricsByDay = std::move(metrics);
    // Sets all three focus fields to the same midnight, so the chosen day is in view whichever of
    // them the mode uses.
    inputs.focusedMonth = inputs.focusedWeek = inputs.focusedDay =
        calendars::localMidnight(QDate(fixtureYear, 3, 12));
    auto *calendar = new calendars::BasicCalendarWidget(std::move(inputs));
    calendar->setFixedSize(size);
    return calendar;
}

std::vector<calendars::ProgressCalendarInput> progressInputs()
{
    std::vector<calendars::ProgressCalendarInput> inputs;
    // Stops when the next day falls in the following year, so leap years need no special case.
    for (QDate day(fixtureYear, 1, 1); day.year() == fixtureYear; day = day.addDays(1)) {
        // Looks random but is the same on each run. The values go through 0 to 10 once every
        // eleven days: day 1 gives 37 % 11 = 4, day 2 gives 8 and day 11 gives 0.
        const int seed = (day.dayOfYear() * 37) % 11;
        // Leaves every eleventh day out altogether, so the calendar also has days without an
        // entry.
        if (seed == 0)
            continue;
        calendars::ProgressCalendarInput input;
        input.date = calendars::localMidnight(day);
        input.value = seed;
        // Day 10 is the first: 370 % 11 = 7, so 10 January gets the tag, and then each eleventh
        // day after it.
        if (seed == 7)
            input.tags = {QStringLiteral("race")};
        inputs.push_back(input);
    }
    return inputs;
}

QWidget *progressCalendar(calendars::CalendarType type, QSize size)
{
    calendars::ProgressCalendarConfiguration configuration;
    configuration.calendarType = type;
    configuration.startOnMonday = true;
    // The inputs cover the whole year, while the range passed is March for the monthly and yearly
    // types alike.
    auto *calendar = new calendars::ProgressCalendarWidget(
        configuration, progressInputs(), {QDate(fixtureYear, 3, 1), QDate(fixtureYear, 3, 31)}, {});
    // A width of 0 means that only the height is fixed and the width is left to the layout, as the
    // yearly calendar in its wide row needs.
    if (size.width() > 0)
        calendar->setFixedSize(size);
    else
        calendar->setFixedHeight(size.height());
    return calendar;
}

QWidget *weekHeaderRow()
{
    std::vector<calendars::WeekCalendarDayHeaderData> days;
    for (int i = 0; i < 7; ++i)
        days.push_back({QDate(fixtureYear, 3, 10 + i), i == 2});
    auto *row = new calendars::WeekCalendarDayHeaderRow(
        std::move(days), 60, 6, kit::interFont(12), kit::interFont(11));
    row->setFixedWidth(440);
    return row;
}

} // namespace

GallerySection *makeCalendarViewsSection()
{
    auto *section = new GallerySection(
        QStringLiteral("Calendar views"),
        QStringLiteral("The basic calendar's month, week and day, and the progress "
                       "calendar's month and year"));
    section->addRow(QStringLiteral("Month"),
                    {basicCalendar(calendars::BasicCalendarViewMode::Month, QSize(440, 400)),
                     progressCalendar(calendars::CalendarType::Monthly, QSize(260, 300))});
    section->addRow(QStringLiteral("Day"),
                    {basicCalendar(calendars::BasicCalendarViewMode::Day, QSize(360, 300)),
                     new calendars::WeekCalendarTimeLabelsColumn(60, 12, 60, 10)});
    auto *week = basicCalendar(calendars::BasicCalendarViewMode::Week, QSize(640, 820));
    // Named here because basicCalendar gives its calendars no object name.
    week->setObjectName(QStringLiteral("calendarWeekView"));
    section->addRow(QStringLiteral("Week"), {week});
    section->addRow(QStringLiteral("Week grid"), {weekHeaderRow()});
    section->addWide(progressCalendar(calendars::CalendarType::Yearly, QSize(0, 230)));
    return section;
}

} // namespace tavrolo::gallery
