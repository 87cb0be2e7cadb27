/*
 * Holds the editable state of a table widget and turns each edit into a new widget definition. The
 * constructor fills the state from the definition, while a definition set later makes it read the
 * widget's live controller instead. Edits then leave by two paths: filters and time range are
 * written through the widget query scope, and the table settings are written together as one
 * presentation. Both paths build on m_spec, so it has to be current before a setter runs.
 */
#include "screens/common_components/query_widgets/data_table/data_table_editor_state.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "common_components/widget_controllers/widget_query_scope.h"
#include "screens/common_components/query_widgets/data_table/data_table_with_data_query_controller.h"
#include "screens/common_components/query_widgets/data_table/table_columns.h"

#include <algorithm>

namespace tavrolo::query_widgets {

using widget_spec::TavroloWidgetSpecV2;

DataTableEditorState::DataTableEditorState(TavroloWidgetSpecV2 spec,
                                           metric_query::DomainType domainType,
                                           SpecChanged onChanged,
                                           runtime::ServiceRegistry &registry)
    : WidgetEditorState(std::move(spec), std::move(onChanged))
    , m_domainType(domainType)
    , m_registry(&registry)
{
    // The scope is resolved from m_spec because the spec parameter has already been moved into the
    // base class.
    const widget_controllers::WidgetQueryScope scope =
        widget_controllers::resolveWidgetQueryScope(m_spec);
    m_filters = scope.filters;
    m_timeRange = scope.timeRange;
    // A definition whose presentation is not a table leaves m_config at its default values.
    if (const auto *table = m_spec.presentation().as<widget_spec::TablePresentation>())
        m_config = content_widgets::DataTableConfiguration::fromPresentation(*table);
    // The date column goes first; the definition gains it with the next save.
    if (const auto dateColumn = tableDateColumn(m_domainType);
        dateColumn
        && std::find(m_config.columns.begin(), m_config.columns.end(), *dateColumn)
               == m_config.columns.end())
        m_config.columns.insert(m_config.columns.begin(), *dateColumn);
}

// The result has one column or none, depending on whether the domain has a date column.
std::vector<QString> DataTableEditorState::requiredColumns() const
{
    if (const auto dateColumn = tableDateColumn(m_domainType))
        return {*dateColumn};
    return {};
}

void DataTableEditorState::setSpec(TavroloWidgetSpecV2 spec)
{
    if (spec.id() == m_spec.id() && spec == m_spec)
        return;
    // The lookup has to come before the move below, since it needs the id of the incoming spec.
    const auto controller =
        widget_controllers::getWidgetController<DataTableWithDataQueryController>(spec.id(),
                                                                                  *m_registry);
    m_spec = std::move(spec);
    m_filters = controller->filters();
    m_config.columns = controller->columns();
    if (controller->orderBy())
        m_config.orderBy = controller->orderBy();
    if (controller->orderType())
        m_config.orderType = controller->orderType();
    if (controller->maxItems())
        m_config.maxItems = controller->maxItems();
    m_config.showTags = controller->showTags();
    m_timeRange = widget_spec::TavroloTimeRange::fromDateTimeRange(controller->timeRange());
}

void DataTableEditorState::setFilters(std::vector<widget_spec::TavroloFilter> filters)
{
    m_filters = std::move(filters);
    // Only the filters are named in this scope; setTimeRange does the same with the time range
    // alone.
    emitChanged(widget_controllers::applyWidgetQueryScope(m_spec, {.filters = m_filters}));
}

void DataTableEditorState::setTimeRange(widget_spec::TavroloTimeRange timeRange)
{
    m_timeRange = std::move(timeRange);
    emitChanged(widget_controllers::applyWidgetQueryScope(m_spec, {.timeRange = m_timeRange}));
}

void DataTableEditorState::setColumns(std::vector<QString> columns)
{
    // m_config is changed first because saveOrdering() takes no arguments and builds the
    // presentation from it. The other table setters follow the same order.
    m_config.columns = std::move(columns);
    saveOrdering();
}

void DataTableEditorState::setMaxItems(std::optional<int> maxItems)
{
    m_config.maxItems = maxItems;
    saveOrdering();
}

void DataTableEditorState::setOrderBy(QString orderBy)
{
    m_config.orderBy = std::move(orderBy);
    saveOrdering();
}

void DataTableEditorState::setOrderType(widget_spec::OrderType orderType)
{
    m_config.orderType = orderType;
    saveOrdering();
}

void DataTableEditorState::setShowTags(bool showTags)
{
    m_config.showTags = showTags;
    saveOrdering();
}

// Despite its name this saves all the table settings held here, not just the order.
void DataTableEditorState::saveOrdering()
{
    // The presentation starts from its defaults and not from the one in m_spec. A setting added to
    // it must therefore be copied here as well, or the next edit of any table setting would reset
    // it.
    widget_spec::TablePresentation presentation;
    presentation.columns = m_config.columns;
    presentation.maxItems = m_config.maxItems;
    presentation.orderBy = m_config.orderBy;
    presentation.orderType = m_config.orderType;
    presentation.showTags = m_config.showTags;
    emitChanged(m_spec.copyWith({.presentation = widget_spec::WidgetPresentation(presentation)}));
}

} // namespace tavrolo::query_widgets
