/*
 * Holds the progress bar definition under edit and turns input from the form into a changed copy
 * of it. The pick methods, saveTarget, setFilters and setTimeRange build that copy from the
 * current definition and pass it to emitChanged, which stores it, checks for a metric and tells
 * the owner. setSpec stores and checks too, but does not tell the owner. The getters here work
 * from the stored definition at the time of the call, so they need no refresh, while the
 * missing-metric flag is kept current by validate().
 */
#include "screens/common_components/query_widgets/progress/progress_bar_editor_state.h"

#include "common_components/widget_controllers/widget_query_scope.h"
#include "core/metric_query/queryable_metric_catalogue.h"
#include "screens/common_components/query_widgets/internal/single_metric_spec.h"

#include <cmath>

namespace tavrolo::query_widgets {

using widget_spec::ProgressBarPresentation;

ProgressBarEditorState::ProgressBarEditorState(widget_spec::TavroloWidgetSpecV2 spec,
                                               SpecChanged onChanged)
    : m_spec(std::move(spec))
    , m_onChanged(std::move(onChanged))
{
    validate();
}

ProgressBarPresentation ProgressBarEditorState::presentation() const
{
    if (const auto *bar = m_spec.presentation().as<ProgressBarPresentation>())
        return *bar;
    return {};
}

QString ProgressBarEditorState::currentMetric() const
{
    return internal::firstMetricVariable(m_spec);
}

std::optional<metric_query::TavroloQuerableMetric> ProgressBarEditorState::selectedMetric() const
{
    const QString variable = currentMetric();
    if (variable.isEmpty())
        return std::nullopt;
    if (const auto *entry = metric_query::kQueryableMetrics().find(variable))
        return *entry;
    // The variable has no catalogue entry to offer, yet the metric does not count as missing,
    // since validate() looks only at whether the variable is empty.
    return std::nullopt;
}

QString ProgressBarEditorState::targetText() const
{
    const double target = presentation().target;
    // A target of 60 prints as "60" and becomes "60.0"; 60.5 and 1e+20 already have a point or an
    // exponent and stay as they are, and so do infinity and NaN.
    QString text = QString::number(target, 'g', 15);
    if (std::isfinite(target) && !text.contains(u'.') && !text.contains(u'e'))
        text += QStringLiteral(".0");
    return text;
}

std::vector<widget_spec::TavroloFilter> ProgressBarEditorState::filters() const
{
    return widget_controllers::resolveWidgetQueryScope(m_spec).filters;
}

widget_spec::TavroloTimeRange ProgressBarEditorState::timeRange() const
{
    return widget_controllers::resolveWidgetQueryScope(m_spec).timeRange;
}

void ProgressBarEditorState::setSpec(widget_spec::TavroloWidgetSpecV2 spec)
{
    if (spec == m_spec)
        return;
    m_spec = std::move(spec);
    validate();
}

void ProgressBarEditorState::pickStyle(std::optional<bool> circular)
{
    if (!circular)
        return;
    ProgressBarPresentation bar = presentation();
    bar.circular = *circular;
    // The circular style also hides the widget's header and the linear one shows it again. Both
    // changes go out as one edit, so the owner is told once.
    emitChanged(m_spec.copyWith({.presentation = bar})
                    .copyWithLayout([hide = *circular](widget_spec::WidgetLayout &layout) {
                        layout.hideHeader = hide;
                    }));
}

void ProgressBarEditorState::pickMetric(const QString &variable)
{
    emitChanged(internal::withSingleMetric(
        m_spec, QString(metricKey), variable, presentation().calculationType));
}

void ProgressBarEditorState::pickCalculationType(std::optional<widget_spec::CalculationType> type)
{
    if (!type)
        return;
    ProgressBarPresentation bar = presentation();
    bar.calculationType = *type;
    emitChanged(m_spec.copyWith({.presentation = bar}));
}

void ProgressBarEditorState::saveTarget(const QString &text)
{
    double target = 0.0;
    if (!text.trimmed().isEmpty()) {
        bool ok = false;
        target = text.trimmed().toDouble(&ok);
        if (!ok || !std::isfinite(target))
            return;
    }
    ProgressBarPresentation bar = presentation();
    bar.target = target;
    emitChanged(m_spec.copyWith({.presentation = bar}));
}

void ProgressBarEditorState::setFilters(std::vector<widget_spec::TavroloFilter> filters)
{
    emitChanged(widget_controllers::applyWidgetQueryScope(m_spec, {.filters = std::move(filters)}));
}

void ProgressBarEditorState::setTimeRange(widget_spec::TavroloTimeRange range)
{
    emitChanged(widget_controllers::applyWidgetQueryScope(m_spec, {.timeRange = std::move(range)}));
}

void ProgressBarEditorState::emitChanged(widget_spec::TavroloWidgetSpecV2 spec)
{
    // Stored and checked before the owner is told, so an owner that reads this state sees the new
    // definition, and one that hands it back to setSpec finds it equal and starts no second round.
    m_spec = std::move(spec);
    validate();
    if (m_onChanged)
        m_onChanged(m_spec);
}

void ProgressBarEditorState::validate()
{
    m_metricMissing = currentMetric().isEmpty();
}

} // namespace tavrolo::query_widgets
