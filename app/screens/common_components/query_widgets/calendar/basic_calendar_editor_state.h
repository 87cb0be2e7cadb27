#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"
#include "core/widget_spec/tavrolo_filter.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/service_registry.h"
#include "screens/common_components/query_widgets/internal/widget_editor_state.h"
#include "ui_kit/calendars/basic_calendar_model.h"

#include <functional>
#include <memory>

namespace tavrolo::query_widgets {

class BasicCalendarQueryController;

/// A metric the basic calendar editor adds: a fresh key, the picked variable and its
/// description as name, at the given position.
[[nodiscard]] widget_spec::TavroloVariable
newCalendarMetric(const metric_query::TavroloQuerableMetric &picked, int position);

/// The name a metric of the calendar starts with and returns to: the catalogue's description of
/// it, else its name and source in words ("Distance · Training").
[[nodiscard]] QString defaultCalendarMetricName(const QString &variable);

/// The view modes the editor offers, in order, and their labels: "Month", "Week", "Day".
[[nodiscard]] std::vector<widget_spec::BasicCalendarViewMode> viewModeChoices();
[[nodiscard]] QString viewModeLabel(const widget_spec::BasicCalendarViewMode &mode);

/// The basic calendar editor without its views. The settings are read from the widget's
/// calendar controller (made when none is registered); each edit changes one of them and hands
/// the definition with the new presentation to onChanged. The editor's owner gives the
/// definition to the controller, as the editor dialog does.
class BasicCalendarEditorState final : public internal::WidgetEditorState
{
public:
    BasicCalendarEditorState(widget_spec::TavroloWidgetSpecV2 spec,
                             SpecChanged onChanged,
                             runtime::ServiceRegistry &registry);

    [[nodiscard]] BasicCalendarQueryController &controller() const { return *m_controller; }

    [[nodiscard]] const calendars::BasicCalendarConfiguration &configuration() const;

    [[nodiscard]] std::vector<widget_spec::TavroloFilter> filters() const;

    /// A definition from the dialog or from the header editor: the base of the next edit.
    void setSpec(widget_spec::TavroloWidgetSpecV2 spec) { m_spec = std::move(spec); }

    void setFilters(std::vector<widget_spec::TavroloFilter> filters);
    void setShowCompletedSessions(bool shown);
    void setShowPlannedSessions(bool shown);
    void setViewMode(widget_spec::BasicCalendarViewMode mode);
    void setStartOnMonday(bool startOnMonday);
    void addMetric(const metric_query::TavroloQuerableMetric &picked);
    void renameMetric(const QString &key, const QString &name);
    /// The metric's variable becomes its name again.
    void resetMetricName(const QString &key);
    void removeMetric(const QString &key);

private:
    void save(const calendars::BasicCalendarConfiguration &configuration);

    std::shared_ptr<BasicCalendarQueryController> m_controller;
};

} // namespace tavrolo::query_widgets
