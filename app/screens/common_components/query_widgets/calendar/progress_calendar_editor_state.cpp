/*
 * Turns the editor's choices into new widget definitions. A setter copies the current presentation
 * or data, changes one part and passes the result to emitChanged(), after dropping missing choices
 * or unreadable text. Presentation, filters and target are read from the state's own definition,
 * but the metric and calendar type from the controller, which is what the calendar shows. Choosing
 * a calendar type is the one edit that also acts on the controller directly, by moving its time
 * range.
 */
#include "screens/common_components/query_widgets/calendar/progress_calendar_editor_state.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "common_components/widget_controllers/widget_query_scope.h"
#include "core/widget_spec/attempt_to_parse_enum.h"
#include "core/widget_spec/metrics_query_data.h"
#include "screens/common_components/query_widgets/calendar/calendar_day_range.h"
#include "screens/common_components/query_widgets/calendar/progress_calendar_with_query_controller.h"

namespace tavrolo::query_widgets {

using widget_spec::ProgressCalendarPresentation;

namespace {

// The length is passed along because a string_view need not end in a null character.
template<typename E>
QString caseName(const E &value)
{
    const std::string_view name = widget_spec::enumName(value);
    return QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
}

} // namespace

std::vector<widget_spec::LimitType> limitTypeChoices()
{
    return {widget_spec::LimitType::MoreThan, widget_spec::LimitType::LessThan};
}

// Whatever is not MoreThan reads "Less than", so a further limit type would need its own case
// here.
QString limitTypeLabel(const widget_spec::LimitType &type)
{
    return type == widget_spec::LimitType::MoreThan ? QStringLiteral("More than")
                                                    : QStringLiteral("Less than");
}

QString evaluationModeLabel(const widget_spec::ProgressEvaluationMode &mode)
{
    return mode == widget_spec::ProgressEvaluationMode::Gradient
               ? QStringLiteral("Dynamic (gradient)")
               : QStringLiteral("Absolute (pass/fail)");
}

// Capitalises the case name, as in "monthly" to "Monthly". The name must not be empty, since its
// first character is indexed.
QString calendarTypeLabel(const widget_spec::CalendarType &type)
{
    QString name = caseName(type);
    name[0] = name[0].toUpper();
    return name;
}

// The id is read from m_spec, not from the parameter, which has already been moved into the base
// by the time m_controller is initialised.
ProgressCalendarEditorState::ProgressCalendarEditorState(widget_spec::TavroloWidgetSpecV2 spec,
                                                         SpecChanged onChanged,
                                                         runtime::ServiceRegistry &registry)
    : WidgetEditorState(std::move(spec), std::move(onChanged))
    , m_controller(widget_controllers::getWidgetController<ProgressCalendarWithQueryController>(
          m_spec.id(), registry))
{}

// Returns a copy. For another kind of widget the setters start from the default, so their first
// edit replaces that widget's presentation with a progress calendar one.
ProgressCalendarPresentation ProgressCalendarEditorState::presentation() const
{
    const auto *own = m_spec.presentation().as<ProgressCalendarPresentation>();
    return own ? *own : ProgressCalendarPresentation{};
}

// The first variable counts and further ones are ignored. A metric just picked appears here once
// the controller's definition has it.
QString ProgressCalendarEditorState::currentMetric() const
{
    const QStringList variables = progressCalendarVariables(m_controller->spec());
    return variables.isEmpty() ? QString() : variables.front();
}

widget_spec::CalendarType ProgressCalendarEditorState::calendarType() const
{
    return m_controller->configuration().calendarType;
}

std::vector<widget_spec::TavroloFilter> ProgressCalendarEditorState::filters() const
{
    return widget_controllers::resolveWidgetQueryScope(m_spec).filters;
}

// Fifteen significant digits hide the rounding noise of a double: 0.1 + 0.2 gives "0.3". A whole
// number gets a decimal, 42 becoming "42.0", while an exponent form such as "1e+20" is left alone,
// as adding ".0" would make it unreadable as a number.
QString ProgressCalendarEditorState::targetText() const
{
    const double target = presentation().target;
    QString text = QString::number(target, 'g', 15);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

void ProgressCalendarEditorState::setFilters(std::vector<widget_spec::TavroloFilter> filters)
{
    emitChanged(widget_controllers::applyWidgetQueryScope(m_spec, {.filters = std::move(filters)}));
}

void ProgressCalendarEditorState::setTarget(const QString &text)
{
    double target = 0.0;
    if (!text.trimmed().isEmpty()) {
        bool ok = false;
        target = text.toDouble(&ok);
        if (!ok)
            return;
    }
    savePresentation(presentation().copyWith([target](auto &p) { p.target = target; }));
}

// No value means that nothing was chosen, and leaves the stored limit as it is; it does not clear
// it.
void ProgressCalendarEditorState::setLimitType(std::optional<widget_spec::LimitType> limitType)
{
    if (!limitType)
        return;
    savePresentation(presentation().copyWith([&](auto &p) { p.limitType = limitType; }));
}

void ProgressCalendarEditorState::setEvaluationMode(
    std::optional<widget_spec::ProgressEvaluationMode> mode)
{
    if (!mode)
        return;
    savePresentation(presentation().copyWith([&](auto &p) { p.evaluationMode = *mode; }));
}

void ProgressCalendarEditorState::setTreatEmptyAsFailed(bool failed)
{
    savePresentation(presentation().copyWith([failed](auto &p) { p.treatEmptyAsFailed = failed; }));
}

// Existing query data is copied first, so whatever it holds besides the metrics is kept; a widget
// without such data starts from an empty query. The calculation type is taken from the
// presentation, so picking another metric does not reset it.
void ProgressCalendarEditorState::pickMetric(const metric_query::TavroloQuerableMetric &picked)
{
    const ProgressCalendarPresentation current = presentation();
    widget_spec::MetricsQueryData data;
    if (const auto *query = m_spec.data().as<widget_spec::MetricsQueryData>())
        data = *query;
    data.metrics = {widget_spec::QueryMetric{.key = QStringLiteral("pc_metric"),
                                             .metric = picked.variable,
                                             .name = picked.variable,
                                             .calculationType = current.calculationType}};
    // Data and presentation go out in one report, so a receiver does not see the new metric
    // without its presentation.
    emitChanged(m_spec.copyWith({.data = data, .presentation = current}));
}

// The type is saved first, then the view is moved. The range from `now` to `now` is widened to fit
// the type: with 14 March, monthly gives March and yearly the whole year.
void ProgressCalendarEditorState::setCalendarType(
    std::optional<widget_spec::CalendarType> calendarType, const common::DateTime &now)
{
    if (!calendarType)
        return;
    const widget_spec::CalendarType type = *calendarType;
    savePresentation(presentation().copyWith([type](auto &p) { p.calendarType = type; }));
    const widget_spec::DateTimeRange range = normalizeDateRangeForCalendarType({now, now}, type);
    // Marked Custom because the start and end are given explicitly. This goes to the controller
    // alone; the definition reported above carries no new range.
    m_controller->updateTimeRange({.start = range.start,
                                   .end = range.end,
                                   .type = widget_spec::TavroloTimeRangeQuickSelection::Custom});
}

// Replaces the presentation and leaves the rest of the definition, such as its id and data, as it
// was.
void ProgressCalendarEditorState::savePresentation(const ProgressCalendarPresentation &presentation)
{
    emitChanged(m_spec.copyWith({.presentation = presentation}));
}

} // namespace tavrolo::query_widgets
