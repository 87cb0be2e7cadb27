#pragma once

#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/graph_enums.h"
#include "features/training/model/training_session.h"
#include "runtime/runtime_fwd.h"
#include "screens/training/charts/chart_rows.h"
#include "screens/training/charts/multi_value_graph_x_range.h"
#include "ui_kit/kit/deferred_run.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace tavrolo::kit {
class ContentCrossFade;
}

namespace tavrolo::training_notifiers {
class SessionSelectionNotifier;
}

namespace tavrolo::training_providers {
class TrainingChartsSyncService;
}

namespace tavrolo::training_charts {

class GraphSettingsNotifier;
class SessionDetailsSource;
struct PreparedSessionChart;

/// Opens a view (taken) in a detail window under a title.
using DetailViewOpener = std::function<void(QWidget *view, const QString &title)>;

struct MultiValueGraphInputs
{
    training::TrainingSession session;
    /// The session's chart worked out already (off the window thread); prepared from the
    /// session's rows when none.
    std::shared_ptr<const PreparedSessionChart> prepared{};
    /// The marker colour of lap i is entry i.
    std::vector<widget_spec::ArgbColor> lapColors{};
    std::function<void(const common::DateTime &)> onCurrentTimeChanged{};
    /// Asked to trim the session to the selected window.
    std::function<void(const training::TrainingSession &,
                       const common::DateTime &start,
                       const common::DateTime &end)>
        onTrim{};
    std::optional<common::DateTime> trimStart{};
    std::optional<common::DateTime> trimEnd{};
    bool showFullScreenOption = false;
    std::function<void()> onFullScreen{};
    std::shared_ptr<const SessionDetailsSource> details{};
    /// The id under which the graph reports its time span.
    QString sessionId{};
    std::shared_ptr<training_providers::TrainingChartsSyncService> chartsSyncService{};
    std::optional<QString> syncChartIdPrefix{};
    /// The chart area takes all height left (true) or the main graph height on a scrolling
    /// page (false).
    bool fillsHeight = false;
    /// The narrow layout: no floating selection actions, smaller gaps.
    bool isMobile = false;
    /// TavroloNavigator::to when none.
    DetailViewOpener openDetailView{};
};

/// The interactive sample chart of one session: the header slot, the snapshot card of the
/// selection, and one chart or the stacked charts (cross-faded on a switch) with the floating
/// selection actions. It only assembles: rows and x range from the session, settings and
/// selection from its owner, the drawing from the renderers.
class TrainingMultiValueGraph final : public QWidget
{
    Q_OBJECT

public:
    /// The settings, selection and registry must outlive the graph.
    TrainingMultiValueGraph(MultiValueGraphInputs inputs,
                            GraphSettingsNotifier &settings,
                            training_notifiers::SessionSelectionNotifier &selection,
                            runtime::ServiceRegistry &registry,
                            QWidget *parent = nullptr);
    ~TrainingMultiValueGraph() override;

    /// Puts the header row (the toolbar and menus); the graph takes it.
    void setHeader(QWidget *header);

    [[nodiscard]] QWidget *chartArea() const;
    /// The renderer shown now, or the "No chart data" text.
    [[nodiscard]] QWidget *chart() const;

    [[nodiscard]] const QHash<QString, widget_spec::YAxisSide> &variableAxisSides() const
    {
        return m_variableAxisSides;
    }

    void setVariableAxisSide(const QString &key, widget_spec::YAxisSide side);

    [[nodiscard]] const std::shared_ptr<MultiValueGraphXRange> &xRange() const { return m_xRange; }

    /// Redraws after the x range was zoomed or reset.
    void refreshChart();

    [[nodiscard]] const MultiValueGraphInputs &inputs() const { return m_inputs; }

    /// One zoom step in from the session's rows; nothing without rows.
    void zoomIn();
    /// One step out; nothing before the range exists.
    void zoomOut();
    /// Back to the full view; redraws in every case.
    void resetZoom();
    /// Both visible edges of the range are set.
    [[nodiscard]] bool isZoomed() const;
    /// The range's zoom level, 1 without a range.
    [[nodiscard]] double currentZoomLevel() const;

    /// The selected window in a samples graph in a detail window; nothing without rows.
    void openSelectedAreaInDetailView();

private:
    void setUp();
    void tellExplorerTheSpan(const ChartRows &rows);
    void syncXRange(const ChartRows &rows);
    void schedule();
    void rebuild();
    void rebuildChart(bool modeChanged);
    void rebuildSnapshot();
    [[nodiscard]] QWidget *buildRenderer(const std::shared_ptr<const ChartRows> &rows);
    [[nodiscard]] QWidget *buildSelectionActions(QWidget *parent);
    [[nodiscard]] QStringList visible() const;

    MultiValueGraphInputs m_inputs;
    std::shared_ptr<const PreparedSessionChart> m_prepared;
    QPointer<GraphSettingsNotifier> m_settings;
    QPointer<training_notifiers::SessionSelectionNotifier> m_selection;
    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<MultiValueGraphXRange> m_xRange;
    QHash<QString, widget_spec::YAxisSide> m_variableAxisSides;
    QVBoxLayout *m_column;
    QWidget *m_header;
    QWidget *m_snapshot = nullptr;
    kit::ContentCrossFade *m_chartArea;
    std::optional<bool> m_shownMode;
    kit::DeferredRun m_queuedRebuild{this, [this] { rebuild(); }};
};

} // namespace tavrolo::training_charts
