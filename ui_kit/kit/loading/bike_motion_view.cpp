/*
 * Renders the bike and its speed lines into cropped images, then animates them by fading, shifting
 * and rotating those images at each paint. A tick of the ride stores the cycle value and requests
 * a repaint; the paint renders the layers if the foreground colour has changed and composes them
 * at that value. When the ride has zero duration no cycle value is set, and the picture is drawn
 * still.
 */
#include "ui_kit/kit/loading/bike_motion_view.h"

#include "ui_kit/kit/loading/svg_picture.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/theme_service.h"

#include <QPainter>
#include <QSvgRenderer>
#include <QVariantAnimation>

#include <numbers>

namespace tavrolo::kit {

namespace {
constexpr int kBikeViewSize = 120;

QByteArray speedLineSvg(const QRectF &bar)
{
    // The view box matches the bike's, so one scale places both pictures in the widget. A corner
    // radius of half the height rounds the bar's ends fully.
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 1024 1024\">"
                          "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"%5\" "
                          "fill=\"#FFFFFF\"/></svg>")
        .arg(bar.x())
        .arg(bar.y())
        .arg(bar.width())
        .arg(bar.height())
        .arg(bar.height() / 2)
        .toUtf8();
}

/// Only the picture's extent is kept, so that each frame moves few pixels.
BikeLayer renderLayer(
    QSvgRenderer &renderer, const QRectF &extent, const QColor &color, QSize size, qreal pixelRatio)
{
    const QImage full = renderSvg(renderer, size, pixelRatio, color);
    const QRectF box = containRect(QSizeF(kBikeViewBox, kBikeViewBox), QRectF(QPointF(), size));
    const double scale = box.width() / kBikeViewBox;
    const QRectF logical(box.topLeft() + extent.topLeft() * scale, extent.size() * scale);
    // The extent goes to device pixels, grows by 2 on each side so that antialiased edges are not
    // cut, and is clipped to the image. At 120 px and ratio 1 the scale is about 0.117, so the
    // bike's left edge at 253 lands at 29.6 and the crop starts at pixel 27.
    const QRect pixels = QRectF(logical.topLeft() * pixelRatio, logical.size() * pixelRatio)
                             .adjusted(-2, -2, 2, 2)
                             .toAlignedRect()
                             .intersected(full.rect());
    QImage image = full.copy(pixels);
    image.setDevicePixelRatio(pixelRatio);
    // The origin comes from the rounded pixel rectangle, not from the exact extent, so the crop is
    // drawn back exactly where it was cut.
    return {std::move(image), QPointF(pixels.topLeft()) / pixelRatio};
}
} // namespace

BikeLayers buildBikeLayers(const QColor &color, QSize size, qreal pixelRatio)
{
    BikeLayers layers{color, size, {}, {}};
    // The Dark picture serves both themes, because the tint replaces its colours and keeps just
    // the coverage.
    QSvgRenderer bike(svgAssetPath(TavroloSvgVariant::Bike, Brightness::Dark));
    layers.bike = renderLayer(bike, kBikeExtent, color, size, pixelRatio);
    for (std::size_t i = 0; i < kSpeedLineExtents.size(); ++i) {
        QSvgRenderer line(speedLineSvg(kSpeedLineExtents[i]));
        layers.speedLines[i] = renderLayer(line, kSpeedLineExtents[i], color, size, pixelRatio);
    }
    return layers;
}

void paintBikeFrame(QPainter &painter, const BikeLayers &layers, std::optional<double> cycle)
{
    const double width = layers.size.width();
    const double height = layers.size.height();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    for (std::size_t i = 0; i < layers.speedLines.size(); ++i) {
        const SpeedLineFrame frame = cycle ? speedLineFrame(i, *cycle) : SpeedLineFrame{};
        painter.setOpacity(frame.opacity);
        const BikeLayer &line = layers.speedLines[i];
        painter.drawImage(line.origin + QPointF(frame.shift * width, 0), line.image);
    }
    // Without this the bike would take the opacity of the last speed line.
    painter.setOpacity(1);
    const BikePose pose = cycle ? bikePose(*cycle) : BikePose{};
    const QPointF centre(width / 2, height / 2);
    // Painter transforms reach the drawing in reverse order of these calls: the bike is first
    // rotated about the centre, then shifted.
    painter.translate(pose.shiftX * width, pose.shiftY * height);
    painter.translate(centre);
    // QPainter::rotate takes degrees; the largest tilt, 0.016 radians, is about 0.92 degrees.
    painter.rotate(pose.rotation * 180.0 / std::numbers::pi);
    painter.translate(-centre);
    painter.drawImage(layers.bike.origin, layers.bike.image);
    painter.restore();
}

BikeMotionView::BikeMotionView(QWidget *parent)
    : QWidget(parent)
    , m_ride(new QVariantAnimation(this))
{
    setObjectName(QStringLiteral("tavrolo-bike-motion"));
    setAccessibleName(QStringLiteral("Tavrolo Animated Icon"));
    setFixedSize(kBikeViewSize, kBikeViewSize);
    const Motion motion = Motion::of(MotionKind::BikeRide);
    // Returning here leaves m_cycle empty, so isStill() holds until freezeAt sets a value.
    if (motion.duration.count() == 0)
        return;
    m_cycle = 0.0;
    m_ride->setStartValue(0.0);
    m_ride->setEndValue(1.0);
    m_ride->setDuration(static_cast<int>(motion.duration.count()));
    m_ride->setLoopCount(-1);
    connect(m_ride, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_cycle = value.toDouble();
        update();
    });
    m_ride->start();
}

void BikeMotionView::freezeAt(double cycle)
{
    // The ride stops first, so that no later tick overwrites the frozen value.
    m_ride->stop();
    m_cycle = cycle;
    update();
}

void BikeMotionView::ensureLayers()
{
    // The brightness is read at each paint, so a theme change shows at the next repaint, which a
    // running ride requests on every tick.
    const QColor foreground = ThemeService::current().brightness() == Brightness::Light
                                  ? QColor(Qt::black)
                                  : QColor(Qt::white);
    if (m_layers && m_layers->color == foreground)
        return;
    m_layers = buildBikeLayers(foreground, size(), devicePixelRatioF());
    ++m_layerBuilds;
}

void BikeMotionView::paintEvent(QPaintEvent * /*event*/)
{
    ensureLayers();
    QPainter painter(this);
    paintBikeFrame(painter, *m_layers, m_cycle);
}

} // namespace tavrolo::kit
