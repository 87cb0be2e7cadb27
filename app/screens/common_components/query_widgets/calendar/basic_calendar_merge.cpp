#include "screens/common_components/query_widgets/calendar/basic_calendar_merge.h"

#include "common/display_words.h"
#include "screens/common_components/query_widgets/calendar/calendar_day_range.h"
#include "ui_kit/chart_core/row_json.h"

#include <cmath>
#include <stdexcept>

namespace tavrolo::query_widgets {

using metric_query::Value;
using planning::PlannedTrainingSession;
using planning::TrainingSessionTemplate;

namespace {

// Converts to local time and drops the seconds, so 07:45:59 local becomes 7:45.
calendars::CalendarTimeOfDay timeOfDay(const common::DateTime &value)
{
    const common::DateTime local = value.toLocal();
    return {local.hour(), local.minute()};
}

template<typename T>
const std::vector<T> &listAt(const ByDayKey<T> &byDay, const QString &key)
{
    // The shared empty list allows a reference to be returned for a day without entries too.
    // Otherwise the reference points into the map and lasts as long as its entry.
    static const std::vector<T> none;
    const auto found = byDay.find(key);
    return found == byDay.end() ? none : found->second;
}

calendars::CalendarSession completedEntry(const CalendarTrainingSession &session,
                                          const std::vector<session_routes::TagModel> &dayTags)
{
    calendars::CalendarSession entry;
    entry.id = session.id;
    entry.date = session.startTime;
    entry.sportType = session.type;
    // A completed session is named by its sport, in words.
    entry.title = common::displayWords(session.name);
    entry.duration = session.duration;
    entry.isCompleted = true;
    entry.startTime = timeOfDay(session.startTime);
    // Only the time of day is kept. A zero duration gives an end equal to the start, and a session
    // of 3600 seconds from 23:30 ends at 0:30, which is less than its start.
    entry.endTime = timeOfDay(session.startTime.add(session.duration));
    entry.notes = session.notes;
    entry.distanceMeters = session.distance;
    for (const session_routes::TagModel &tag : dayTags) {
        // The day's tags may belong to other sessions, so each is matched by session id. As the
        // list covers one day, a tag shows here only if its span includes that day.
        if (tag.sessionId == session.id)
            entry.richTags.push_back({tag.displayName(), tagColorOf(tag.color)});
    }
    return entry;
}

// The template may be null when the session's template id is not among those loaded. The entry
// then has the type "other", a general title and no planned figures, but still carries the
// template id.
calendars::CalendarSession plannedEntry(const PlannedTrainingSession &session,
                                        const TrainingSessionTemplate *found)
{
    calendars::CalendarSession entry;
    entry.id = session.id;
    entry.date = session.scheduledDate;
    entry.sportType =
        found ? planning::workoutTypeName(found->workoutType) : QStringLiteral("other");
    entry.title = found ? found->title : QStringLiteral("Planned Session");
    if (found && found->totalTimePlanned) {
        // The planned time is in hours and is rounded to a whole minute: 1.5 gives 90 minutes or
        // 5400 seconds, and 1.33 gives 79.8, rounded to 80 minutes or 4800 seconds.
        const auto minutes = std::llround(*found->totalTimePlanned * 60.0);
        entry.duration = std::chrono::seconds(minutes * 60);
    }
    entry.isPlanned = true;
    entry.startTime = timeOfDay(session.scheduledDate);
    entry.templateId = session.templateId;
    if (found) {
        entry.templateTitle = found->title;
        entry.tss = found->tssPlanned;
        entry.distanceMeters = found->distancePlanned;
        entry.splitCount = static_cast<int>(found->structure.size());
    }
    entry.status = planning::plannedSessionStatusNames.nameOf(session.status);
    return entry;
}

} // namespace

ByDayKey<CalendarTrainingSession> completedSessionsByDay(const metric_query::Rows &rows)
{
    ByDayKey<CalendarTrainingSession> byDay;
    for (const metric_query::Row &row : rows) {
        const Value &start = row.value(u"training.start_time");
        const Value &id = row.value(u"id");
        const Value &type = row.value(u"training.type");
        // A row needs a start time, an id and a text type to become a session; without one of them
        // it is skipped silently. The columns below are optional.
        if (!start.isDateTime() || id.isNull() || !type.isText())
            continue;
        CalendarTrainingSession session;
        session.id = metric_query::textForm(id);
        session.type = type.toText();
        session.name = session.type;
        session.startTime = start.toDateTime();
        // The duration must be an integer, so a fractional number leaves it at zero, while the
        // distance accepts any number.
        if (const Value &duration = row.value(u"training.duration"); duration.isInt())
            session.duration = std::chrono::seconds(duration.toInt());
        if (const Value &distance = row.value(u"training.distance"); distance.isNumber())
            session.distance = distance.toDouble();
        if (const Value &notes = row.value(u"training.notes"); notes.isText())
            session.notes = notes.toText();
        // Sessions of one day stay in the order of the rows. The key is worked out before
        // push_back moves the session away.
        byDay[calendarDayKey(session.startTime)].push_back(std::move(session));
    }
    return byDay;
}

ByDayKey<PlannedTrainingSession>
plannedSessionsByDay(const std::vector<PlannedTrainingSession> &sessions)
{
    ByDayKey<PlannedTrainingSession> byDay;
    for (const PlannedTrainingSession &session : sessions)
        byDay[calendarDayKey(session.scheduledDate)].push_back(session);
    return byDay;
}

// Puts a tag under each day of its span that lies within the range, both ends included. For a
// range of 1 to 30 June, a tag from 28 May to 3 June lands on 1, 2 and 3 June.
ByDayKey<session_routes::TagModel> tagsByDay(const std::vector<session_routes::TagModel> &tags,
                                             const common::DateTime &first,
                                             const common::DateTime &last)
{
    ByDayKey<session_routes::TagModel> byDay;
    const common::DateTime firstDay = first.toLocal().startOfDay();
    const common::DateTime lastDay = last.toLocal().startOfDay();
    for (const session_routes::TagModel &tag : tags) {
        const common::DateTime tagStart = tag.startDay.toLocal().startOfDay();
        const common::DateTime tagEnd = tag.endDay.toLocal().startOfDay();
        // Cutting the span to the range keeps the loop below from walking days that are not shown.
        // A tag that lies wholly outside ends up with its end before its start, so the loop adds
        // nothing: for 2 to 4 July and a range ending on 30 June, the day is 2 July and the end 30
        // June.
        common::DateTime day = tagStart.isBefore(firstDay) ? firstDay : tagStart;
        const common::DateTime end = tagEnd.isAfter(lastDay) ? lastDay : tagEnd;
        // A tag without a span (its end before its start) still shows on its first day.
        if (end.isBefore(day) && !tagStart.isBefore(firstDay) && !tagStart.isAfter(lastDay))
            byDay[calendarDayKey(tagStart)].push_back(tag);
        // Steps by calendar day instead of 24 hours, since a day on which the clocks change is
        // shorter or longer.
        for (; !day.isAfter(end); day = day.addCalendarDays(1))
            byDay[calendarDayKey(day)].push_back(tag);
    }
    return byDay;
}

// Adds to the caller's map, so several results can be gathered in one. If the map already has a
// row for the day, the later row replaces it whole; their columns are not joined.
void collectMetricRowsByDay(const metric_query::Rows &rows,
                            std::map<QString, metric_query::Row> &byDay)
{
    for (const metric_query::Row &row : rows) {
        const Value *date = row.find(u"date");
        if (!date)
            continue;
        // A missing date column skips the row, but a date of another kind, null included, throws.
        // Rows handled before it are already in the map.
        if (!date->isDateTime())
            throw std::runtime_error("a metric row's date is not a date-time: "
                                     + metric_query::textForm(*date).toStdString());
        byDay[calendarDayKey(date->toDateTime())] = row;
    }
}

std::vector<BasicCalendarDayData>
buildCalendarDays(const widget_spec::DateTimeRange &range,
                  const std::vector<widget_spec::TavroloVariable> &metrics,
                  const CalendarSources &sources,
                  kit_core::VariableFormatOptions format)
{
    std::vector<BasicCalendarDayData> days;
    // Each day of the range gets a record, even when no source has anything for it.
    for (const common::DateTime &date : calendarDaysInRange(range.start, range.end)) {
        const QString key = calendarDayKey(date);
        BasicCalendarDayData day;
        day.date = date;
        day.tags = listAt(sources.tags, key);
        day.trainingSessions = listAt(sources.sessions, key);
        day.plannedSessions = listAt(sources.planned, key);
        const auto row = sources.metricRows.find(key);
        for (const widget_spec::TavroloVariable &metric : metrics) {
            const Value *value =
                row == sources.metricRows.end() ? nullptr : row->second.find(metric.metric);
            // No row for the day and a row without this column are treated alike. The "N/A" entry
            // keeps the variables in step with the selected metrics: two metrics always give two
            // entries.
            if (!value) {
                day.variables.push_back({metric.name, widget_spec::Json("N/A")});
                continue;
            }
            // Holds the raw value for further use and beside it the text formatted for this
            // metric.
            day.variables.push_back({metric.name,
                                     chart_core::valueToJson(*value),
                                     kit_core::formatMetricValue(metric.metric,
                                                                 kit_core::variableValueOf(*value),
                                                                 format)});
        }
        days.push_back(std::move(day));
    }
    return days;
}

// Completed sessions come before planned ones within a day, and a day with neither gets no key in
// the result.
calendars::SessionsByDay transformToSessionsMap(const std::vector<BasicCalendarDayData> &days,
                                                const TemplatesById &templates)
{
    calendars::SessionsByDay byDay;
    for (const BasicCalendarDayData &day : days) {
        std::vector<calendars::CalendarSession> entries;
        for (const CalendarTrainingSession &session : day.trainingSessions)
            entries.push_back(completedEntry(session, day.tags));
        for (const PlannedTrainingSession &session : day.plannedSessions) {
            const auto found = templates.find(session.templateId);
            entries.push_back(
                plannedEntry(session, found == templates.end() ? nullptr : &found->second));
        }
        if (!entries.empty())
            byDay[day.date.toLocal().date()] = std::move(entries);
    }
    return byDay;
}

calendars::MetricsByDay dailyMetricsOf(const std::vector<BasicCalendarDayData> &days)
{
    calendars::MetricsByDay byDay;
    for (const BasicCalendarDayData &day : days) {
        // The list has one entry per selected metric, so this test fails just when no metric is
        // selected. A day whose values are all "N/A" is kept.
        if (!day.variables.empty())
            byDay[day.date.toLocal().date()] = day.variables;
    }
    return byDay;
}

// Reads a colour written as hex digits, with or without a leading "#" or "0x". Six digits are made
// opaque, so "#FF8800" gives 0xFFFF8800; eight digits carry their own alpha, so "0x80FF8800" stays
// 0x80FF8800.
widget_spec::ArgbColor tagColorOf(const QString &text)
{
    QStringView digits(text);
    if (digits.startsWith(u'#'))
        digits = digits.mid(1);
    else if (digits.startsWith(u"0x", Qt::CaseInsensitive))
        digits = digits.mid(2);
    bool ok = false;
    const uint value = digits.toUInt(&ok, 16);
    // The length is checked as well as the parse, because "FFF" is a valid hex number but not a
    // full colour. Such text, like empty or unreadable text, gives an opaque grey.
    if (!ok || (digits.size() != 6 && digits.size() != 8))
        return {0xFF9E9E9EU};
    return {digits.size() == 6 ? 0xFF000000U | value : value};
}

} // namespace tavrolo::query_widgets
