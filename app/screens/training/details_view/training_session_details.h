#pragma once

#include "features/training/session_routes/tag_model.h"
#include "runtime/turn_queue.h"
#include "screens/training/details_view/matched_route.h"
#include "screens/training/details_view/session_actions.h"
#include "screens/training/details_view/session_details_controller_lease.h"
#include "screens/training/details_view/session_figure_sections.h"
#include "screens/training/details_view/session_figures.h"
#include "screens/training/details_view/session_section_factory.h"
#include "screens/training/details_view/session_tag_actions.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <utility>
#include <vector>

class QHBoxLayout;
class QVBoxLayout;

namespace tavrolo::training_charts {
class GraphSettingsNotifier;
class SessionChartPreparer;
struct PreparedSessionChart;
} // namespace tavrolo::training_charts

namespace tavrolo::training_notifiers {
class LinkedSessionNotifier;
class SessionSelectionNotifier;
} // namespace tavrolo::training_notifiers

namespace tavrolo::training_providers {
class TrainingChartsSyncService;
}

namespace tavrolo::training_details_view {

class SessionMetadataHeader;
class SessionHrAccumulation;
class SessionMapHeader;

/// The parts of the session page, in their order down the column.
enum class PagePart {
    actions,
    aiPanel,
    title,
    metrics,
    matchedRoute,
    statistics,
    metadata,
    efficiency,
    planned,
    trainingData,
    zones,
    hrAccumulation,
    powerCurve,
    effort,
    biomechanics,
    analysis,
    laps,
};

/// The page of one stored session: actions, title, compact metrics, the training chart, the
/// zone block and the sections of the registered factory, in one centred column at most 900 px
/// wide. Each part has a slot of its own in the column; the parts are built from the top over
/// as many turns as they take (a few milliseconds of building a turn). A new session or width
/// class builds every part again; the template, the settings load, the athlete settings, the
/// figures and the matched route build only the parts that show them. A hover moves only the
/// chart's cursor.
class TrainingSessionDetails final : public QWidget
{
    Q_OBJECT

public:
    TrainingSessionDetails(const training::TrainingSession &session,
                           runtime::ServiceRegistry &registry,
                           QWidget *parent = nullptr);
    ~TrainingSessionDetails() override;

    [[nodiscard]] TrainingSessionDetailsController &controller() const
    {
        return *m_lease.controller();
    }

    /// The map header; null for a session without positions.
    [[nodiscard]] SessionMapHeader *mapHeader() const { return m_header; }

    [[nodiscard]] training_notifiers::SessionSelectionNotifier &selection() const
    {
        return *m_selection;
    }

    /// The matched route, its sections and the session's efforts; empty until loaded.
    [[nodiscard]] const MatchedRoute &matchedRoute() const { return m_matched; }

    /// Reads the session's matched route again (after the session was saved as a route).
    void loadMatchedRoute();

    /// Whether parts of the page still wait for a later turn to be built.
    [[nodiscard]] bool isBuildingParts() const;

