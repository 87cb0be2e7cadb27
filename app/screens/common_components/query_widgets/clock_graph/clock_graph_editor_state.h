#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/service_registry.h"
#include "screens/common_components/query_widgets/internal/widget_editor_state.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::query_widgets {

class ClockGraphWithQueryController;

/// The names of the signed-in user's active integrations, sorted; none without registered
/// integration connections. Throws when the check fails.
QCoro::Task<std::vector<QString>> getActiveIntegrationNames(runtime::ServiceRegistry &registry);

/// The clock graph editor without its views. It holds the widget's controller (made from the
/// definition when none fits), its own filters and time range, and the active integrations.
class ClockGraphEditorState final : public internal::WidgetEditorState
{
public:
    ClockGraphEditorState(const QString &widgetId,
                          widget_spec::TavroloWidgetSpecV2 spec,
                          SpecChanged onChanged,
                          runtime::ServiceRegistry &registry);
    ~ClockGraphEditorState();

    /// The clock graph presentation, or the default one (24 hours, no view mode, circular, all
    /// integrations, averages shown).
    [[nodiscard]] widget_spec::ClockGraphPresentation presentation() const;
    /// The presentation's view mode, else start and end times.
    [[nodiscard]] widget_spec::ClockGraphViewMode shownViewMode() const;

    [[nodiscard]] const std::vector<widget_spec::TavroloFilter> &filters() const
    {
        return m_filters;
    }

    [[nodiscard]] const widget_spec::TavroloTimeRange &timeRange() const { return m_timeRange; }

    /// None (all integrations) first, then the active integrations' names.
    [[nodiscard]] std::vector<std::optional<QString>> integrationChoices() const;
    /// "All" for none, else the integration's display name.
    [[nodiscard]] static QString integrationLabel(const std::optional<QString> &integration);

    [[nodiscard]] const std::shared_ptr<ClockGraphWithQueryController> &controller() const
    {
        return m_controller;
    }

    void setIntegrationNames(std::vector<QString> names) { m_integrationNames = std::move(names); }

    /// A definition from the dialog: any difference takes the controller's filters and its dates
    /// as a custom range. Returns whether it differed.
    bool setSpec(widget_spec::TavroloWidgetSpecV2 spec);
    /// A change the header editor made.
    using WidgetEditorState::emitChanged;

    void setFilters(std::vector<widget_spec::TavroloFilter> filters);
    void setTimeRange(widget_spec::TavroloTimeRange range);
    void pickIntegration(std::optional<QString> integration);
    /// None is ignored.
    void pickViewMode(std::optional<widget_spec::ClockGraphViewMode> mode);
    /// None is ignored.
    void pickDisplayMode(std::optional<widget_spec::ClockGraphDisplayMode> mode);

private:
    void emitPresentation(widget_spec::ClockGraphPresentation presentation);

    std::shared_ptr<ClockGraphWithQueryController> m_controller;
    std::vector<widget_spec::TavroloFilter> m_filters;
    widget_spec::TavroloTimeRange m_timeRange;
    std::vector<QString> m_integrationNames;
};

} // namespace tavrolo::query_widgets
