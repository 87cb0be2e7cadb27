#pragma once

#include "features/training/model/training_session.h"
#include "runtime/runtime_fwd.h"
#include "screens/training/charts/prepared_session_chart.h"

#include <QObject>
#include <QPointer>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::training_charts {

/// The prepared chart of the session a page shows: worked out on the pool once per session
/// samples, the newest request landing.
class SessionChartPreparer final : public QObject
{
    Q_OBJECT

public:
    /// Without a pool the data is worked out inside the asking call.
    explicit SessionChartPreparer(std::shared_ptr<runtime::WorkerPool> pool,
                                  QObject *parent = nullptr);

    /// The session's prepared chart; none while it is worked out, asked for by the first call
    /// for its samples.
    [[nodiscard]] std::shared_ptr<const PreparedSessionChart>
    preparedFor(const training::TrainingSession &session);

    /// A request is being worked out.
    [[nodiscard]] bool isPreparing() const { return m_preparing; }

signals:
    /// The newest request has landed: preparedFor gives its data.
    void prepared();

private:
    static QCoro::Task<void> prepare(QPointer<SessionChartPreparer> self,
                                     std::shared_ptr<runtime::WorkerPool> pool,
                                     training::TrainingSession session,
                                     int generation);

    std::shared_ptr<runtime::WorkerPool> m_pool;
    /// Kept alive: the identity names its samples' storage.
    std::optional<training::TrainingSession> m_session;
    std::vector<const void *> m_identity;
    std::shared_ptr<const PreparedSessionChart> m_prepared;
    int m_generation = 0;
    bool m_preparing = false;
};

} // namespace tavrolo::training_charts
