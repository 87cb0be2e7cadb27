#pragma once

#include "features/planning/state/load_projection_service.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <variant>

class QLabel;

namespace tavrolo::planning {
class PlanningState;
}

namespace tavrolo::kit {
class TavroloSpinner;
}

namespace tavrolo::training_charts {
class TrainingLoadChartCard;
}

namespace tavrolo::planning_ui {

/// A collapsible card with the planning load projection: today's fitness and fatigue, the form
/// 30 days ahead, the planned total and a daily-load chart from two weeks back to 30 days
/// ahead. It projects again whenever the templates (their steps included) or the planned
/// sessions change.
class PlanningLoadProjectionCard final : public QWidget
{
    Q_OBJECT

public:
    using ServiceFactory = std::function<planning::PlanningLoadProjectionService()>;

    struct Options
    {
        bool initiallyExpanded = true;
        /// Smaller chart without a legend; tiles always two per line.
        bool compact = false;
        /// Without one the sample store registered in the service registry is read.
        ServiceFactory createService{};
    };

    /// Follows the planning state's templates and planned sessions.
    PlanningLoadProjectionCard(planning::PlanningState &state,
                               Options options,
                               QWidget *parent = nullptr);
    /// Shows the given inputs until setInputs gives others.
    PlanningLoadProjectionCard(std::vector<planning::TrainingSessionTemplate> templates,
                               std::vector<planning::PlannedTrainingSession> plannedSessions,
                               Options options,
                               QWidget *parent = nullptr);
    ~PlanningLoadProjectionCard() override;

    /// Projects again when the inputs' key differs from the last one's.
    void setInputs(std::vector<planning::TrainingSessionTemplate> templates,
                   std::vector<planning::PlannedTrainingSession> plannedSessions);

    [[nodiscard]] bool isExpanded() const { return m_expanded; }

    [[nodiscard]] bool isCompact() const { return m_options.compact; }

    void toggleExpanded();

    [[nodiscard]] bool isLoading() const { return m_pending > 0; }

    /// How many projections were started.
    [[nodiscard]] int projectionsStarted() const { return m_started; }

    /// The latest finished projection, while it succeeded.
    [[nodiscard]] const std::optional<planning::PlanningLoadProjection> &projection() const
    {
        return m_projection;
    }

    [[nodiscard]] bool showsError() const { return m_failed; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    static QCoro::Task<void> runProjection(QPointer<PlanningLoadProjectionCard> self,
                                           planning::PlanningLoadProjectionService service,
                                           std::vector<planning::PlannedTrainingSession> sessions,
                                           std::vector<planning::TrainingSessionTemplate> templates,
                                           int generation);
    void build();
    void finish(int generation, std::optional<planning::PlanningLoadProjection> result);
    void showBody();
    void layoutTiles();
    /// The metric tiles of the shown projection, in the colours of the theme in effect.
    void showTiles();
    [[nodiscard]] planning::PlanningLoadProjectionService createService() const;

    Options m_options;
    bool m_expanded;
    QString m_inputKey;
    int m_generation = 0;
    int m_pending = 0;
    int m_started = 0;
    bool m_finishedOnce = false;
    bool m_failed = false;
    std::optional<planning::PlanningLoadProjection> m_projection;

    QWidget *m_header = nullptr;
    kit::TavroloSpinner *m_spinner = nullptr;
    QLabel *m_indicator = nullptr;
    QWidget *m_body = nullptr;
    QWidget *m_placeholder = nullptr;
    QWidget *m_error = nullptr;
    QWidget *m_view = nullptr;
    QWidget *m_tileRow = nullptr;
    std::vector<QWidget *> m_tiles;
    training_charts::TrainingLoadChartCard *m_chart = nullptr;
};

} // namespace tavrolo::planning_ui
