/*
 * Gives the progress calendar's input and configuration their text, JSON, equality and hash forms.
 * The forms cover different sets of fields: the configuration's toMap() and qHash() take all of
 * them, its toString() leaves out the display switches, and the input's equality and hash ignore
 * the tags. A new field therefore has to be considered in each of them separately.
 */
#include "ui_kit/calendars/progress_calendar_model.h"

#include "common/number_format.h"
#include "ui_kit/calendars/internal/text_forms.h"

#include <QHashFunctions>

namespace tavrolo::calendars {

using internal::boolText;
using internal::nameOf;
using internal::nameOrNull;
using internal::textFormOrNull;
using widget_spec::enumTextForm;
using widget_spec::Json;

QString ProgressCalendarInput::toString() const
{
    // All values go into one arg() call, which replaces the markers in a single pass; with chained
    // calls a label containing "%5" would be taken for a marker.
    return QStringLiteral(
               "CalendarInput(date: %1, value: %2, target: %3, label: %4, limitType: %5, tags: "
               "[%6])")
        .arg(date.toString(),
             common::formatDoubleShortest(value),
             internal::realTextOrNull(target),
             internal::textOrNull(label),
             textFormOrNull(limitType),
             tags.join(QStringLiteral(", ")));
}

bool ProgressCalendarInput::operator==(const ProgressCalendarInput &other) const
{
    // A field added here should also enter qHash(), while one left out here must stay out of it,
    // because equal inputs need equal hashes. An input whose value is NaN does not equal its own
    // copy.
    return date == other.date && value == other.value && target == other.target
           && label == other.label && limitType == other.limitType;
}

Json ProgressCalendarConfiguration::toMap() const
{
    // Enums are written by name, so renaming an enumerator may change the stored form. The limit
    // type is the one optional field and goes through nameOrNull().
    return {{"target", target},
            {"metric", metric.toStdString()},
            {"limitType", nameOrNull(limitType)},
            {"type", nameOf(type)},
            {"startOnMonday", startOnMonday},
            {"showWeekDayLabels", showWeekDayLabels},
            {"showTargetInfo", showTargetInfo},
            {"showYearToggle", showYearToggle},
            {"calendarType", nameOf(calendarType)},
            {"evaluationMode", nameOf(evaluationMode)},
            {"treatEmptyAsFailed", treatEmptyAsFailed}};
}

QString ProgressCalendarConfiguration::toJson() const
{
    return QString::fromStdString(toMap().dump());
}

QString ProgressCalendarConfiguration::toString() const
{
    // startOnMonday and the three show switches are not printed, so two unequal configurations can
    // have the same text.
    return QStringLiteral(
               "ProgressCalendarConfiguration(target: %1, metric: %2, limitType: %3, type: %4, "
               "calendarType: %5, evaluationMode: %6, treatEmptyAsFailed: %7)")
        .arg(common::formatDoubleShortest(target),
             metric,
             textFormOrNull(limitType),
             enumTextForm(type),
             enumTextForm(calendarType),
             enumTextForm(evaluationMode),
             boolText(treatEmptyAsFailed));
}

std::size_t qHash(const ProgressCalendarInput &input, std::size_t seed)
{
    // The seed enters through the date's hash. A missing target hashes like 0 and a missing label
    // like an empty one; that only causes collisions, since operator== still tells them apart.
    return qHashMulti(common::qHash(input.date, seed),
                      input.value,
                      input.target.value_or(0.0),
                      input.label.value_or(QString()),
                      input.limitType ? static_cast<int>(*input.limitType) : -1);
}

std::size_t qHash(const ProgressCalendarConfiguration &configuration, std::size_t seed)
{
    // Covers the same fields as the defaulted operator==. The enums are hashed as integers, with
    // -1 for no limit type.
    return qHashMulti(seed,
                      configuration.target,
                      configuration.metric,
                      configuration.limitType ? static_cast<int>(*configuration.limitType) : -1,
                      static_cast<int>(configuration.type),
                      configuration.startOnMonday,
                      configuration.showWeekDayLabels,
                      configuration.showTargetInfo,
                      configuration.showYearToggle,
                      static_cast<int>(configuration.calendarType),
                      static_cast<int>(configuration.evaluationMode),
                      configuration.treatEmptyAsFailed);
}

} // namespace tavrolo::calendars
