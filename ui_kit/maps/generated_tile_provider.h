#pragma once

#include "ui_kit/maps/tile_provider.h"

namespace tavrolo::maps {

/// Tiles drawn here without a network: a light land colour, a grid and the z/x/y of the tile.
/// For offline previews (the gallery) and tests.
class GeneratedTileProvider final : public TileProvider
{
    Q_OBJECT

public:
    using TileProvider::TileProvider;

    void request(const TileId &tile) override;

    void cancel(const TileId & /*tile*/) override {}

    [[nodiscard]] static QImage draw(const TileId &tile);

    [[nodiscard]] int requestCount() const { return m_requests; }

private:
    int m_requests = 0;
};

} // namespace tavrolo::maps
