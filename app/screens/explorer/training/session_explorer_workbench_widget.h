#pragma once

#include "core/metric_query/metric_value.h"
#include "core/widget_spec/argb_color.h"
#include "runtime/clock.h"
#include "runtime/debouncer.h"
#include "runtime/runtime_fwd.h"
#include "runtime/turn_queue.h"
#include "screens/explorer/training/training_session_workbench_data.h"

#include <QHash>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

class QLabel;
class QScrollArea;
class QVariantAnimation;
class QVBoxLayout;

namespace tavrolo::query_widgets {
class TavroloDataTableWithColumnSelector;
}

namespace tavrolo::training_charts {
class TrainingMultiSessionGraphProvider;
}

namespace tavrolo::training_map {
class MultiSessionMap;
}

namespace tavrolo::race {
class RaceResultsWatch;
}

namespace tavrolo::kit {
class TavroloCheckbox;
class TavroloWidgetTimeRangePickerWithSettings;
} // namespace tavrolo::kit

namespace tavrolo::explorer {

class SessionExplorerState;
class WorkbenchHoverLink;
struct ListedRows;
struct ListedRowsInput;

/// The delay that folds a burst of tick changes into one workbench sync.
inline constexpr runtime::Milliseconds workbenchSyncDelay{120};
/// Above this width map and graph stand side by side; at or below it they are stacked.
inline constexpr int workbenchSideBySideWidth = 900;
inline constexpr int collapsedStripHeight = 50;

/// What the multi-session graph's input depends on: the ids, colours and sample counts of the
/// workbench. The screen builds the graph's flat maps again only when it changes.
[[nodiscard]] std::uint64_t
workbenchGraphFingerprint(const std::vector<TrainingSessionWorkbenchData> &sessions,
                          const QHash<QString, widget_spec::ArgbColor> &colours);

/// The body of the training session explorer: the workbench (map and multi-session graph of
/// the compared sessions) above the explorer list with its utility sidebar. The ticks of the
/// list drive the workbench 120 ms after their last change. All data lives in the controller;
/// the screen keeps only view state (ticks, fullscreen and sidebar flags, the graph's data).
class SessionExplorerWorkbenchWidget final : public QWidget
{
    Q_OBJECT

public:
    /// The controller and the registry must outlive the screen.
    SessionExplorerWorkbenchWidget(SessionExplorerState &controller,
                                   runtime::ServiceRegistry &registry,
                                   std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared(),
                                   QWidget *parent = nullptr);
    ~SessionExplorerWorkbenchWidget() override;

    /// The ticked rows in ticking order.
    [[nodiscard]] const QStringList &selectedSessionIds() const { return m_selected; }

    /// Ticks the session when it is not ticked, else unticks it; the workbench follows later.
    void toggleSessionSelection(const QString &sessionId);

    [[nodiscard]] bool isMapFullscreen() const { return m_mapFullscreen; }

    [[nodiscard]] bool isGraphFullscreen() const { return m_graphFullscreen; }

    [[nodiscard]] bool isSidebarCollapsed() const { return m_sidebarCollapsed; }

    /// How many times the flat graph maps were built from the workbench.
    [[nodiscard]] int graphInputBuilds() const { return m_graphInputBuilds; }

    [[nodiscard]] training_charts::TrainingMultiSessionGraphProvider &graphProvider() const
    {
        return *m_graphProvider;
    }

    /// Opens the chart of the column, or tells that the column has none.
    void showColumnGraph(const QString &columnKey);

