#pragma once

#include "core/metric_query/metric_value.h"
#include "core/widget_spec/argb_color.h"
#include "data/database/database_fwd.h"
#include "runtime/runtime_fwd.h"
#include "runtime/rx.h"
#include "screens/explorer/training/explorer_session_query_service.h"
#include "screens/explorer/training/training_session_workbench_data.h"
#include "screens/training/charts/session_explorer_state.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::training {
class TrainingSession;
}

namespace tavrolo::explorer {

enum class ExplorerNoticeKind { Info, Success, Error };

/// The outside effects of the controller: the kit's dialog and snackbars, the details page,
/// the stores. The defaults (defaultSessionExplorerHooks) call the kit and the stores; tests
/// fake them. A context is the view that asked; it counts as mounted while it exists.
struct SessionExplorerHooks
{
    /// The batch confirmation; true only when the user chose to add.
    std::function<QCoro::Task<bool>(QObject *context, QString message, int count)> confirmBatchAdd;
    std::function<void(QObject *context, QString message, ExplorerNoticeKind kind)> notice;
    /// Opens the details page of the session under the title.
    std::function<void(const training::TrainingSession &session, QString title)> openDetails;
    /// The date pattern of the active user theme, if any.
    std::function<std::optional<QString>()> themeDatePattern;
    ExplorerMetricQuery metricQuery;
    std::function<QCoro::Task<QHash<QString, training::VariableSamples>>(QStringList ids,
                                                                         QStringList variables)>
        sessionSamples;
    std::function<QCoro::Task<void>(QString sessionId)> deleteSession;
    std::function<QCoro::Task<void>(QString tagId)> removeTag;
};

/// The kit's dialog and snackbars, the navigator, the registry's metric query and sample
/// store, the stored deletion and the registered tag use case.
[[nodiscard]] SessionExplorerHooks defaultSessionExplorerHooks(database::TavroloDatabase &database,
                                                               runtime::ServiceRegistry &registry);

/// The batch confirmation dialog: "Confirm Batch Add" with the message, the count line and
/// "Cancel" / "Add Sessions"; true only for "Add Sessions".
QCoro::Task<bool> showBatchConfirmationDialog(QObject *context, QString message, int count);

/// The texts of one kind of batch add.
struct ExplorerBatchTexts
{
    QString notFound;
    std::function<QString(int count)> confirmation;
    std::function<QString(int count)> success;
    QString errorLog;
    QString errorNotice;
};

/// The texts of adding all sessions with a tag, and of adding all sessions of a type.
[[nodiscard]] ExplorerBatchTexts tagBatchTexts(const QString &tagTypeCode);
[[nodiscard]] ExplorerBatchTexts typeBatchTexts(const QString &type);

/// The series the workbench graphs draw.
[[nodiscard]] QStringList workbenchSeriesNames();

/// The controller of the training session explorer: the explorer list (through its query
/// service) and the workbench of sessions compared side by side. Owned by the page; never
/// registered itself. After dispose() late work changes and notifies nothing.
class SessionExplorerState final : public QObject, public training_charts::SessionExplorerState
{
    Q_OBJECT

public:
    /// The database and registry must outlive the controller.
    SessionExplorerState(database::TavroloDatabase &database,
                         runtime::ServiceRegistry &registry,
                         SessionExplorerHooks hooks,
                         QObject *parent = nullptr);
    ~SessionExplorerState() override;

    // The explorer list, from the query service.
    [[nodiscard]] const metric_query::Rows &sessions() const { return m_query->sessions(); }

    /// Grows with every change of sessions().
    [[nodiscard]] quint64 sessionsRevision() const { return m_query->sessionsRevision(); }

    [[nodiscard]] QStringList selectedColumns() const { return m_query->selectedColumns(); }

    [[nodiscard]] bool isLoading() const { return m_query->isLoading(); }

    [[nodiscard]] const std::vector<widget_spec::TavroloFilter> &filters() const
    {
        return m_query->filters();
    }

    [[nodiscard]] const widget_spec::TavroloTimeRange &timeRange() const
    {
        return m_query->timeRange();
    }

    [[nodiscard]] std::vector<metric_query::TavroloQuerableMetric>
    getAvailableTrainingMetrics() const
    {
        return m_query->getAvailableTrainingMetrics();
    }

    void updateSelectedColumns(const QStringList &columns);
    void setTimeRange(const widget_spec::TavroloTimeRange &range);
    void updateFilters(std::vector<widget_spec::TavroloFilter> filters);
    QCoro::Task<void> loadTrainingSessions();

    [[nodiscard]] ExplorerSessionQueryService &query() { return *m_query; }

    // The workbench.
    [[nodiscard]] const std::vector<TrainingSessionWorkbenchData> &workbenchSessions() const
    {
        return m_workbench;
    }

    [[nodiscard]] const QHash<QString, widget_spec::ArgbColor> &sessionColors() const
    {
        return m_sessionColors;
    }

    [[nodiscard]] const QHash<QString, common::DateTime> &sessionStartTimes() const
    {
        return m_sessionStartTimes;
    }

    [[nodiscard]] const QHash<QString, common::DateTime> &sessionEndTimes() const
    {
        return m_sessionEndTimes;
    }

    runtime::Rx<bool> isMapCollapsed{false};
    runtime::Rx<bool> isGraphCollapsed{false};
    runtime::Rx<bool> showTags{true};

    QCoro::Task<void> addToWorkbenchById(QString sessionId);
    QCoro::Task<void> addMultipleToWorkbench(QStringList sessionIds);
    QCoro::Task<void> addAllSessionsWithTag(QString tagTypeCode, QPointer<QObject> context);
    QCoro::Task<void> addAllSessionsOfType(QString type, QPointer<QObject> context);
    void removeFromWorkbenchById(const QString &sessionId);
    void clearWorkbench();
    /// Fails with the deletion's error (logged first).
    QCoro::Task<void> deleteSessionById(QString sessionId);
    void addTagToSession(const QString &sessionId, const metric_query::Row &tag);
    /// Fails with the removal's error (logged first); the row then stays as it was.
    QCoro::Task<void> removeTagFromSession(QString sessionId, QString tagId);
    void openSessionDetails(const training::TrainingSession &session);
    void toggleMapCollapsed();
    void toggleGraphCollapsed();
    void setShowTags(bool value);

    void setSessionStartTime(const QString &sessionId, common::DateTime time) override;
    void setSessionEndTime(const QString &sessionId, common::DateTime time) override;

    void dispose();

    [[nodiscard]] bool isDisposed() const { return m_disposed; }

signals:
    void changed();

private:
    QCoro::Task<void> addSessions(QStringList sessionIds);
    QCoro::Task<void> addAllMatching(metric_query::MetricQueryParameters parameters,
                                     ExplorerBatchTexts texts,
                                     QPointer<QObject> context);
    [[nodiscard]] bool isOnWorkbench(const QString &sessionId) const;
    void notify();
    void resubscribeClip(const QString &sessionId,
                         std::optional<common::DateTime> start,
                         std::optional<common::DateTime> end);

    database::TavroloDatabase &m_database;
    runtime::ServiceRegistry &m_registry;
    SessionExplorerHooks m_hooks;
    ExplorerSessionQueryService *m_query = nullptr;
    std::vector<TrainingSessionWorkbenchData> m_workbench;
    QHash<QString, widget_spec::ArgbColor> m_sessionColors;
    QHash<QString, common::DateTime> m_sessionStartTimes;
    QHash<QString, common::DateTime> m_sessionEndTimes;
    bool m_disposed = false;
};

} // namespace tavrolo::explorer
