#pragma once

#include "core/metric_query/metric_query_parameters.h"
#include "core/metric_query/metric_value.h"
#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "runtime/rx.h"
#include "runtime/service_registry.h"
#include "screens/metrics_page/saved_view.h"
#include "ui_kit/chart_core/graph_configuration.h"
#include "ui_kit/chart_core/tavrolo_variable_with_data.h"

#include <QHash>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tavrolo::dashboard {
class AbstractDashboardRepository;
}

namespace tavrolo::platform {
class PreferencesStore;
}

namespace tavrolo::metrics_page {

class AbstractSavedViewsRepository;

enum class GraphLayoutMode { List, Grid };

/// "GraphLayoutMode.list" or "GraphLayoutMode.grid".
[[nodiscard]] QString graphLayoutModeText(GraphLayoutMode mode);
/// The mode whose text form equals the text; list for any other text.
[[nodiscard]] GraphLayoutMode graphLayoutModeFromText(const QString &text);

/// The preference the layout mode is kept under (with the storage-name prefix).
[[nodiscard]] QString layoutModePreferenceKey();

/// A graph id, or a series key, that the page does not hold.
class MissingGraphError final : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

/// The page-wide scope a graph's queries fall back to.
struct PageScope
{
    std::vector<widget_spec::TavroloFilter> filters{};
    std::optional<widget_spec::TavroloTimeRange> timeRange{};
};

/// The queries of one graph: one shared by every series without own filters or range, one per
/// series with either.
struct GraphQueryPlan
{
    struct OwnQuery
    {
        widget_spec::TavroloVariable series;
        widget_spec::DateTimeRange range;
        /// None when the series names no metric.
        std::optional<metric_query::MetricQueryParameters> parameters;
    };

    widget_spec::DateTimeRange range{};
    /// None when no series uses the shared query.
    std::optional<metric_query::MetricQueryParameters> shared{};
    std::vector<widget_spec::TavroloVariable> sharedSeries{};
    std::vector<OwnQuery> ownQueries{};
};

/// The most specific non-empty filters: the graph's own, else the page's.
[[nodiscard]] std::vector<widget_spec::TavroloFilter>
effectiveGraphFilters(const chart_core::GraphConfiguration &graph, const PageScope &page);
/// The graph's own range, else the page's, else the last 30 days.
[[nodiscard]] widget_spec::TavroloTimeRange
effectiveGraphTimeRange(const chart_core::GraphConfiguration &graph, const PageScope &page);
[[nodiscard]] std::vector<widget_spec::TavroloFilter>
effectiveSeriesFilters(const chart_core::GraphConfiguration &graph,
                       const widget_spec::TavroloVariable &series,
                       const PageScope &page);
[[nodiscard]] widget_spec::TavroloTimeRange
effectiveSeriesTimeRange(const chart_core::GraphConfiguration &graph,
                         const widget_spec::TavroloVariable &series,
                         const PageScope &page);
[[nodiscard]] GraphQueryPlan planGraphQueries(const chart_core::GraphConfiguration &graph,
                                              const PageScope &page);

/// The dashboard widget of a page graph: version 2, a basic chart at 0/0/0 sized 5 by 4, the
/// page's filters and range on the widget, the graph's on its query and each series' on its
/// query metric.
[[nodiscard]] widget_spec::TavroloWidgetSpecV2
dashboardWidgetForGraph(const chart_core::GraphConfiguration &graph,
                        const PageScope &page,
                        const QString &title,
                        const QString &id);

/// A page graph with the defaults of a new graph, without series.
[[nodiscard]] chart_core::GraphConfiguration newPageGraph(int position);
/// The series a new graph starts with.
[[nodiscard]] widget_spec::TavroloVariable newPageSeries();

/// The metrics page's state: graphs, their processed series, the page filters and range, the
/// layout, the saved views and the chat panel flag. Registered under its type, created at its
/// first lookup; the screen, its dialogs and the graph callbacks all reach it there.
class MetricsPageController final : public QObject, public runtime::Lifecycle
{
    Q_OBJECT

public:
    using MetricQuery =
        std::function<QCoro::Task<metric_query::Rows>(metric_query::MetricQueryParameters)>;
    using AddWidget = std::function<QCoro::Task<void>(widget_spec::Json, QString)>;