    /// Brings the screen in line with the controller; runs on every notification.
    void refresh();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void scheduleWorkbenchSync();
    QCoro::Task<void> syncWorkbenchToSelection();
    void clearWorkbenchPressed();
    void syncGraphProvider();
    void syncExplorerSection();
    /// Hands the table the rows worked out last, with the ticks, tints and columns of now.
    void fillExplorerTable();
    /// What the list's rows, tags and race markers are worked out from: the rows' revision,
    /// the race results' and the maximum heart rate.
    using ListKey = std::tuple<quint64, quint64, std::int64_t>;
    [[nodiscard]] ListKey listKey() const;
    void startListing(const ListKey &key);
    static QCoro::Task<void> listRows(QPointer<SessionExplorerWorkbenchWidget> self,
                                      std::shared_ptr<runtime::WorkerPool> pool,
                                      ListedRowsInput input,
                                      ListKey key,
                                      int generation);
    void syncWorkbenchSection();
    void rebuildWorkbenchBody();
    void rebuildSidebar();
    /// The sidebar's sections below the time range, built on the turn after the rest.
    void buildRestOfSidebar();
    void rebuildColumnsSection();
    void updateMap();
    void startWorkbenchEntry();
    [[nodiscard]] QWidget *buildSidebarSection(QWidget *child, const QString &title);
    [[nodiscard]] QWidget *buildPanel(bool isMap, bool collapsed, bool stacked);
    [[nodiscard]] QWidget *
    buildViewToggle(QWidget *parent, bool isMap, bool isCollapsed, bool isFullscreen);
    void onToggleCollapse(bool isMap, bool isCollapsed, bool isFullscreen);
    void onToggleFullscreen(bool isMap, bool isCollapsed, bool isFullscreen);
    [[nodiscard]] QWidget *mapView();
    [[nodiscard]] QWidget *graphView();
    [[nodiscard]] int workbenchWidth() const;
    void watchRaceMarkers();
    [[nodiscard]] std::int64_t athleteMaxHeartRate() const;

    QPointer<SessionExplorerState> m_controller;
    runtime::ServiceRegistry &m_registry;
    runtime::Debouncer m_syncDebouncer;
    QStringList m_selected;
    bool m_mapFullscreen = false;
    bool m_graphFullscreen = false;
    bool m_sidebarCollapsed = false;
    training_charts::TrainingMultiSessionGraphProvider *m_graphProvider;
    WorkbenchHoverLink *m_hoverLink;
    std::uint64_t m_graphFingerprint = 0;
    bool m_hasGraphFingerprint = false;
    int m_graphInputBuilds = 0;
    quint64 m_selectionGeneration = 0;

    QScrollArea *m_scroll;
    QWidget *m_workbenchSection;
    QWidget *m_workbenchContent;
    QWidget *m_entryOverlay;
    QVariantAnimation *m_entry;
    QWidget *m_workbenchBody = nullptr;
    QVBoxLayout *m_workbenchBodyHolder;
    QWidget *m_clearButton;
    QString m_bodyKey;
    std::optional<bool> m_workbenchShown;
    QWidget *m_explorerSection;
    QWidget *m_sidebarHolder;
    QWidget *m_sidebar = nullptr;
    runtime::QueuedCall m_firstSidebar{m_registry.tryFind<runtime::TurnQueue>(), [this] {
                                           if (!m_sidebar)
                                               rebuildSidebar();
                                       }};
    /// The sidebar's column of sections while its last ones wait for their turn.
    QPointer<QWidget> m_sidebarSections;
    runtime::QueuedCall m_restOfSidebar{m_registry.tryFind<runtime::TurnQueue>(),
                                        [this] { buildRestOfSidebar(); }};
    QWidget *m_columnsSection = nullptr;
    QStringList m_columnsShown;
    QWidget *m_refreshButton = nullptr;
    kit::TavroloCheckbox *m_showTags = nullptr;
    /// Follows the list's range, which the list may widen itself ("All Time" from the first
    /// stored session).
    QPointer<kit::TavroloWidgetTimeRangePickerWithSettings> m_timeRange;
    QLabel *m_resultCount;
    QLabel *m_emptyHint;
    query_widgets::TavroloDataTableWithColumnSelector *m_table;
    QPointer<training_map::MultiSessionMap> m_map;
    QPointer<QWidget> m_graph;
    /// The stored race results, for the rows' race markers; none without a store.
    std::unique_ptr<race::RaceResultsWatch> m_raceWatch;
    quint64 m_raceRevision = 0;
    /// The rows, tags and race markers last worked out, and what from; the table shows them.
    std::shared_ptr<const ListedRows> m_listed;
    std::optional<ListKey> m_listedKey;
    /// The pool's copy of the rows, for the next table filled.
    std::shared_ptr<metric_query::Rows> m_unshownRows;
    /// What the listing on the pool works from; none while none runs. Only the newest lands.
    std::optional<ListKey> m_listingKey;
    int m_listingGeneration = 0;
    bool m_syncingExplorer = false;
};

} // namespace tavrolo::explorer
