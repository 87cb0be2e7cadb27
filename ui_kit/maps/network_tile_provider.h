#pragma once

#include "ui_kit/maps/tile_provider.h"
#include "ui_kit/maps/tile_url_template.h"

#include <QCache>
#include <QHash>
#include <QPointer>

class QNetworkAccessManager;
class QNetworkReply;

namespace tavrolo::maps {

struct NetworkTileLimits
{
    qint64 maxBodyBytes = 512 * 1024;
    int maxImageSide = 512;
    /// Decoded tiles kept in memory, counted in image bytes.
    qint64 cacheBytes = 48LL * 1024 * 1024;
};

/// Tiles over HTTP with its own network access (no backend client, no token), an in-memory
/// cache capped in bytes and no disk cache. Refuses bodies and images over the limits and
/// redirects to another origin.
class NetworkTileProvider final : public TileProvider
{
    Q_OBJECT

public:
    explicit NetworkTileProvider(TileUrlTemplate urlTemplate,
                                 NetworkTileLimits limits = {},
                                 QObject *parent = nullptr);
    ~NetworkTileProvider() override;

    void request(const TileId &tile) override;
    void cancel(const TileId &tile) override;

    /// "com.tavrolo/<version>"
    [[nodiscard]] static QByteArray userAgent();

    [[nodiscard]] int pendingCount() const { return static_cast<int>(m_pending.size()); }

    [[nodiscard]] qint64 cachedBytes() const { return m_cache.totalCost(); }

private:
    void onFinished(const TileId &tile, QNetworkReply *reply);
    void refuse(const TileId &tile, QNetworkReply *reply);

    TileUrlTemplate m_template;
    NetworkTileLimits m_limits;
    QNetworkAccessManager *m_network;
    QHash<TileId, QPointer<QNetworkReply>> m_pending;
    QCache<TileId, QImage> m_cache;
};

/// The one street-map tile source of every map: OpenStreetMap's standard tiles.
[[nodiscard]] NetworkTileProvider *openStreetMapTileProvider(QObject *parent = nullptr);

} // namespace tavrolo::maps
