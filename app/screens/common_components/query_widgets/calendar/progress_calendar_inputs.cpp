/*
 * Turns the rows of a metrics query and a widget definition into the inputs a progress calendar
 * shows. The definition's first metric names the column read from a row, and its presentation
 * gives one target and limit type that are copied into each input. Tags are joined by local
 * calendar day. toViewInput() then reduces an input to the view's type. All results are computed
 * from the arguments, so no state is kept between calls.
 */
#include "screens/common_components/query_widgets/calendar/progress_calendar_inputs.h"

#include "core/metric_query/row_dates.h"
#include "core/widget_spec/attempt_to_parse_enum.h"
#include "core/widget_spec/metrics_query_data.h"
#include "core/widget_spec/progress_calendar_presentation.h"
#include "screens/common_components/query_widgets/calendar/calendar_day_range.h"

#include <map>
#include <stdexcept>

namespace tavrolo::query_widgets {

namespace {

QString limitText(const std::optional<widget_spec::LimitType> &limit)
{
    return limit ? widget_spec::enumTextForm(*limit) : QStringLiteral("null");
}

} // namespace

QString CalendarInput::toString() const
{
    QStringList tagTexts;
    for (const session_routes::TagModel &tag : tags)
        tagTexts << tag.toString();
    // The multi-argument arg() fills all markers in one pass, so a label or tag text that itself
    // contains "%1" is not substituted again.
    return QStringLiteral("CalendarInput(date: %1, value: %2, target: %3, label: %4, limitType: "
                          "%5, tags: [%6])")
        .arg(date.toString(),
             metric_query::realTextForm(value),
             target ? metric_query::realTextForm(*target) : QStringLiteral("null"),
             label.value_or(QStringLiteral("null")),
             limitText(limitType),
             tagTexts.join(QStringLiteral(", ")));
}

calendars::ProgressCalendarInput CalendarInput::toViewInput() const
{
    calendars::ProgressCalendarInput input;
    input.date = date;
    input.value = value;
    input.target = target;
    input.label = label;
    input.limitType = limitType;
    for (const session_routes::TagModel &tag : tags)
        input.tags << tag.displayName();
    return input;
}

calendars::ProgressCalendarConfiguration
progressCalendarConfigurationFrom(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    // Null when the presentation is of another kind; the early return then gives a
    // value-initialised configuration.
    const auto *presentation = spec.presentation().as<widget_spec::ProgressCalendarPresentation>();
    if (!presentation)
        return {};
    return {.target = presentation->target,
            .limitType = presentation->limitType,
            .type = presentation->calculationType,
            .startOnMonday = presentation->startOnMonday,
            .showWeekDayLabels = presentation->showWeekDayLabels,
            .showTargetInfo = presentation->showTargetInfo,
            .showYearToggle = presentation->showYearToggle,
            .calendarType = presentation->calendarType,
            .evaluationMode = presentation->evaluationMode,
            .treatEmptyAsFailed = presentation->treatEmptyAsFailed};
}

QStringList progressCalendarVariables(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    QStringList variables;
    if (const auto *query = spec.data().as<widget_spec::MetricsQueryData>()) {
        for (const widget_spec::QueryMetric &metric : query->metrics)
            variables << metric.metric;
    }
    return variables;
}

std::vector<CalendarInput>
convertToCalendarInputs(const metric_query::Rows &rows,
                        const std::vector<session_routes::TagModel> &tags,
                        const widget_spec::TavroloWidgetSpecV2 &spec)
{
    const QStringList variables = progressCalendarVariables(spec);
    // Ends here before front() could be called on an empty list; the rows are then not looked at,
    // so not even a row without a date throws.
    if (variables.isEmpty())
        return {};
    const QString &metric = variables.front();
    // Both stay empty for a presentation of another kind, and the rows are still converted.
    std::optional<double> target;
    std::optional<widget_spec::LimitType> limitType;
    if (const auto *presentation =
            spec.presentation().as<widget_spec::ProgressCalendarPresentation>()) {
        target = presentation->target;
        limitType = presentation->limitType;
    }

    std::vector<CalendarInput> inputs;
    // One input is pushed per row, so two rows of the same day stay two inputs and are not added
    // up.
    inputs.reserve(rows.size());
    for (const metric_query::Row &row : rows) {
        // A date can be missing in two ways: a failure with its own message, or a success that
        // holds an empty optional. Both must be ruled out before *date.value() is read. Either
        // exception also drops the inputs converted so far.
        const auto date = metric_query::getSuitableDateTimeFromDataPoint(row);
        if (date.isFailure())
            throw std::runtime_error(date.error().message.toStdString());
        if (!date.value())
            throw std::runtime_error("a result row has no recognisable date");
        const metric_query::Value &value = row.value(metric);
        if (!value.isNull() && !value.isNumber())
            throw std::runtime_error("the value of " + metric.toStdString() + " is not a number");
        CalendarInput input{.date = *date.value(),
                            .value = value.isNull() ? 0.0 : value.toDouble(),
                            .target = target,
                            .label = metric,
                            .limitType = limitType};
        // Every tag whose day span covers the row's day, whatever day it starts.
        const common::DateTime day = input.date.toLocal().startOfDay();
        for (const session_routes::TagModel &tag : tags) {
            // Both ends count, since only a start after the day or an end before it rules a tag
            // out. A tag from Monday 18:00 to Wednesday 09:00 is cut to whole days and so matches
            // a row of Wednesday 22:00, which a comparison of the raw times would miss.
            if (!tag.startDay.toLocal().startOfDay().isAfter(day)
                && !tag.endDay.toLocal().startOfDay().isBefore(day))
                input.tags.push_back(tag);
        }
        inputs.push_back(std::move(input));
    }
    return inputs;
}

} // namespace tavrolo::query_widgets
