/*
 * Connects a map's attribution click to the URL launcher, which is fetched anew at each click.
 */
#include "screens/training/map/map_attribution.h"

#include "platform/url_launcher.h"
#include "ui_kit/maps/tile_map_widget.h"

#include <QUrl>

namespace tavrolo::training_map {

void openAttributionOnClick(maps::TileMapWidget &map)
{
    // The map is also the context object, so the connection ends with it. Each further call adds
    // another handler.
    QObject::connect(&map, &maps::TileMapWidget::attributionActivated, &map, [] {
        const QUrl page(QString::fromLatin1(maps::openStreetMapCopyrightUrl));
        const auto launcher = platform::urlLauncher();
        if (launcher->canLaunch(page))
            launcher->launch(page);
    });
}

} // namespace tavrolo::training_map
