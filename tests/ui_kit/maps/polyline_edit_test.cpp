#include "ui_kit/maps/polyline_edit.h"

#include "tests/ui_kit/maps/painted_layer.h"
#include "ui_kit/maps/polyline_layer.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::maps {
namespace {

MapPolyline lineOf(std::vector<GeoPoint> points, QColor color = Qt::blue)
{
    return MapPolyline{std::move(points), 4, color, 0, Qt::transparent, QVariant()};
}

TEST(PolylineEdit, TheChangedStretch)
{
    const MapPolyline a = lineOf({{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}});
    const MapPolyline b = lineOf({{1, 0}, {1, 1}});
    const auto moved = [](MapPolyline line, std::size_t index) {
        line.points[index].latitude += 0.5;
        return line;
    };
    MapPolyline recoloured = b;
    recoloured.color = Qt::red;
    MapPolyline longer = a;
    longer.points.push_back({0, 5});
    MapPolyline twoMoved = moved(moved(a, 1), 3);

    struct Case
    {
        const char *name;
        std::vector<MapPolyline> after;
        std::optional<LineStretch> stretch;
    };

    const Case cases[] = {
        {"nothing changed", {a, b}, std::nullopt},
        {"one point", {moved(a, 2), b}, LineStretch{0, 2, 2}},
        {"the first point", {moved(a, 0), b}, LineStretch{0, 0, 0}},
        {"the second line's last point", {a, moved(b, 1)}, LineStretch{1, 1, 1}},
        {"two points of one line", {twoMoved, b}, LineStretch{0, 1, 3}},
        {"points of two lines", {moved(a, 1), moved(b, 0)}, std::nullopt},
        {"another colour", {a, recoloured}, std::nullopt},
        {"a point more", {longer, b}, std::nullopt},
        {"a line fewer", {a}, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(changedStretch({a, b}, c.after), c.stretch) << c.name;

    EXPECT_EQ(redrawnStretch({0, 2, 2}, 5), (LineStretch{0, 1, 3}));
    EXPECT_EQ(redrawnStretch({0, 0, 0}, 5), (LineStretch{0, 0, 1}));
    EXPECT_EQ(redrawnStretch({1, 1, 1}, 2), (LineStretch{1, 0, 1}));

    EXPECT_TRUE(drawsSeamless(a));
    EXPECT_FALSE(drawsSeamless(lineOf({}, QColor(0, 0, 255, 128))));
    MapPolyline bordered = a;
    bordered.borderWidth = 1;
    EXPECT_FALSE(drawsSeamless(bordered));
}

/// A winding line of 400 points round (60.15, 24.95).
std::vector<GeoPoint> winding()
{
    std::vector<GeoPoint> points;
    for (int i = 0; i < 400; ++i)
        points.push_back({60.15 + 0.03 * std::sin(i / 25.0), 24.85 + i * 0.0005});
    return points;
}

QImage painted(const PolylineLayer &layer, const MapCamera &camera)
{
    return paintedLayer(layer, camera, {400, 300});
}

bool near(QRgb p, QRgb q)
{
    return std::abs(qRed(p) - qRed(q)) <= 128 && std::abs(qGreen(p) - qGreen(q)) <= 128
           && std::abs(qBlue(p) - qBlue(q)) <= 128;
}

/// Pixels of `a` matched by no pixel of `b` within one pixel, in colour within half the range:
/// the rest of a line is simplified on its own, so its edges may lie up to half a pixel off and
/// shade differently, while a line missing or drawn elsewhere differs fully.
int differingPixels(const QImage &a, const QImage &b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            bool matched = false;
            for (int dy = -1; dy <= 1 && !matched; ++dy) {
                for (int dx = -1; dx <= 1 && !matched; ++dx) {
                    const QPoint at(x + dx, y + dy);
                    matched = b.rect().contains(at) && near(a.pixel(x, y), b.pixel(at));
                }
            }
            count += matched ? 0 : 1;
        }
    }
    return count;
}

TEST(PolylineEdit, DraggingAPointDrawsWhatAFreshPaintDraws)
{
    const MapCamera camera{{60.15, 24.95}, 11.3, 3, 18};
    // The dragged line below a red one that crosses it.
    const MapPolyline cross{{{60.10, 24.90}, {60.20, 25.00}}, 6, Qt::red, 0, Qt::transparent, {}};
    std::vector<MapPolyline> lines{lineOf(winding()), cross};
    PolylineLayer dragged;
    dragged.setPolylines(lines);
    static_cast<void>(painted(dragged, camera));
    for (const double step : {0.01, 0.02, -0.015}) {
        lines[0].points[200].latitude += step;
        dragged.setPolylines(lines);
        ASSERT_EQ(dragged.editedStretch(), (LineStretch{0, 199, 201}));
        PolylineLayer fresh;
        fresh.setPolylines(lines);
        EXPECT_EQ(differingPixels(painted(dragged, camera), painted(fresh, camera)), 0) << step;
    }
    // The view moved: the kept images are drawn anew.
    MapCamera zoomed = camera;
    zoomed.zoom = 12.1;
    PolylineLayer fresh;
    fresh.setPolylines(lines);
    EXPECT_EQ(differingPixels(painted(dragged, zoomed), painted(fresh, zoomed)), 0);
    // Another point: a new stretch.
    lines[0].points[50].longitude += 0.01;
    dragged.setPolylines(lines);
    EXPECT_EQ(dragged.editedStretch(), (LineStretch{0, 49, 51}));
    fresh.setPolylines(lines);
    EXPECT_EQ(differingPixels(painted(dragged, zoomed), painted(fresh, zoomed)), 0);
    // A list of other lines ends the edit.
    lines.pop_back();
    dragged.setPolylines(lines);
    EXPECT_EQ(dragged.editedStretch(), std::nullopt);
}

} // namespace
} // namespace tavrolo::maps
