/*
 * Shows the rows of a query as a table, or a spinner or text in its place, following an adapter
 * over a controller held in the registry. Each change signal runs rebuild(), which chooses the
 * view anew from the adapter's state. An empty training list also starts an asynchronous store
 * check that may replace the text. From the table, a row tap leaves through the callbacks and a
 * column chart through the page opener.
 */
#include "screens/home/dashboard_widget/list_widget_content.h"

#include "common/date_format.h"
#include "common_components/datetime/date_format_helper.h"
#include "common_components/widget_controllers/list_widget_domain_type.h"
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "data/database/tavrolo_database.h"
#include "navigation/tavrolo_navigator.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/graph/simple_graph/simple_graph_with_query.h"
#include "screens/common_components/query_widgets/data_table/data_table_row_menu.h"
#include "screens/common_components/query_widgets/data_table/data_table_with_data_query_controller.h"
#include "screens/common_components/query_widgets/data_table/list_widget_state_notifier.h"
#include "screens/home/dashboard_widget/stored_sessions.h"
#include "screens/home/dashboard_widget/widget_content_bindings.h"
#include "screens/home/dashboard_widget/widget_data_point_opener.h"
#include "screens/home/ui/scroll_handoff_to_primary.h"
#include "ui_kit/content_widgets/tavrolo_data_table.h"

#include <QTableView>

#include <nlohmann/json.hpp>

