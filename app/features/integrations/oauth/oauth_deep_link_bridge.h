#pragma once

#include <QObject>
#include <QString>

namespace tavrolo::platform {
class DeepLinkChannel;
}

namespace tavrolo::integrations {

class DeepLinkHandler;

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
    DeepLinkHandler *m_handler;
    platform::DeepLinkChannel *m_channel;
    bool m_initialized = false;
};

} // namespace tavrolo::integrations
