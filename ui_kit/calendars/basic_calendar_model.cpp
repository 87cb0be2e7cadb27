/*
 * Turns calendar sessions, tags, metrics and the calendar configuration into JSON values, readable
 * text and hash values. The JSON side writes absent optionals as null and takes enum names from
 * nameOf(), while the text side spells null out and uses enumTextForm(). The hash functions pass a
 * running seed from field to field, so the order of list entries counts. Nothing here changes the
 * object it is called on; copyWith() works on a copy.
 */
#include "ui_kit/calendars/basic_calendar_model.h"

#include "common/number_format.h"
#include "core/widget_spec/json_lists.h"
#include "ui_kit/calendars/internal/text_forms.h"

#include <QHashFunctions>

namespace tavrolo::calendars {

using internal::boolText;
using internal::nameOf;
using internal::textOrNull;
using widget_spec::enumTextForm;
using widget_spec::Json;

namespace {

// The writer runs on a present value only and needs no null case of its own.
template<typename T, typename Write>
Json orNull(const std::optional<T> &value, Write write)
{
    return value ? write(*value) : Json(nullptr);
}

Json textJson(const QString &text)
{
    return text.toStdString();
}

QString durationText(const std::optional<std::chrono::seconds> &duration)
{
    if (!duration)
        return QStringLiteral("null");
    // Hours are neither padded nor wrapped at a day, minutes and seconds take two digits: 3725
    // seconds give 1:02:05 and 90000 give 25:00:00.
    const auto total = duration->count();
    return QStringLiteral("%1:%2:%3")
        .arg(total / 3600)
        .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
        .arg(total % 60, 2, 10, QLatin1Char('0'));
}

QString timeText(const std::optional<CalendarTimeOfDay> &time)
{
    return time ? QStringLiteral("%1:%2")
                      .arg(time->hour, 2, 10, QLatin1Char('0'))
                      .arg(time->minute, 2, 10, QLatin1Char('0'))
                : QStringLiteral("null");
}

} // namespace

// Not padded, unlike timeText(): five past nine is 9:5 here and 09:05 in the text form of a
// session.
QString CalendarTimeOfDay::mapText() const
{
    return QString::number(hour) + QLatin1Char(':') + QString::number(minute);
}

// The JSON library reads a braced list of pairs that each begin with a string as an object, so
// this yields two keys and not a nested array.
Json CalendarSessionTag::toMap() const
{
    return {{"name", name.toStdString()}, {"color", color.argb}};
}

QString BasicCalendarMetric::toString() const
{
    // Text is taken out of the JSON value first, because dump() would put quotes around it. Other
    // kinds are printed as JSON, a number as its digits and null as null.
    const QString valueText = value.is_string() ? QString::fromStdString(value.get<std::string>())
                                                : QString::fromStdString(value.dump());
    return QStringLiteral("Metric(name: %1, value: %2)").arg(name, valueText);
}

// Both JSON null and the exact text N/A mean that there is no value. Zero and an empty string
// count as values.
bool BasicCalendarMetric::isAbsent() const
{
    return value.is_null() || (value.is_string() && value.get<std::string>() == "N/A");
}

CalendarSessionType CalendarSession::sessionType() const
{
    // Planned is tested first and wins: a session with both flags set is Planned, one with neither
    // is Active.
    if (isPlanned)
        return CalendarSessionType::Planned;
    return isCompleted ? CalendarSessionType::Completed : CalendarSessionType::Active;
}

// The set of keys is the same for any session, since an absent value is written as null and its
// key is kept. The duration is a whole number of seconds, and the times use the unpadded form of
// mapText().
Json CalendarSession::toMap() const
{
    const auto number = [](double value) { return Json(value); };
    return {
        {"id", id.toStdString()},
        {"date", date.toIso8601String().toStdString()},
        {"sportType", sportType.toStdString()},
        {"title", title.toStdString()},
        {"duration", orNull(duration, [](std::chrono::seconds d) { return Json(d.count()); })},
        {"isPlanned", isPlanned},
        {"isCompleted", isCompleted},
        {"color", nullptr},
        {"tags",
         orNull(tags,
                [](const QStringList &names) {
                    // Starting from an explicit array keeps an empty list as []. A default JSON
                    // value is null and would stay so if no name were pushed.
                    Json list = Json::array();
                    for (const QString &name : names)
                        list.push_back(name.toStdString());
                    return list;
                })},
        {"startTime", startTime.mapText().toStdString()},
        {"endTime", orNull(endTime, [](CalendarTimeOfDay t) { return textJson(t.mapText()); })},
        {"sessionNotes", orNull(notes, textJson)},
        {"richTags", widget_spec::toMapList(richTags)},
        {"metrics", nullptr},
        {"templateId", orNull(templateId, textJson)},
        {"templateTitle", orNull(templateTitle, textJson)},
        {"tss", orNull(tss, number)},
        {"distanceMeters", orNull(distanceMeters, number)},
        {"splitCount", orNull(splitCount, [](int count) { return Json(count); })},
        {"status", orNull(status, textJson)},
    };
}

// arg() fills the lowest numbered markers that remain, so the three calls have to keep their
// order: nine texts for %1 to %9, then the number of rich tags for %10, then the two template
// fields. startTime is always set and becomes an optional just for timeText().
QString CalendarSession::toString() const
{
    return QStringLiteral("CalendarSession(id: %1, date: %2, sportType: %3, title: %4, duration: "
                          "%5, sessionType: %6, startTime: %7, endTime: %8, notes: %9, tags: %10, "
                          "metrics: 0, templateId: %11, templateTitle: %12)")
        .arg(id,
             date.toString(),
             sportType,
             title,
             durationText(duration),
             enumTextForm(sessionType()),
             timeText(startTime),
             timeText(endTime),
             textOrNull(notes))
        .arg(richTags.size())
        .arg(textOrNull(templateId), textOrNull(templateTitle));
}

bool CalendarSession::operator==(const CalendarSession &other) const
{
    return id == other.id && date == other.date && sportType == other.sportType
           && title == other.title && duration == other.duration && isPlanned == other.isPlanned
           && isCompleted == other.isCompleted && startTime == other.startTime
           && endTime == other.endTime && notes == other.notes && richTags == other.richTags
           && templateId == other.templateId && templateTitle == other.templateTitle
           && tss == other.tss && distanceMeters == other.distanceMeters
           && splitCount == other.splitCount && status == other.status;
}

Json BasicCalendarConfiguration::toMap() const
{
    return {{"selectedMetrics", widget_spec::toMapList(selectedMetrics)},
            {"showPlannedSessions", showPlannedSessions},
            {"showCompletedSessions", showCompletedSessions},
            {"viewMode", nameOf(viewMode)},
            {"startOnMonday", startOnMonday},
            {"showWeekDayLabels", showWeekDayLabels},
            {"calendarType", nameOf(calendarType)}};
}

QString BasicCalendarConfiguration::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

// The metrics appear as their number, not their contents; toJson() writes them in full.
QString BasicCalendarConfiguration::toString() const
{
    return QStringLiteral(
               "BasicCalendarConfiguration(selectedMetrics: %1, showPlannedSessions: %2, "
               "showCompletedSessions: %3, viewMode: %4, startOnMonday: %5, "
               "showWeekDayLabels: %6, calendarType: %7)")
        .arg(QString::number(selectedMetrics.size()),
             boolText(showPlannedSessions),
             boolText(showCompletedSessions),
             enumTextForm(viewMode),
             boolText(startOnMonday),
             boolText(showWeekDayLabels),
             enumTextForm(calendarType));
}

// A change applies whenever its optional holds something, so an explicit false replaces true,
// while an empty optional keeps the present value. Fields without an assignment here come over
// with the initial copy.
BasicCalendarConfiguration BasicCalendarConfiguration::copyWith(const Changes &changes) const
{
    BasicCalendarConfiguration copy = *this;
    copy.selectedMetrics = changes.selectedMetrics.value_or(selectedMetrics);
    copy.showCompletedSessions = changes.showCompletedSessions.value_or(showCompletedSessions);
    copy.showPlannedSessions = changes.showPlannedSessions.value_or(showPlannedSessions);
    copy.startOnMonday = changes.startOnMonday.value_or(startOnMonday);
    copy.viewMode = changes.viewMode.value_or(viewMode);
    return copy;
}

std::size_t qHash(const CalendarSessionTag &tag, std::size_t seed)
{
    return qHashMulti(seed, tag.name, tag.color.argb);
}

// The value is hashed through its JSON text, where strings carry quotes, so the number 1 and the
// text 1 are hashed from different input.
std::size_t qHash(const BasicCalendarMetric &metric, std::size_t seed)
{
    return ::qHash(metric.name, seed) ^ ::qHash(QString::fromStdString(metric.value.dump()), seed);
}

std::size_t qHash(const CalendarSession &session, std::size_t seed)
{
    seed = qHashMulti(seed,
                      session.id,
                      session.sportType,
                      session.title,
                      session.duration ? session.duration->count() : -1,
                      session.isPlanned,
                      session.isCompleted,
                      session.startTime.hour,
                      session.startTime.minute,
                      session.notes.value_or(QString()),
                      session.templateId.value_or(QString()),
                      session.templateTitle.value_or(QString()),
                      session.status.value_or(QString()));
    seed = qHashMulti(seed,
                      session.tss.value_or(0.0),
                      session.distanceMeters.value_or(0.0),
                      session.splitCount.value_or(-1));
    // Each tag's hash becomes the seed of the next, so the same tags in another order generally
    // give another hash, in line with the ordered comparison of the lists.
    for (const CalendarSessionTag &tag : session.richTags)
        seed = qHash(tag, seed);
    return common::qHash(session.date, seed);
}

std::size_t qHash(const BasicCalendarConfiguration &configuration, std::size_t seed)
{
    // The metrics go into the seed first and the plain settings are mixed in after them. With no
    // metrics selected the caller's seed is used unchanged.
    for (const auto &variable : configuration.selectedMetrics)
        seed = widget_spec::qHash(variable, seed);
    return qHashMulti(seed,
                      configuration.showPlannedSessions,
                      configuration.showCompletedSessions,
                      static_cast<int>(configuration.viewMode),
                      configuration.startOnMonday,
                      configuration.showWeekDayLabels,
                      static_cast<int>(configuration.calendarType));
}

} // namespace tavrolo::calendars