namespace tavrolo::home {

using metric_query::DomainType;
using query_widgets::DataTableWithDataQueryController;
using query_widgets::ListWidgetStateNotifier;

// Turns a row into the JSON object handed to the row-tap callback. Nulls stay JSON null and other
// values become text, so a row with id "a1" and an empty note gives {"id": "a1", "note": null}.
// Entries keep their order, and a repeated key overwrites the earlier value.
nlohmann::ordered_json dataPointOf(const metric_query::Row &row)
{
    nlohmann::ordered_json point = nlohmann::ordered_json::object();
    for (const metric_query::RowEntry &entry : row.entries())
        point[entry.key.toStdString()] =
            entry.value.isNull()
                ? nlohmann::ordered_json(nullptr)
                : nlohmann::ordered_json(metric_query::textForm(entry.value).toStdString());
    return point;
}

ListWidgetContent::ListWidgetContent(const widget_spec::TavroloWidgetSpecV2 &spec,
                                     const std::optional<QString> &controllerTag,
                                     bool isFullScreen,
                                     WidgetContentCallbacks callbacks,
                                     runtime::ServiceRegistry &registry,
                                     PageOpener openPage,
                                     QWidget *parent)
    : QWidget(parent)
    , m_spec(spec)
    , m_isFullScreen(isFullScreen)
    , m_callbacks(std::move(callbacks))
    , m_registry(registry)
    , m_openPage(openPage ? std::move(openPage) : PageOpener(&navigation::TavroloNavigator::to))
    , m_body(this)
{
    // The tagged spec supplies the registry id and the adapter's binding, while the controller
    // itself is created from the untagged one.
    const widget_spec::TavroloWidgetSpecV2 bound = specUnderTag(spec, controllerTag);
    const DomainType domain = widget_controllers::listWidgetDomainTypeFromSpec(spec);
    // Has to come before the adapter, which is given only the bound spec and the registry and
    // relies on the controller being there.
    widget_controllers::getOrCreateWidgetController<DataTableWithDataQueryController>(
        bound.id(),
        [&] { return std::make_shared<DataTableWithDataQueryController>(domain, spec, registry); },
        registry);
    m_adapter = std::make_unique<ListWidgetStateNotifier>(bound, registry);
    connect(m_adapter.get(), &ListWidgetStateNotifier::changed, this, [this] { rebuild(); });
    // Shows the first state without waiting for a signal: a controller that already existed may
    // have its rows loaded.
    rebuild();
}

// Defined here, where the adapter's type is complete, as the unique_ptr needs that to delete it.
ListWidgetContent::~ListWidgetContent() = default;

void ListWidgetContent::rebuild()
{
    // Tested before the data, so a reload shows the spinner even while earlier rows are still
    // held.
    if (m_adapter->isLoading()) {
        m_body.showSpinner();
        return;
    }
    if (!m_adapter->data().empty()) {
        m_body.show(buildTable());
        return;
    }
    const DomainType domain = widget_controllers::listWidgetDomainTypeFromSpec(m_spec);
    // The general text appears at once, and the store check below can only replace it later.
    m_body.showText(emptyTableText(domain));
    // Runs on each rebuild that ends up empty, not just on the first. Other domains keep the
    // general text.
    if (domain == DomainType::Training)
        runtime::fireAndForget(sayWhetherSessionsAreStored(
                                   QPointer(this), m_registry.tryFind<database::TavroloDatabase>()),
                               QStringLiteral("stored sessions check"));
}

QCoro::Task<>
ListWidgetContent::sayWhetherSessionsAreStored(QPointer<ListWidgetContent> self,
                                               std::shared_ptr<database::TavroloDatabase> database)
{
    // The adapter is asked again after the wait, because rebuild() may have put a spinner or a
    // table into the body meanwhile, and the text must not replace either.
    const bool noneStored = co_await noTrainingSessionStored(std::move(database));
    // The table may have filled in, or gone, while the store was read.
    if (!noneStored || !self || self->m_adapter->isLoading() || !self->m_adapter->data().empty())
        co_return;
    self->m_body.showText(emptyTableText(DomainType::Training, false));
}

// Builds a table over its own copy of the rows, so it does not follow the adapter; a change
// reaches the screen as a whole new table through rebuild(). The date pattern is likewise read
// once per table.
QWidget *ListWidgetContent::buildTable()
{
    const DomainType domain = widget_controllers::listWidgetDomainTypeFromSpec(m_spec);
    const bool training = domain == DomainType::Training;
    // Holds the adapter weakly, since a row menu may call this after the content has gone. The row
    // is ignored: the whole query is refreshed.
    const auto refresh = [adapter = QPointer(m_adapter.get())](const metric_query::Row &) {
        if (adapter)
            adapter->refresh();
    };
    content_widgets::TavroloDataTableInputs inputs{
        .dateFormat = datetime::DateFormatHelper::getSimpleDateFormatWithoutListening()->pattern(),
        .rows = std::make_shared<metric_query::Rows>(m_adapter->data()),
        .columns = tableColumns(m_adapter->columns(), m_adapter->showTags()),
        .tags = tableTags(m_adapter->tags()),
        .rowMenuBuilder =
            [domain, refresh, training, &registry = m_registry](QWidget *context,
                                                                metric_query::Row row) {
                // The same refresh is passed twice. The second one is filled in for training rows
                // only; other domains pass an empty function there.
                return query_widgets::getDataTableMenuItems(
                    context,
                    std::move(row),
                    domain,
                    refresh,
                    training ? std::function<void(const metric_query::Row &)>(refresh)
                             : std::function<void(const metric_query::Row &)>(),
                    {},
                    registry);
            },
    };
    // A row opens its night or session only while that page is there.
    if (m_callbacks.openSubDataPoint && canOpenWidgetSubDataPoint(m_spec, m_registry))
        inputs.onRowTap = [spec = m_spec, callbacks = m_callbacks](const metric_query::Row &row) {
            // Uses copies of the spec and callbacks, so a tap does not depend on this content
            // object.
            callbacks.openSubDataPoint(spec, dataPointOf(row));
        };
    // Only training tables offer column charts; for other domains the handler stays unset.
    if (training)
        inputs.onColumnChart = [self = QPointer(this)](const QString &column) {
            if (self)
                self->openColumnChart(column);
        };
    auto *table = new content_widgets::TavroloDataTable(std::move(inputs));
    // The table arrives after the tile was framed: it hands its scrolling to the page itself.
    new ScrollHandoffToPrimary(table->view(), nullptr, true);
    return table;
}

// Opens a bar chart of one column on a page of its own, over the same time range and filters as
// the table, so both describe the same sessions.
void ListWidgetContent::openColumnChart(const QString &column)
{
    const std::optional<ColumnChart> chart = columnChartOf(column);
    // A column without a chart is left alone, with no page opened.
    if (!chart)
        return;
    const widget_spec::DateTimeRange range = m_adapter->timeRange();
    // Still the adapter's own list at this point. The page gets a shared copy, or null when there
    // are no filters, and so does not depend on the adapter afterwards.
    const std::vector<widget_spec::TavroloFilter> &filters = m_adapter->filters();
    auto *page = new graph::SimpleGraphWithQuery(
        {.metric = chart->variable,
         .dateRange = {range.start, range.end},
         .title = chart->fieldName,
         .graphType = graph::SimpleGraphType::Bar,
         .filters = filters.empty()
                        ? nullptr
                        : std::make_shared<const std::vector<widget_spec::TavroloFilter>>(filters)},
        m_registry);
    // Two names are in use: the field name heads the chart, and this title goes to the page
    // opener.
    m_openPage(page, chart->title);
}

} // namespace tavrolo::home
