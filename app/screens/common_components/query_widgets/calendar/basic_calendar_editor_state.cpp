/*
 * Turns each edit of a basic calendar's settings into a new widget definition and reports it. An
 * edit starts from the controller's current configuration, changes a copy and passes it to save,
 * which puts it into the definition as its presentation; filters skip that path and go into the
 * definition's query scope. Nothing here writes to the controller, so the next edit sees this one
 * only after the owner has handed the definition on. The metric edits find their metric by key.
 */
#include "screens/common_components/query_widgets/calendar/basic_calendar_editor_state.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "common_components/widget_controllers/widget_query_scope.h"
#include "core/metric_query/queryable_metric_catalogue.h"
#include "core/widget_spec/basic_calendar_presentation.h"
#include "screens/common_components/metric_picker/metric_display_name.h"
#include "screens/common_components/query_widgets/calendar/basic_calendar_query_controller.h"

#include <QUuid>

#include <algorithm>

namespace tavrolo::query_widgets {

using calendars::BasicCalendarConfiguration;
using widget_spec::TavroloVariable;

std::vector<widget_spec::BasicCalendarViewMode> viewModeChoices()
{
    using Mode = widget_spec::BasicCalendarViewMode;
    return {Mode::Month, Mode::Week, Mode::Day};
}

QString viewModeLabel(const widget_spec::BasicCalendarViewMode &mode)
{
    // There is no default branch, so a compiler can warn when a new mode has no label. A value
    // outside the three modes falls through to the empty text below.
    switch (mode) {
    case widget_spec::BasicCalendarViewMode::Month:
        return QStringLiteral("Month");
    case widget_spec::BasicCalendarViewMode::Week:
        return QStringLiteral("Week");
    case widget_spec::BasicCalendarViewMode::Day:
        return QStringLiteral("Day");
    }
    return {};
}

QString defaultCalendarMetricName(const QString &variable)
{
    // The lookup gives null for a variable the catalogue does not know. That case and an empty
    // description both fall back to the words made from the variable itself.
    const auto *entry = metric_query::kQueryableMetrics().find(variable);
    return entry && !entry->description.isEmpty() ? entry->description
                                                  : metric_picker::metricDisplayText(variable);
}

// The name follows the same rule as defaultCalendarMetricName, taken from the picked entry without
// a lookup. While both descriptions agree, a new card therefore starts without a reset button.
widget_spec::TavroloVariable newCalendarMetric(const metric_query::TavroloQuerableMetric &picked,
                                               int position)
{
    TavroloVariable metric;
    // A random key instead of the variable's name lets the same metric be added twice, with each
    // copy renamed or removed on its own.
    metric.key = QUuid::createUuid().toString(QUuid::WithoutBraces);
    metric.metric = picked.variable;
    metric.name = picked.description.isEmpty() ? metric_picker::metricDisplayText(picked.variable)
                                               : picked.description;
    // From here on, apart from the position, the values are fixed starting values that the
    // calendar editor has no controls for.
    metric.color = widget_spec::ArgbColor{0xFF2196F3U};
    metric.position = position;
    metric.type = widget_spec::GraphType::Line;
    metric.calculationType = widget_spec::CalculationType::Sum;
    metric.showAverage = true;
    metric.showMin = true;
    metric.showMax = true;
    return metric;
}

BasicCalendarEditorState::BasicCalendarEditorState(widget_spec::TavroloWidgetSpecV2 spec,
                                                   SpecChanged onChanged,
                                                   runtime::ServiceRegistry &registry)
    : WidgetEditorState(std::move(spec), std::move(onChanged))
{
    const widget_spec::TavroloWidgetSpecV2 initial = m_spec;
    runtime::ServiceRegistry *const at = &registry;
    // A controller already registered under the widget's id is shared, and its settings are the
    // ones edited; the factory runs just when there is none. It captures a copy of the definition
    // and the registry's address, so it depends neither on this object nor on the constructor's
    // parameters.
    m_controller = widget_controllers::getOrCreateWidgetController<BasicCalendarQueryController>(
        m_spec.id(),
        [initial, at] {
            return std::make_shared<BasicCalendarQueryController>(
                initial, CalendarQuerySources{}, *at);
        },
        registry);
}

const BasicCalendarConfiguration &BasicCalendarEditorState::configuration() const
{
    return m_controller->configuration();
}

std::vector<widget_spec::TavroloFilter> BasicCalendarEditorState::filters() const
{
    // Read from the definition and not from the controller, so the result follows setSpec.
    return widget_controllers::resolveWidgetQueryScope(m_spec).filters;
}

void BasicCalendarEditorState::setFilters(std::vector<widget_spec::TavroloFilter> filters)
{
    emitChanged(widget_controllers::applyWidgetQueryScope(m_spec, {.filters = std::move(filters)}));
}

void BasicCalendarEditorState::setShowCompletedSessions(bool shown)
{
    save(configuration().copyWith({.showCompletedSessions = shown}));
}

void BasicCalendarEditorState::setShowPlannedSessions(bool shown)
{
    save(configuration().copyWith({.showPlannedSessions = shown}));
}

void BasicCalendarEditorState::setViewMode(widget_spec::BasicCalendarViewMode mode)
{
    save(configuration().copyWith({.viewMode = mode}));
}

void BasicCalendarEditorState::setStartOnMonday(bool startOnMonday)
{
    save(configuration().copyWith({.startOnMonday = startOnMonday}));
}

void BasicCalendarEditorState::addMetric(const metric_query::TavroloQuerableMetric &picked)
{
    std::vector<TavroloVariable> metrics = configuration().selectedMetrics;
    // The count before the insertion is the new position: with three metrics present, the fourth
    // gets position 3.
    metrics.push_back(newCalendarMetric(picked, static_cast<int>(metrics.size())));
    save(configuration().copyWith({.selectedMetrics = std::move(metrics)}));
}

// The name is taken as given, even when empty. An unknown key changes no metric, but the
// definition is still reported.
void BasicCalendarEditorState::renameMetric(const QString &key, const QString &name)
{
    std::vector<TavroloVariable> metrics = configuration().selectedMetrics;
    for (TavroloVariable &metric : metrics) {
        if (metric.key == key)
            metric.name = name;
    }
    save(configuration().copyWith({.selectedMetrics = std::move(metrics)}));
}

void BasicCalendarEditorState::resetMetricName(const QString &key)
{
    const auto &metrics = configuration().selectedMetrics;
    const auto found = std::find_if(
        metrics.begin(), metrics.end(), [&key](const auto &metric) { return metric.key == key; });
    // Unlike a rename or a removal, a reset with an unknown key reports nothing.
    if (found == metrics.end())
        return;
    // A copy: the save replaces the configuration the metric lives in.
    const QString name = defaultCalendarMetricName(found->metric);
    renameMetric(key, name);
}

// The remaining metrics keep their order and their stored positions. An unknown key removes
// nothing and still reports the definition.
void BasicCalendarEditorState::removeMetric(const QString &key)
{
    std::vector<TavroloVariable> metrics = configuration().selectedMetrics;
    std::erase_if(metrics, [&key](const TavroloVariable &metric) { return metric.key == key; });
    save(configuration().copyWith({.selectedMetrics = std::move(metrics)}));
}

void BasicCalendarEditorState::save(const BasicCalendarConfiguration &configuration)
{
    // Each setting is carried over by hand, including the weekday labels and the calendar type,
    // which no edit here changes. A setting left out of this list would fall back to the
    // presentation's default at the next edit, whatever that edit was about.
    const widget_spec::BasicCalendarPresentation presentation{
        .selectedMetrics = configuration.selectedMetrics,
        .showPlannedSessions = configuration.showPlannedSessions,
        .showCompletedSessions = configuration.showCompletedSessions,
        .viewMode = configuration.viewMode,
        .startOnMonday = configuration.startOnMonday,
        .showWeekDayLabels = configuration.showWeekDayLabels,
        .calendarType = configuration.calendarType};
    // Everything but the presentation comes from m_spec, so setSpec must have brought the latest
    // definition before an edit.
    emitChanged(m_spec.copyWith({.presentation = presentation}));
}

} // namespace tavrolo::query_widgets
