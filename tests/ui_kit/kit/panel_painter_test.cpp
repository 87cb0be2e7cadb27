#include "ui_kit/kit/overlay/panel_painter.h"

#include "support/pixel_difference.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <functional>

namespace tavrolo::kit {
namespace {

using tavrolo::testing::largestDifference;

QImage painted(QSize size, double pixelRatio, const std::function<void(QPainter &)> &paint)
{
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(pixelRatio);
    image.fill(QColor(240, 240, 240));
    QPainter painter(&image);
    paint(painter);
    return image;
}

TEST(PanelPainterTest, ThePiecesLookLikeThePanelPaintedDirectly)
{
    const PanelLook window{.shadow = {QColor(0, 0, 0, 60), 24.0, 0.0, QPointF(0, 8)},
                           .fill = QColor(255, 255, 255),
                           .border = QColor(0, 0, 0, 40),
                           .borderWidth = 1.0,
                           .radius = 12.0};
    PanelLook moving = window;
    moving.shadow = {QColor(0, 0, 0, 110), 32.0, 2.0, QPointF(-2, 12)};
    moving.borderWidth = 2.0;

    const struct
    {
        PanelLook look;
        QRect box;
        QPoint moved;
        double pixelRatio;
    } cases[] = {
        {window, QRect(60, 50, 400, 260), QPoint(0, 0), 1.0},
        {window, QRect(61, 47, 333, 181), QPoint(7, -3), 1.0},
        {moving, QRect(70, 70, 300, 200), QPoint(0, 0), 2.0},
        // Too small to cut: painted directly.
        {moving, QRect(80, 80, 60, 40), QPoint(0, 0), 1.0},
    };

    for (const auto &c : cases) {
        const QSize size(560, 400);
        const auto at = [&](QPainter &painter) { painter.translate(c.moved); };
        const QImage direct = painted(size, c.pixelRatio, [&](QPainter &painter) {
            at(painter);
            paintPanelDirectly(painter, QRectF(c.box), c.look);
        });
        const QImage pieces = painted(size, c.pixelRatio, [&](QPainter &painter) {
            at(painter);
            paintPanel(painter, c.box, c.look);
        });
        // Composed once over transparent, then over the page: at most a rounding apart.
        EXPECT_LE(largestDifference(direct, pieces), 2) << c.box.x() << " " << c.pixelRatio;
    }
}

} // namespace
} // namespace tavrolo::kit
