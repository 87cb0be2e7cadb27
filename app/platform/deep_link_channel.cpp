/*
 * Hands each link straight to a connected intake or keeps it in a short queue, which is emptied
 * from the event loop after an intake connects.
 */
#include "platform/deep_link_channel.h"

#include <QMetaMethod>

namespace tavrolo::platform {

bool DeepLinkChannel::hasIntake() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&DeepLinkChannel::onForwardedDeepLink));
}

bool DeepLinkChannel::deliver(const QString &link)
{
    // Links still queued while an intake is connected are waiting for emitQueued(); a new link
    // must line up behind them to keep the order.
    if (hasIntake() && m_queued.isEmpty()) {
        emit onForwardedDeepLink(link);
        return true;
    }
    if (m_queued.size() >= maxQueued)
        return false;
    m_queued << link;
    return true;
}

void DeepLinkChannel::connectNotify(const QMetaMethod &signal)
{
    // Qt calls this for a connection to any signal of the object, so the others are filtered out.
    if (signal != QMetaMethod::fromSignal(&DeepLinkChannel::onForwardedDeepLink)
        || m_queued.isEmpty())
        return;
    // Once the connecting call has returned, so that the intake is whole when the links come.
    QMetaObject::invokeMethod(this, &DeepLinkChannel::emitQueued, Qt::QueuedConnection);
}

void DeepLinkChannel::emitQueued()
{
    // Checked before each link, because a slot may disconnect the intake; the rest then stays
    // queued.
    while (!m_queued.isEmpty() && hasIntake())
        emit onForwardedDeepLink(m_queued.takeFirst());
}

} // namespace tavrolo::platform
