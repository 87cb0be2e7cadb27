#include "ui_kit/maps/network_tile_provider.h"

#include "build_settings.h"
#include "config/tavrolo_config.h"

#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <limits>

namespace tavrolo::maps {

NetworkTileProvider::NetworkTileProvider(TileUrlTemplate urlTemplate,
                                         NetworkTileLimits limits,
                                         QObject *parent)
    : TileProvider(parent)
    , m_template(std::move(urlTemplate))
    , m_limits(limits)
    , m_network(new QNetworkAccessManager(this))
{
    m_cache.setMaxCost(static_cast<qsizetype>(
        std::min<qint64>(limits.cacheBytes, std::numeric_limits<qsizetype>::max())));
}

NetworkTileProvider::~NetworkTileProvider()
{
    for (const auto &reply : std::as_const(m_pending))
        delete reply.data();
}

QByteArray NetworkTileProvider::userAgent()
{
    return QByteArrayLiteral("com.tavrolo/") + QByteArray(build::appVersion);
}

void NetworkTileProvider::request(const TileId &tile)
{
    if (const QImage *cached = m_cache.object(tile)) {
        emit tileReady(tile, *cached);
        return;
    }
    if (m_pending.contains(tile))
        return;
    QNetworkRequest request(m_template.urlFor(tile));
    request.setHeader(QNetworkRequest::UserAgentHeader, userAgent());
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::UserVerifiedRedirectPolicy);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute,
                         QNetworkRequest::AlwaysNetwork);
    request.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    QNetworkReply *reply = m_network->get(request);
    m_pending.insert(tile, reply);
    connect(reply, &QNetworkReply::redirected, this, [this, tile, reply](const QUrl &target) {
        if (m_template.sameOrigin(reply->url().resolved(target)))
            emit reply->redirectAllowed();
        else
            refuse(tile, reply);
    });
    connect(reply,
            &QNetworkReply::downloadProgress,
            this,
            [this, tile, reply](qint64 got, qint64 total) {
                if (got > m_limits.maxBodyBytes || total > m_limits.maxBodyBytes)
                    refuse(tile, reply);
            });
    connect(
        reply, &QNetworkReply::finished, this, [this, tile, reply] { onFinished(tile, reply); });
}

// A request is ended by deleting its reply, never by aborting it: an aborted reply counts as
// cancelled, and the failure that Qt's network thread had already sent on its way then arrives
// as a second error, which Qt warns about (many times over a map without a network).
void NetworkTileProvider::cancel(const TileId &tile)
{
    const QPointer<QNetworkReply> reply = m_pending.take(tile);
    delete reply.data();
}

void NetworkTileProvider::refuse(const TileId &tile, QNetworkReply *reply)
{
    if (m_pending.value(tile) != reply)
        return;
    m_pending.remove(tile);
    // Called from the reply's own signal: it goes once that signal is done.
    reply->disconnect(this);
    reply->deleteLater();
    emit tileFailed(tile);
}

void NetworkTileProvider::onFinished(const TileId &tile, QNetworkReply *reply)
{
    if (m_pending.value(tile) != reply)
        return;
    m_pending.remove(tile);
    reply->deleteLater();
    // An error answer may still carry a tile image (some servers send one), so it is decoded too.
    const QByteArray body = reply->read(m_limits.maxBodyBytes + 1);
    QBuffer buffer;
    buffer.setData(body);
    QImageReader reader(&buffer);
    const QSize size = reader.size();
    const bool withinLimits = body.size() <= m_limits.maxBodyBytes && size.isValid()
                              && size.width() <= m_limits.maxImageSide
                              && size.height() <= m_limits.maxImageSide;
    QImage image = withinLimits ? reader.read() : QImage();
    if (image.isNull()) {
        emit tileFailed(tile);
        return;
    }
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const auto cost = static_cast<qsizetype>(image.sizeInBytes());
    m_cache.insert(tile, new QImage(image), cost);
    emit tileReady(tile, image);
}

NetworkTileProvider *openStreetMapTileProvider(QObject *parent)
{
    // Test programs name a loopback address here, so that no tile request leaves the machine.
    const QString text =
        config::mapTileUrlTemplateOverride().value_or(QString::fromLatin1(defaultTileUrlTemplate));
    const auto parsed = TileUrlTemplate::parse(text);
    return new NetworkTileProvider(
        parsed ? *parsed : *TileUrlTemplate::parse(QString::fromLatin1(defaultTileUrlTemplate)),
        {},
        parent);
}

} // namespace tavrolo::maps
