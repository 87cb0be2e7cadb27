#pragma once

#include "features/planning/data/session_links/session_linking_service.h"
#include "features/planning/planned_training_session.h"

#include <QColor>
#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;

namespace tavrolo::kit {
class TavroloButton;
}

namespace tavrolo::planning {

class PlanningState;

/// The colour of a recorded session's sport: red for running, blue for cycling, cyan for
/// swimming, orange for strength, green for walking, grey for any other type (shade 400 in a
/// dark theme, 600 otherwise).
[[nodiscard]] QColor sessionActivityColor(const QString &type, bool dark);

/// Links one planned session to a training session recorded on its day, or shows its current
/// link and removes it. Reads through the linking service, writes through the planning state,
/// then closes and reports in a snackbar.
class ManualSessionLinkingDialog final : public QWidget
{
    Q_OBJECT

public:
    /// The two reads of the start; from the registry's linking service when not given.
    struct Reads
    {
        std::function<QCoro::Task<std::optional<ExistingLinkDetails>>(QString)> existingLink;
        std::function<QCoro::Task<std::vector<training::TrainingSession>>(PlannedTrainingSession)>
            possibleMatches;
    };

    struct Setup
    {
        PlannedTrainingSession plannedSession;
        QPointer<PlanningState> planningState;
        /// False inside a page sheet, which shows the title itself.
        bool ownFrame = true;
        Reads reads{};
    };

    explicit ManualSessionLinkingDialog(Setup setup, QWidget *parent = nullptr);

    /// "Link training session", or "Manage session links" once a link exists.
    [[nodiscard]] QString title() const;
    [[nodiscard]] QString subtitle() const;

    [[nodiscard]] bool isLoading() const { return m_loading; }

    [[nodiscard]] const std::vector<training::TrainingSession> &availableSessions() const
    {
        return m_available;
    }

    [[nodiscard]] const std::optional<ExistingLinkDetails> &existingLink() const
    {
        return m_existing;
    }

    /// Selecting the selected session again clears the selection.
    void toggleSelection(const QString &trainingSessionId);

    [[nodiscard]] const std::optional<QString> &selectedSessionId() const { return m_selected; }

    void setNotes(const QString &text);

    /// Completes when both reads have.
    QCoro::Task<void> load();
    QCoro::Task<void> linkSessions();
    QCoro::Task<void> unlink(QString linkId);

signals:
    void loaded();

private:
    void rebuild();
    QWidget *sessionCard(const training::TrainingSession &session, QWidget *parent);
    QWidget *currentLinkSection(QWidget *parent);
    QWidget *availableList(QWidget *parent);
    QWidget *emptyMessage(QWidget *parent);
    void finishWith(const QString &message, bool success);

    Setup m_setup;
    std::vector<training::TrainingSession> m_available;
    std::optional<ExistingLinkDetails> m_existing;
    std::optional<QString> m_selected;
    std::optional<QString> m_notes;
    bool m_loading = true;
    bool m_busy = false;
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QWidget *m_body = nullptr;
    QVBoxLayout *m_bodyLayout = nullptr;
    kit::TavroloButton *m_link = nullptr;
};

/// A kit dialog from 600 px, a page sheet below; loads on opening and completes when it closes.
QCoro::Task<void> showManualSessionLinkingDialog(QWidget *context,
                                                 PlannedTrainingSession plannedSession,
                                                 PlanningState *planningState,
                                                 ManualSessionLinkingDialog::Reads reads = {});

} // namespace tavrolo::planning
