/*
 * Turns a session or a whole calendar day into JSON and into one-line text, and compares and
 * hashes them. The JSON keeps a key for an unset value and writes null, so a reader finds the same
 * keys for a full day and an empty one. A day's output is built from that of its parts: completed
 * sessions and tags convert themselves, while metrics and planned sessions are converted here.
 */
#include "screens/common_components/query_widgets/calendar/basic_calendar_day_data.h"

#include "core/widget_spec/json_lists.h"

#include <QHash>
#include <QStringList>

namespace tavrolo::query_widgets {

using widget_spec::Json;

namespace {

QString textOrNull(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}

// QString::number writes a double with six significant digits by default, so 12345.678 reads
// "12345.7" and 1234567 reads "1.23457e+06". The text suits logs; toMap carries the full number.
QString numberOrNull(const std::optional<double> &value)
{
    return value ? QString::number(*value) : QStringLiteral("null");
}

// An unset text becomes JSON null, which differs from a set but empty text, written as "".
Json jsonOrNull(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

// Writes four fields of the planned session; the status goes out by its name rather than its
// number, so the output does not depend on the order of the enum.
Json plannedSessionMap(const planning::PlannedTrainingSession &session)
{
    return Json{
        {"id", session.id.toStdString()},
        {"templateId", session.templateId.toStdString()},
        {"scheduledDate", session.scheduledDate.toIso8601String().toStdString()},
        {"status", planning::plannedSessionStatusNames.nameOf(session.status).toStdString()}};
}

// The form function turns one item into text, which lets one helper serve lists of different
// types. Two items "a" and "b" give "[a, b]", and an empty list gives "[]".
template<typename T, typename Form>
QString listText(const std::vector<T> &items, Form form)
{
    QStringList parts;
    for (const T &item : items)
        parts << form(item);
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

Json CalendarTrainingSession::toMap() const
{
    // The duration is a plain count of seconds, so 90 minutes is written as 5400.
    return Json{{"id", id.toStdString()},
                {"type", type.toStdString()},
                {"startTime", startTime.toIso8601String().toStdString()},
                {"duration", duration.count()},
                {"name", name.toStdString()},
                {"intensity", jsonOrNull(intensity)},
                {"distance", distance ? Json(*distance) : Json(nullptr)},
                {"notes", jsonOrNull(notes)}};
}

QString CalendarTrainingSession::toString() const
{
    // The order of the arg calls matters, because each call fills the lowest place markers still
    // open: the first takes %1 to %3, the number takes %4 and the last takes %5 to %8.
    return QStringLiteral("CalendarTrainingSession{id: %1, type: %2, startTime: %3, duration: %4, "
                          "name: %5, intensity: %6, distance: %7, notes: %8}")
        .arg(id, type, startTime.toString())
        .arg(duration.count())
        .arg(name, textOrNull(intensity), numberOrNull(distance), textOrNull(notes));
}

std::size_t qHash(const CalendarTrainingSession &session, std::size_t seed)
{
    // An unset intensity or notes hashes like an empty text and an unset distance like 0.0. Such
    // sessions may share a hash, and operator== still tells them apart.
    return seed ^ ::qHash(session.id) ^ ::qHash(session.type)
           ^ ::qHash(qint64(session.startTime.microsecondsSinceEpoch()))
           ^ ::qHash(qint64(session.duration.count())) ^ ::qHash(session.name)
           ^ ::qHash(session.intensity.value_or(QString()))
           ^ ::qHash(session.distance.value_or(0.0)) ^ ::qHash(session.notes.value_or(QString()));
}

Json BasicCalendarDayData::toMap() const
{
    Json variableMaps = Json::array();
    // A brace list made of pairs that start with a text becomes a JSON object, here with a name
    // and a value. The metric's formatted text is not written.
    for (const calendars::BasicCalendarMetric &metric : variables)
        variableMaps.push_back(Json{{"name", metric.name.toStdString()}, {"value", metric.value}});
    Json plannedMaps = Json::array();
    for (const auto &planned : plannedSessions)
        plannedMaps.push_back(plannedSessionMap(planned));
    return Json{{"date", date.toIso8601String().toStdString()},
                {"label", jsonOrNull(label)},
                {"backgroundColor", nullptr},
                {"textStyle", nullptr},
                {"variables", std::move(variableMaps)},
                {"tags", widget_spec::toMapList(tags)},
                {"trainingSessions", widget_spec::toMapList(trainingSessions)},
                {"plannedSessions", std::move(plannedMaps)}};
}

QString BasicCalendarDayData::toString() const
{
    // Planned sessions appear by id alone, whereas the other three lists print their items in
    // full.
    return QStringLiteral("BasicCalendarDayData{date: %1, label: %2, backgroundColor: null, "
                          "textStyle: null, variables: %3, tags: %4, trainingSessions: %5, "
                          "plannedSessions: %6}")
        .arg(date.toString(),
             textOrNull(label),
             listText(variables, [](const auto &metric) { return metric.toString(); }),
             listText(tags, [](const auto &tag) { return tag.toString(); }),
             listText(trainingSessions, [](const auto &session) { return session.toString(); }),
             listText(plannedSessions, [](const auto &planned) { return planned.id; }));
}

bool BasicCalendarDayData::operator==(const BasicCalendarDayData &other) const
{
    // The lists compare by identity: two days are equal only when they share them.
    return date == other.date && label == other.label && &variables == &other.variables
           && &tags == &other.tags && &trainingSessions == &other.trainingSessions
           && &plannedSessions == &other.plannedSessions;
}

std::size_t qHash(const BasicCalendarDayData &day, std::size_t seed)
{
    return seed ^ ::qHash(qint64(day.date.microsecondsSinceEpoch()))
           ^ ::qHash(day.label.value_or(QString()))
           ^ ::qHash(reinterpret_cast<quintptr>(&day.variables))
           ^ ::qHash(reinterpret_cast<quintptr>(&day.tags))
           ^ ::qHash(reinterpret_cast<quintptr>(&day.trainingSessions))
           ^ ::qHash(reinterpret_cast<quintptr>(&day.plannedSessions));
}

} // namespace tavrolo::query_widgets