    /// What the controller reaches outside; an empty one is looked up in the registry (the
    /// metric query engine, the home page controller, the repositories, the preferences).
    struct Dependencies
    {
        MetricQuery query{};
        AddWidget addWidgetToDashboard{};
        std::shared_ptr<AbstractSavedViewsRepository> savedViews{};
        std::shared_ptr<dashboard::AbstractDashboardRepository> dashboards{};
        std::shared_ptr<platform::PreferencesStore> preferences{};
        /// Shows an error snackbar; by default through the registered navigation context.
        std::function<void(QString)> showError{};
        /// Processes large series off the UI thread when set (the registered pool by default).
        bool processInBackground = true;
    };

    explicit MetricsPageController(runtime::ServiceRegistry &registry);
    MetricsPageController(runtime::ServiceRegistry &registry, Dependencies dependencies);
    ~MetricsPageController() override;

    runtime::Rx<std::vector<chart_core::GraphConfiguration>> graphConfigurations;
    runtime::Rx<std::map<QString, std::vector<chart_core::TavroloVariableWithData>>> graphData;
    runtime::Rx<std::vector<widget_spec::TavroloFilter>> pageFilters;
    runtime::Rx<std::optional<widget_spec::TavroloTimeRange>> pageTimeRange;
    runtime::Rx<GraphLayoutMode> layoutMode{GraphLayoutMode::List};
    runtime::Rx<std::vector<SavedView>> savedViews;
    runtime::Rx<std::optional<SavedView>> selectedSavedView;
    runtime::Rx<bool> chatPanelVisible{false};

    void onInit() override;
    void onClose() override;

    QCoro::Task<void> updateData();
    QCoro::Task<void> fetchDataForGraph(QString graphId);

    [[nodiscard]] std::vector<widget_spec::TavroloFilter>
    getEffectiveFilters(const QString &graphId) const;
    [[nodiscard]] widget_spec::TavroloTimeRange getEffectiveTimeRange(const QString &graphId) const;
    [[nodiscard]] std::vector<widget_spec::TavroloFilter>
    getEffectiveFiltersForVariable(const QString &graphId, const QString &seriesKey) const;
    [[nodiscard]] widget_spec::TavroloTimeRange
    getEffectiveTimeRangeForVariable(const QString &graphId, const QString &seriesKey) const;

    void addGraph();
    void removeGraph(QString graphId);
    void onChangeGraphChanged(chart_core::GraphConfiguration configuration);
    QCoro::Task<void> saveVariables(QString graphId,
                                    std::vector<widget_spec::TavroloVariable> series);
    void setGraphSpecificFilters(QString graphId,
                                 const std::vector<widget_spec::TavroloFilter> &filters);
    void clearGraphSpecificFilters(QString graphId);
    void clearGraphSpecificTimeRange(QString graphId);
    void onClearVariableTimeRange(QString graphId, QString seriesKey);
    void setDashboardWidgetTimeRange(widget_spec::TavroloTimeRange range);
    void toggleLayoutMode();
    void toggleChatPanel();

    [[nodiscard]] QCoro::Task<std::vector<QString>> getAvailableDashboards();
    /// Copies the graph (the first graph for an unknown id) onto the named dashboard; a failure
    /// of the home dashboards reaches the caller.
    QCoro::Task<void> addToDashboard(QString dashboardName, QString graphId, QString title);

    /// Each reports whether it succeeded; failures are logged.
    QCoro::Task<bool> saveCurrentView(QString name);
    QCoro::Task<bool> updateSavedView(SavedView view);
    QCoro::Task<void> loadSavedView(SavedView view);
    QCoro::Task<bool> deleteSavedView(SavedView view);
    void clearSelectedSavedView();
    QCoro::Task<void> loadSavedViews();
    QCoro::Task<void> loadSavedLayoutMode();

    [[nodiscard]] PageScope pageScope() const;
    /// The graph with the id; throws MissingGraphError.
    [[nodiscard]] const chart_core::GraphConfiguration &graph(const QString &graphId) const;

private:
    void sortGraphs(std::vector<chart_core::GraphConfiguration> &graphs) const;
    void setGraphData(const QString &graphId,
                      std::vector<chart_core::TavroloVariableWithData> data);
    void removeControlState(const QString &graphId);
    void saveLayoutMode();
    void startFetch(const QString &graphId);

    runtime::ServiceRegistry &m_registry;
    Dependencies m_dependencies;
    /// The newest fetch of each graph; an older answer is dropped.
    QHash<QString, quint64> m_fetchGeneration;
};

} // namespace tavrolo::metrics_page
