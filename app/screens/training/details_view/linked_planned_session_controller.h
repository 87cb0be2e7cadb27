#pragma once

#include "features/planning/planning_repositories.h"
#include "runtime/runtime_fwd.h"

#include <QColor>
#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <optional>

namespace tavrolo::training_details_view {

/// What an unlink came to, for the block to report.
enum class UnlinkOutcome {
    NoLink,         ///< nothing shown, nothing done
    NoRepository,   ///< "Session link repository not available"
    Unlinked,       ///< "Session unlinked successfully"; the block empties
    NothingDeleted, ///< "Failed to unlink session"; the link stays
    Failed,         ///< "Failed to unlink session"; the link stays
};

/// The planned session a training session is linked to, with its template: loaded once from
/// the registered planning stores, switched to show the template graph, and unlinked. Views
/// connect to changed().
class LinkedPlannedSessionController final : public QObject
{
    Q_OBJECT

public:
    LinkedPlannedSessionController(runtime::ServiceRegistry &registry,
                                   QString trainingSessionId,
                                   QObject *parent = nullptr);

    [[nodiscard]] bool isLoading() const { return m_loading; }

    [[nodiscard]] bool isUnlinking() const { return m_unlinking; }

    [[nodiscard]] bool showTemplateGraph() const { return m_showTemplateGraph; }

    [[nodiscard]] const std::optional<planning::SessionLink> &link() const { return m_link; }

    /// "Auto" for an automatic link, "Manual" for any other; none without a link.
    [[nodiscard]] const std::optional<QString> &linkTypeLabel() const { return m_linkTypeLabel; }

    [[nodiscard]] const std::optional<planning::PlannedTrainingSession> &plannedSession() const
    {
        return m_plannedSession;
    }

    [[nodiscard]] const std::optional<planning::TrainingSessionTemplate> &sessionTemplate() const
    {
        return m_template;
    }

    /// Whether the block shows anything: a planned session and its template were found.
    [[nodiscard]] bool hasContent() const { return m_plannedSession && m_template; }

    /// Reads the first link, its planned session and that session's template. Missing stores
    /// and failures end the load with what was found.
    QCoro::Task<void> load();

    /// Flips the graph switch; the template when it is now on, none when off.
    std::optional<planning::TrainingSessionTemplate> toggleTemplateGraph();

    /// Removes the shown link; on success the block's link, plan and template are cleared.
    QCoro::Task<UnlinkOutcome> unlink();

signals:
    void changed();

private:
    QCoro::Task<void> readLink();

    runtime::ServiceRegistry &m_registry;
    QString m_trainingSessionId;
    bool m_loading = false;
    bool m_unlinking = false;
    bool m_showTemplateGraph = false;
    std::optional<planning::SessionLink> m_link;
    std::optional<QString> m_linkTypeLabel;
    std::optional<planning::PlannedTrainingSession> m_plannedSession;
    std::optional<planning::TrainingSessionTemplate> m_template;
};

/// The dot colour of a workout type: shade 600 of its palette on light themes, 400 on dark.
[[nodiscard]] QColor workoutTypeColor(planning::WorkoutType type, bool dark);

/// Day/month/year without leading zeros: "5/3/2025" for 5 March 2025.
[[nodiscard]] QString linkScheduledDateText(const common::DateTime &date);

} // namespace tavrolo::training_details_view
