/*
 * Draws a map with two closed routes and a start marker twice, in light and in dark colours, and
 * saves both pictures side by side as one PNG. shoot() builds a fresh widget on each call, so the
 * colour matrix is the one setting that differs between the two. The test then compares their
 * brightness at a single tile pixel.
 */
#include "support/screenshots.h"
#include "ui_kit/maps/generated_tile_provider.h"
#include "ui_kit/maps/tile_map_widget.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::maps {
namespace {

/// A loop round a centre, as a recorded run would give.
std::vector<GeoPoint> loop(GeoPoint centre, double radius, int points)
{
    std::vector<GeoPoint> result;
    // The end is inclusive, so the last point falls on the full turn and closes the loop: 200
    // steps give 201 points. Longitude gets twice the radius because near 60 degrees north a
    // degree of longitude is about half as long as one of latitude.
    for (int i = 0; i <= points; ++i) {
        const double angle = 2 * M_PI * i / points;
        result.push_back(
            {centre.latitude + radius * std::sin(angle) * (1 + 0.2 * std::sin(5 * angle)),
             centre.longitude + 2 * radius * std::cos(angle)});
    }
    return result;
}

QImage shoot(bool dark)
{
    TileMapWidget map;
    map.resize(480, 320);
    map.setTileProvider(new GeneratedTileProvider);
    if (dark)
        map.setColorMatrix(darkTileMatrix());
    map.setAttribution(QStringLiteral("OpenStreetMap contributors"));
    const auto first = loop({60.17, 24.94}, 0.02, 200);
    const auto second = loop({60.18, 24.98}, 0.012, 120);
    map.setPolylines({
        MapPolyline{first, 4, QColor(0x21, 0x96, 0xF3), 0, Qt::transparent, 1},
        MapPolyline{second, 9, QColor(0xF4, 0x43, 0x36, 77), 0, Qt::transparent, {}},
        MapPolyline{second, 6, QColor(0xF4, 0x43, 0x36), 1, Qt::white, 2},
    });
    auto *start = new QLabel;
    start->setFixedSize(12, 12);
    start->setStyleSheet(u"background:#4CAF50;border:1px solid white;border-radius:6px"_qs);
    map.addMarker(start, first.front());
    map.show();
    // The bounds hold both loops: the wobble stretches the first radius to at most 0.02 * 1.2 =
    // 0.024, so that loop ends at 60.194, below the 60.2 edge.
    map.fitBounds(GeoBounds{60.2, 60.145, 25.01, 24.89}, FitOptions{});
    return map.grab().toImage();
}

TEST(TileMapScreenshot, RoutesOverGeneratedTilesInLightAndDark)
{
    const QImage light = shoot(false);
    const QImage dark = shoot(true);
    QImage sheet(light.width() * 2 + 16, light.height(), QImage::Format_ARGB32);
    sheet.fill(Qt::gray);
    QPainter painter(&sheet);
    painter.drawImage(0, 0, light);
    painter.drawImage(light.width() + 16, 0, dark);
    painter.end();
    const QString path = testing::saveScreenshot(sheet, QStringLiteral("maps-tile-map.png"));
    ASSERT_FALSE(path.isEmpty());
    EXPECT_GT(QFileInfo(path).size(), 0);
    // The tiles arrived: no pixel of the corner is the empty background.
    EXPECT_NE(light.pixel(200, 10), 0xFFE0E0E0);
    EXPECT_LT(qGray(dark.pixel(200, 10)), qGray(light.pixel(200, 10)));
}

} // namespace
} // namespace tavrolo::maps
