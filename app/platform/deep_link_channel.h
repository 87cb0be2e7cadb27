#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

namespace tavrolo::platform {

/// Where the links that another instance forwarded arrive, for the deep-link intake. Links that
/// arrive before the intake has connected to onForwardedDeepLink wait here, at most
/// maxQueued of them, and are emitted once it connects, in their order. GUI thread only.
class DeepLinkChannel final : public QObject
{
    Q_OBJECT

public:
    static constexpr int maxQueued = 4;

    /// Emits the link to the connected intake, or queues it; false (nothing kept) when no
    /// intake is connected and the queue is full, so that the sender starts on its own.
    bool deliver(const QString &link);

    [[nodiscard]] const QStringList &queued() const { return m_queued; }

signals:
    void onForwardedDeepLink(const QString &link);

protected:
    void connectNotify(const QMetaMethod &signal) override;

private:
    [[nodiscard]] bool hasIntake() const;
    void emitQueued();

    QStringList m_queued;
};

} // namespace tavrolo::platform
