#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::query_widgets {

/// The progress bar editor without its views: each edit validates the new definition, hands
/// it to onChanged and makes it the base of the next one. limitType is never changed.
class ProgressBarEditorState final
{
public:
    using SpecChanged = std::function<void(const widget_spec::TavroloWidgetSpecV2 &)>;

    /// The key of the one metric the editor writes.
    static constexpr QLatin1StringView metricKey{"pb_metric"};

    ProgressBarEditorState(widget_spec::TavroloWidgetSpecV2 spec, SpecChanged onChanged);

    [[nodiscard]] const widget_spec::TavroloWidgetSpecV2 &spec() const { return m_spec; }

    /// The progress bar presentation, or the default one (target 0, sum, a bar, no limit).
    [[nodiscard]] widget_spec::ProgressBarPresentation presentation() const;
    [[nodiscard]] QString currentMetric() const;
    /// The catalogue entry of the current metric; none when empty or unknown.
    [[nodiscard]] std::optional<metric_query::TavroloQuerableMetric> selectedMetric() const;

    /// The last validation found no metric: the picker is framed in red.
    [[nodiscard]] bool metricMissing() const { return m_metricMissing; }

    /// The target as the field starts with it: at least one decimal ("60.0").
    [[nodiscard]] QString targetText() const;
    [[nodiscard]] std::vector<widget_spec::TavroloFilter> filters() const;
    [[nodiscard]] widget_spec::TavroloTimeRange timeRange() const;

    /// A definition from the dialog; a different one is validated again.
    void setSpec(widget_spec::TavroloWidgetSpecV2 spec);

    /// None is ignored; the gauge hides the widget's header, the bar shows it.
    void pickStyle(std::optional<bool> circular);
    void pickMetric(const QString &variable);
    /// None is ignored; the stored metric's own type stays.
    void pickCalculationType(std::optional<widget_spec::CalculationType> type);
    /// Empty means 0; a text that is no number (a lone ".") changes nothing.
    void saveTarget(const QString &text);
    void setFilters(std::vector<widget_spec::TavroloFilter> filters);
    void setTimeRange(widget_spec::TavroloTimeRange range);
    /// A change the header editor made.
    void emitChanged(widget_spec::TavroloWidgetSpecV2 spec);

private:
    void validate();

    widget_spec::TavroloWidgetSpecV2 m_spec;
    SpecChanged m_onChanged;
    bool m_metricMissing = false;
};

} // namespace tavrolo::query_widgets