    /// The figures of the shown session; null while they are computed.
    [[nodiscard]] const std::shared_ptr<const SessionFigures> &figures() const { return m_figures; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    /// Builds every part again, the first ones in this turn.
    void rebuild();
    /// Builds the parts again in their slots, in the page's order, sliced over turns.
    void rebuildParts(std::span<const PagePart> parts);
    /// Builds the waiting parts from the top: the light ones while the turn has time left, a
    /// section alone.
    void buildPendingParts();
    /// One turn of building: the section made in the last turn shown alone, else the waiting
    /// map header's content alone, else the waiting training chart alone once its data is
    /// prepared, else a slice of parts.
    void takeTurn();
    /// Queues the next turn while the header, the training chart or a part waits for one.
    void startTurnIfWorkLeft();
    /// Whether the part shows something once built.
    bool buildPart(PagePart part);
    /// Moves the widgets kept over rebuilds out of a slot or body about to be deleted.
    void rescueKeptWidgets(QWidget *leaving);
    void applyAthleteSettings();
    [[nodiscard]] bool usesMiles() const;
    [[nodiscard]] FigureSettings figureSettings() const;
    void addPlannedSession(QVBoxLayout *column);
    void addActions(QVBoxLayout *column);
    /// The tag service and the assistant's analysis panel, as registered now.
    [[nodiscard]] SessionActionServices actionServices() const;
    void addTitleRow(QVBoxLayout *column, const training::TrainingSession &session);
    void addMatchedRoute(QVBoxLayout *column);
    void runAction(SessionAction action, QWidget *button);
    void showTagMenu(QWidget *anchor);
    void showMoreActions(QWidget *anchor);
    void addTypedTag(const QString &name);
    void showTagNotice(const std::optional<TagNotice> &notice);
    void showGraphFullScreen();
    void showMapFullScreen();
    void showFullScreen(const std::function<QWidget *()> &builder, const QString &phoneTitle);
    void refreshTagChips();
    void addTrainingData(QVBoxLayout *column);
    /// Puts the training chart in its slot once the page has its width and the athlete
    /// settings; the one built before is reused while its inputs stay, a new one is built on
    /// the next turn once its data is prepared on the worker pool.
    void fillTrainingGraph();
    /// Builds the chart fillTrainingGraph left for a later turn, when its slot still wants one.
    void buildPendingTrainingGraph(
        std::shared_ptr<const training_charts::PreparedSessionChart> prepared);
    [[nodiscard]] QWidget *
    buildTrainingGraph(std::shared_ptr<const training_charts::PreparedSessionChart> prepared);
    void addZones(QVBoxLayout *column);
    void addHrAccumulation(QVBoxLayout *column);
    void addMetadata(QVBoxLayout *column, const training::TrainingSession &session);
    void updateHeader(const training::TrainingSession &session);
    /// Builds the parts that show the figures again.
    void refreshFigureSections();
    /// The page's own section for the slot, else the registered factory's, built under the
    /// slot; null for none.
    [[nodiscard]] QWidget *
    buildSection(SessionSection section, const FigureSectionInputs &inputs, QWidget *slot) const;
    static QCoro::Task<void> rereadForSettings(
        QPointer<TrainingSessionDetails> page,
        std::function<QCoro::Task<std::optional<training::TrainingSession>>(QString id)> reader,
        QString id);
    static QCoro::Task<void> loadAvailableMetrics(QPointer<TrainingSessionDetails> page,
                                                  std::shared_ptr<runtime::WorkerPool> pool,
                                                  training::TrainingSession session);
    /// Starts working out the moving time the compact metrics show when the session changed.
    void requestMovingTime(const training::TrainingSession &session);
    static QCoro::Task<void> loadMovingTime(QPointer<TrainingSessionDetails> page,
                                            std::shared_ptr<runtime::WorkerPool> pool,
                                            training::TrainingSession session,
                                            int generation);
    /// Starts computing the figures when the session or the athlete values changed.
    void requestFigures(const training::TrainingSession &session, FigureSettings settings);
    static QCoro::Task<void> loadFigures(QPointer<TrainingSessionDetails> page,
                                         training::TrainingSession session,
                                         FigureSettings settings,
                                         int generation);

    runtime::ServiceRegistry &m_registry;
    SessionDetailsControllerLease m_lease;
    /// The shown session is being replaced by its re-read after new athlete settings.
    bool m_rereadingForSettings = false;
    std::unique_ptr<training_charts::GraphSettingsNotifier> m_graphSettings;
    std::unique_ptr<training_notifiers::SessionSelectionNotifier> m_selection;
    std::unique_ptr<training_notifiers::LinkedSessionNotifier> m_linkedSession;
    std::shared_ptr<training_providers::TrainingChartsSyncService> m_chartsSync;
    QVBoxLayout *m_canvas = nullptr;
    QHBoxLayout *m_centre = nullptr;
    SessionMapHeader *m_header = nullptr;
    QWidget *m_column = nullptr;
    QWidget *m_body = nullptr;
    // Kept across rebuilds: its linked block loads once and holds the graph switch.
    QPointer<SessionMetadataHeader> m_metadata;
    /// Kept over rebuilds so its samples load once per session.
    QPointer<SessionHrAccumulation> m_accumulation;
    /// The training chart, kept over rebuilds while its session, lap colours and width class
    /// stay.
    QPointer<QWidget> m_trainingGraph;
    QPointer<QWidget> m_trainingGraphSlot;
    /// The chart's series and rows, worked out off the window thread.
    training_charts::SessionChartPreparer *m_chartPreparer;
    /// Set by the first resize: the width class is known from then on.
    bool m_sized = false;
    std::optional<std::tuple<QString,
                             common::DateTime,
                             common::DateTime,
                             std::vector<widget_spec::ArgbColor>,
                             bool>>
        m_trainingGraphKey;
    bool m_mobileActions = false;
    std::shared_ptr<const SessionFigures> m_figures;
    // What the figures were asked for: session id, start, end and athlete values.
    std::optional<std::tuple<QString, common::DateTime, common::DateTime, FigureSettings>>
        m_figuresKey;
    int m_figuresGeneration = 0;
    /// The moving time of the session it was asked for (id, start, end); the compact metrics
    /// are built once it is known.
    std::optional<std::tuple<QString, common::DateTime, common::DateTime>> m_movingTimeKey;
    std::optional<std::chrono::seconds> m_movingTime;
    int m_movingTimeGeneration = 0;
    /// Each part's slot in the column, in order.
    std::vector<std::pair<PagePart, QPointer<QWidget>>> m_partSlots;
    /// The parts left for a later turn, in the page's order.
    std::vector<PagePart> m_pendingParts;
    /// The page's next turn of building: the training chart when it waits, else parts. A turn
    /// of the window's turn queue: the page's turns share no pass of the loop with the other
    /// waiters' (a dashboard's tiles, a map's slices).
    runtime::QueuedCall m_partsTurn{m_registry.tryFind<runtime::TurnQueue>(),
                                    [this] { takeTurn(); }};
    bool m_trainingGraphPending = false;
    /// The map header, drawn once, waits for its map and profile.
    bool m_headerPending = false;
    /// A section built in the last turn, shown (laid out and first painted) in the next.
    QPointer<QWidget> m_slotToShow;
    MatchedRoute m_matched;
    std::vector<session_routes::TagModel> m_tags;
    // Dropping it ends the tag stream's deliveries.
    std::shared_ptr<void> m_tagWatch;
    QPointer<QWidget> m_tagSlot;
    bool m_aiPanelOpen = false;
};

} // namespace tavrolo::training_details_view
