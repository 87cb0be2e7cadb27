#pragma once

namespace tavrolo::maps {
class TileMapWidget;
}

namespace tavrolo::training_map {

/// Opens OpenStreetMap's attribution page through the platform's URL launcher when the
/// map's attribution is clicked, provided the platform can open it.
void openAttributionOnClick(maps::TileMapWidget &map);

} // namespace tavrolo::training_map
