#pragma once

#include "features/integrations/oauth/deep_link_handler.h"
#include "platform/deep_link_channel.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace tavrolo::integrations {

/// Hands the links that a second instance forwarded, arriving on the process entry's channel,
/// to the handler's filter.
class OAuthDeepLinkBridge final : public QObject
{
    Q_OBJECT

public:
    OAuthDeepLinkBridge(DeepLinkHandler *handler, platform::DeepLinkChannel *channel);

    /// Once: connects to the channel's onForwardedDeepLink, which then delivers the links it
    /// held.
    void initialize();

    [[nodiscard]] bool isInitialized() const { return m_initialized; }

    /// One forwarded link.
    void onForwardedDeepLink(const QString &link);

private:
    // Both are registered services; a soft restart may end them in any order.
    QPointer<DeepLinkHandler> m_handler;
    QPointer<platform::DeepLinkChannel> m_channel;
    bool m_initialized = false;
};

} // namespace tavrolo::integrations
