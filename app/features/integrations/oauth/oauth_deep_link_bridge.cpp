/*
 * Takes links forwarded by a second instance from the channel's signal, drops the empty and
 * malformed ones, and passes the rest to the handler, once initialize has made the connection.
 */
#include "features/integrations/oauth/oauth_deep_link_bridge.h"

#include "features/integrations/oauth/deep_link_handler.h"
#include "http/redaction.h"
#include "logging/log_manager.h"
#include "platform/deep_link_channel.h"

#include <QUrl>

namespace tavrolo::integrations {

OAuthDeepLinkBridge::OAuthDeepLinkBridge(DeepLinkHandler *handler,
                                         platform::DeepLinkChannel *channel)
    : m_handler(handler)
    , m_channel(channel)
{}

// A second connection would deliver each link twice, so repeated calls return early. The flag is
// set even without a channel.
void OAuthDeepLinkBridge::initialize()
{
    if (m_initialized)
        return;
    m_initialized = true;
    if (m_channel) {
        connect(m_channel,
                &platform::DeepLinkChannel::onForwardedDeepLink,
                this,
                &OAuthDeepLinkBridge::onForwardedDeepLink);
    }
}

void OAuthDeepLinkBridge::onForwardedDeepLink(const QString &link)
{
    auto &logger = logging::getLogger();
    if (link.isEmpty()) {
        logger.warning(QStringLiteral("[OAuthDeepLinkBridge] Ignoring empty forwarded URL"));
        return;
    }
    // Strict parsing rejects a malformed link, where the tolerant mode would try to correct it.
    const QUrl uri(link, QUrl::StrictMode);
    if (!uri.isValid()) {
        // Qt's own message quotes the whole text, code and state with it.
        logger.error(QStringLiteral("[OAuthDeepLinkBridge] Failed to parse forwarded URL"),
                     http::loggableUrlError(uri) + QStringLiteral(": ")
                         + http::loggableUrlText(link));
        return;
    }
    logger.info(QStringLiteral("[OAuthDeepLinkBridge] Received forwarded deep link: ")
                + loggableUri(uri));
    // The QPointer is null once the handler is destroyed; the link is then logged and dropped.
    if (m_handler)
        m_handler->handleUri(uri);
}

} // namespace tavrolo::integrations
