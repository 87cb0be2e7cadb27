#pragma once

#include "core/metric_query/tavrolo_querable_metric.h"
#include "core/widget_spec/tavrolo_filter.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/service_registry.h"
#include "screens/common_components/query_widgets/internal/widget_editor_state.h"
#include "ui_kit/content_widgets/data_table_configuration.h"

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::query_widgets {

/// The manual editor of a table widget without its views: the filters, the time range and the
/// table settings; each change hands a new definition to onChanged.
class DataTableEditorState final : public internal::WidgetEditorState
{
public:
    DataTableEditorState(widget_spec::TavroloWidgetSpecV2 spec,
                         metric_query::DomainType domainType,
                         SpecChanged onChanged,
                         runtime::ServiceRegistry &registry);

    [[nodiscard]] metric_query::DomainType domainType() const { return m_domainType; }

    [[nodiscard]] const std::vector<widget_spec::TavroloFilter> &filters() const
    {
        return m_filters;
    }

    [[nodiscard]] const widget_spec::TavroloTimeRange &timeRange() const { return m_timeRange; }

    [[nodiscard]] const content_widgets::DataTableConfiguration &config() const { return m_config; }

    /// The domain's date column, which the editor keeps first and cannot remove.
    [[nodiscard]] std::vector<QString> requiredColumns() const;

    /// A new definition from the dialog. An equal one of the same widget changes nothing;
    /// otherwise the state is read from the widget's table controller (which must exist).
    void setSpec(widget_spec::TavroloWidgetSpecV2 spec);

    /// The editor's own change elsewhere (the header): the base of the next save, nothing read.
    void adoptSpec(widget_spec::TavroloWidgetSpecV2 spec) { m_spec = std::move(spec); }

    void setFilters(std::vector<widget_spec::TavroloFilter> filters);
    void setTimeRange(widget_spec::TavroloTimeRange timeRange);
    void setColumns(std::vector<QString> columns);
    /// None removes the row limit.
    void setMaxItems(std::optional<int> maxItems);
    void setOrderBy(QString orderBy);
    void setOrderType(widget_spec::OrderType orderType);
    void setShowTags(bool showTags);

private:
    void saveOrdering();

    metric_query::DomainType m_domainType;
    runtime::ServiceRegistry *m_registry;
    std::vector<widget_spec::TavroloFilter> m_filters;
    widget_spec::TavroloTimeRange m_timeRange;
    content_widgets::DataTableConfiguration m_config;
};

} // namespace tavrolo::query_widgets
