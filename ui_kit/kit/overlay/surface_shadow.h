#pragma once

#include <QColor>
#include <QPointF>
#include <QPointer>
#include <QWidget>

#include <vector>

class QPainter;

namespace tavrolo::kit {

/// A soft shadow under a rounded box: its colour at the box's edge, how far it fades out, how
/// far it reaches at full strength first, and where it is moved.
struct ShadowLook
{
    QColor color = QColor(0, 0, 0, 51);
    double blur = 12.0;
    double spread = 0.0;
    QPointF offset{};

    bool operator==(const ShadowLook &) const = default;
};

/// The shadow of a floating card raised well above the page (menus, popups, hover cards).
[[nodiscard]] ShadowLook raisedCardShadow(bool dark);

/// One rounded box of the shadow, grown by `grow` on every side and filled at `alpha`.
struct ShadowRing
{
    double grow = 0.0;
    double alpha = 0.0;

    bool operator==(const ShadowRing &) const = default;
};

/// The rings that, painted from the last (outermost) to the first over each other, cover the
/// ground at the colour's alpha up to the spread and then fade out over the blur.
[[nodiscard]] std::vector<ShadowRing> shadowRings(const ShadowLook &look);

/// How far the shadow reaches beyond the box on its farthest side.
[[nodiscard]] double shadowReach(const ShadowLook &look);

/// Paints the shadow of a box with rounded corners (only outside it is meant to be seen).
void paintShadow(QPainter &painter, const QRectF &box, double radius, const ShadowLook &look);

/// The shadow of a painted surface, as a sibling under it that lets the pointer through, so
/// presses beside the surface still reach what lies below. It follows the surface's place,
/// visibility and parent, and goes with it.
class SurfaceShadow final : public QWidget
{
    Q_OBJECT

public:
    SurfaceShadow(QWidget *surface, ShadowLook look, double radius);

    /// The shadow of the surface drawn at an opacity and scaled from its top-left corner, for
    /// entrances that paint the surface so.
    void setEntrance(double opacity, double scale);

    /// A new look, for shadows that follow an animation; the reach grows or shrinks with it.
    void setLook(const ShadowLook &look);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void follow();
    /// The surface's rectangle in the shadow's parent.
    [[nodiscard]] QRect surfaceBox() const;

    QPointer<QWidget> m_surface;
    QPointer<QWidget> m_stackedUnder;
    ShadowLook m_look;
    double m_radius;
    double m_opacity = 1.0;
    double m_scale = 1.0;
};

} // namespace tavrolo::kit
