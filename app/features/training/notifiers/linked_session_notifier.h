#pragma once

#include "runtime/runtime_fwd.h"

#include <QObject>
#include <QString>
#include <qcoro/qcorotask.h>

#include <memory>

namespace tavrolo::training_notifiers {

/// Loads the planned session linked to one training session, and that plan's template.
/// Listeners hear changed() as the load moves along.
class LinkedSessionNotifier final : public QObject
{
    Q_OBJECT

public:
    LinkedSessionNotifier(runtime::ServiceRegistry &registry,
                          QString trainingSessionId,
                          QObject *parent = nullptr);
    ~LinkedSessionNotifier() override;

    [[nodiscard]] const QString &trainingSessionId() const { return m_trainingSessionId; }

    [[nodiscard]] bool isLoading() const { return m_pendingLoad != nullptr; }

    /// Completes when the load ends. Calls made while a load runs share it; a call after it
    /// has ended starts a new one. The notifier may be deleted while its load waits: the load
    /// then ends without touching it.
    QCoro::Task<void> loadLinkedSession();

signals:
    void changed();

private:
    class PendingLoad;

    QCoro::Task<void> runLoad();

    runtime::ServiceRegistry &m_registry;
    QString m_trainingSessionId;
    std::shared_ptr<PendingLoad> m_pendingLoad;
};

} // namespace tavrolo::training_notifiers
