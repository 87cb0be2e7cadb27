#pragma once

#include "features/training/details_view/session_details_controller_lease.h"

#include <QPointer>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace tavrolo::training_charts {
class GraphSettingsNotifier;
}

namespace tavrolo::training_details_view {

class SessionMetadataHeader;

/// The page of one stored session: actions, title, compact metrics, the training chart, the
/// zone block and the sections of the registered factory, in one centred column at most 900 px
/// wide. The column is rebuilt when the controller's session, template or settings load
/// change; a hover moves only the chart's cursor.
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

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void addActions(QVBoxLayout *column);
    void addTrainingData(QVBoxLayout *column);
    void addZones(QVBoxLayout *column);
    void addMetadata(QVBoxLayout *column, const training::TrainingSession &session);

    runtime::ServiceRegistry &m_registry;
    SessionDetailsControllerLease m_lease;
    std::unique_ptr<training_charts::GraphSettingsNotifier> m_graphSettings;
    QWidget *m_column = nullptr;
    QWidget *m_body = nullptr;
    // Kept across rebuilds: its linked block loads once and holds the graph switch.
    QPointer<SessionMetadataHeader> m_metadata;
    bool m_mobileActions = false;
};

} // namespace tavrolo::training_details_view
