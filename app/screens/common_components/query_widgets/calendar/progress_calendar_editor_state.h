#pragma once

#include "common/date_time.h"
#include "core/metric_query/tavrolo_querable_metric.h"
#include "core/widget_spec/progress_calendar_presentation.h"
#include "core/widget_spec/tavrolo_filter.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/service_registry.h"
#include "screens/common_components/query_widgets/internal/widget_editor_state.h"

#include <functional>
#include <memory>
#include <optional>

namespace tavrolo::query_widgets {

class ProgressCalendarWithQueryController;

/// The choices of the editor's dropdowns, in order, and their labels: the limit types by case
/// name, the evaluation modes "Dynamic (gradient)" and "Absolute (pass/fail)", the calendar
/// types "Monthly" and "Yearly".
[[nodiscard]] std::vector<widget_spec::LimitType> limitTypeChoices();
[[nodiscard]] QString limitTypeLabel(const widget_spec::LimitType &type);
[[nodiscard]] QString evaluationModeLabel(const widget_spec::ProgressEvaluationMode &mode);
[[nodiscard]] QString calendarTypeLabel(const widget_spec::CalendarType &type);

/// The progress calendar editor without its views. It finds the widget's calendar controller
/// once (it must be registered); each edit copies the presentation with one change and hands
/// the new definition to onChanged.
class ProgressCalendarEditorState final : public internal::WidgetEditorState
{
public:
    /// Throws when no progress calendar controller is registered under the widget's id.
    ProgressCalendarEditorState(widget_spec::TavroloWidgetSpecV2 spec,
                                SpecChanged onChanged,
                                runtime::ServiceRegistry &registry);

    [[nodiscard]] ProgressCalendarWithQueryController &controller() const { return *m_controller; }

    /// The definition's presentation, or the default one for another kind of widget.
    [[nodiscard]] widget_spec::ProgressCalendarPresentation presentation() const;

    /// The controller's metric variable; empty without one.
    [[nodiscard]] QString currentMetric() const;

    [[nodiscard]] widget_spec::CalendarType calendarType() const;

    [[nodiscard]] std::vector<widget_spec::TavroloFilter> filters() const;

    /// "0.0" for the default target: at least one decimal.
    [[nodiscard]] QString targetText() const;

    /// A definition from the dialog or from the header editor: the base of the next edit.
    void setSpec(widget_spec::TavroloWidgetSpecV2 spec) { m_spec = std::move(spec); }

    void setFilters(std::vector<widget_spec::TavroloFilter> filters);
    /// Empty saves 0; a text that is not a number (a lone ".") saves nothing.
    void setTarget(const QString &text);
    void setLimitType(std::optional<widget_spec::LimitType> limitType);
    void setEvaluationMode(std::optional<widget_spec::ProgressEvaluationMode> mode);
    void setTreatEmptyAsFailed(bool failed);
    /// The picked metric becomes the data's only metric.
    void pickMetric(const metric_query::TavroloQuerableMetric &picked);
    /// Saves the type, then shows the month or year of `now` without changing the stored range.
    void setCalendarType(std::optional<widget_spec::CalendarType> calendarType,
                         const common::DateTime &now);

private:
    void savePresentation(const widget_spec::ProgressCalendarPresentation &presentation);

    std::shared_ptr<ProgressCalendarWithQueryController> m_controller;
};

} // namespace tavrolo::query_widgets
