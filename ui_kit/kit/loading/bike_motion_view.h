#pragma once

#include "ui_kit/kit/loading/bike_motion.h"

#include <QColor>
#include <QImage>
#include <QWidget>

#include <optional>

class QPainter;
class QVariantAnimation;

namespace tavrolo::kit {

/// A rendered picture cut to its extent, and where that extent sits in the box.
struct BikeLayer
{
    QImage image;
    QPointF origin;
};

/// The bike and its four speed lines rendered in one colour at one size.
struct BikeLayers
{
    QColor color;
    QSize size;
    BikeLayer bike;
    std::array<BikeLayer, 4> speedLines;
};

/// Renders the layers (the bike picture and the inline speed-line pictures).
[[nodiscard]] BikeLayers buildBikeLayers(const QColor &color, QSize size, qreal pixelRatio);

/// Paints the layers at cycle value c, or still (lines fully shown, no offsets) without one.
void paintBikeFrame(QPainter &painter, const BikeLayers &layers, std::optional<double> cycle);

/// The riding bike, 120 square: the speed lines fade in and drift, the bike sways and tilts.
/// It stands still while the platform asks for reduced motion.
class BikeMotionView final : public QWidget
{
    Q_OBJECT

public:
    explicit BikeMotionView(QWidget *parent = nullptr);

    /// Stops the ride and shows cycle value c.
    void freezeAt(double cycle);

    [[nodiscard]] bool isStill() const { return !m_cycle.has_value(); }

    /// How often the layers were rendered (once per foreground colour).
    [[nodiscard]] int layerBuilds() const { return m_layerBuilds; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void ensureLayers();

    QVariantAnimation *m_ride;
    std::optional<double> m_cycle;
    std::optional<BikeLayers> m_layers;
    int m_layerBuilds = 0;
};

} // namespace tavrolo::kit
