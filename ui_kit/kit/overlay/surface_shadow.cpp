/*
 * Draws a soft shadow as a stack of translucent rounded rectangles and keeps it beneath a surface.
 * shadowRings works out the size and alpha of the rings, and paintShadow paints them.
 * SurfaceShadow is a separate widget next to the surface or further out; it filters the surface's
 * events, and follow() then brings its geometry, visibility and stacking back in line.
 */
#include "ui_kit/kit/overlay/surface_shadow.h"

#include "ui_kit/kit/overlay/overlay_host.h"

#include <QEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tavrolo::kit {

namespace {
/// The ground's cover at a share of the blur: full at the spread, smoothly to none.
double coverAt(double share, double alpha)
{
    // Quadratic fall-off: with alpha 0.4, half the blur leaves 0.1.
    const double left = 1.0 - share;
    return alpha * left * left;
}
} // namespace

ShadowLook raisedCardShadow(bool dark)
{
    return {.color = QColor(0, 0, 0, dark ? 120 : 46), .blur = 12.0, .offset = QPointF(0, 4)};
}

std::vector<ShadowRing> shadowRings(const ShadowLook &look)
{
    const double alpha = look.color.alphaF();
    if (alpha <= 0.0)
        return {};
    // One ring per pixel of blur; a blur of 0 still gets a single ring at the spread with the full
    // alpha.
    const int count = std::max(1, static_cast<int>(std::ceil(look.blur)));
    std::vector<ShadowRing> rings(static_cast<size_t>(count));
    // Ring i covers everything inside it; the rings outside it already cover outer(i), so its
    // own alpha tops that up to the wanted cover over the rings painted first.
    double outer = 0.0;
    // Runs from the outermost ring inwards. With blur 2 and alpha 0.5, ring 1 gets 0.125 and ring
    // 0 about 0.43, which together cover 0.5. Only ring 0 can reach a cover of 1, so the division
    // never meets an outer of 1.
    for (int i = count - 1; i >= 0; --i) {
        const double share = static_cast<double>(i) / count;
        const double cover = coverAt(share, alpha);
        rings[static_cast<size_t>(i)] = {look.spread + look.blur * share,
                                         1.0 - (1.0 - cover) / (1.0 - outer)};
        outer = cover;
    }
    return rings;
}

double shadowReach(const ShadowLook &look)
{
    // Uses the larger offset for all four sides, so one number serves as the margin: spread 0,
    // blur 12 and offset (0, 4) give 16.
    return look.spread + look.blur + std::max(std::abs(look.offset.x()), std::abs(look.offset.y()));
}

void paintShadow(QPainter &painter, const QRectF &box, double radius, const ShadowLook &look)
{
    const std::vector<ShadowRing> rings = shadowRings(look);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const QRectF moved = box.translated(look.offset);
    for (auto ring = rings.rbegin(); ring != rings.rend(); ++ring) {
        QColor fill = look.color;
        fill.setAlphaF(static_cast<float>(ring->alpha));
        painter.setBrush(fill);
        const double grow = ring->grow;
        // The radius grows with the ring, which keeps the corners concentric with those of the
        // box.
        painter.drawRoundedRect(
            moved.adjusted(-grow, -grow, grow, grow), radius + grow, radius + grow);
    }
    painter.restore();
}

SurfaceShadow::SurfaceShadow(QWidget *surface, ShadowLook look, double radius)
    : QWidget(OverlayHost::shadowParentOf(surface))
    , m_surface(surface)
    , m_look(look)
    , m_radius(radius)
{
    setObjectName(QStringLiteral("surface-shadow"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    surface->installEventFilter(this);
    // The shadow is not a child of the surface, so the surface's end would not delete it by
    // itself.
    connect(surface, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
}

void SurfaceShadow::setEntrance(double opacity, double scale)
{
    if (opacity == m_opacity && scale == m_scale)
        return;
    m_opacity = opacity;
    m_scale = scale;
    update();
}

void SurfaceShadow::setLook(const ShadowLook &look)
{
    if (look == m_look)
        return;
    m_look = look;
    // A new look can change the reach and with it the widget's size, so the geometry is redone
    // before the repaint.
    follow();
    update();
}

bool SurfaceShadow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_surface) {
        switch (event->type()) {
        case QEvent::ParentChange:
            // setParent hides the widget; follow() shows it again if the surface is visible.
            setParent(OverlayHost::shadowParentOf(m_surface));
            follow();
            break;
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ZOrderChange:
            follow();
            break;
        default:
            break;
        }
    } else if (watched == m_stackedUnder && event->type() == QEvent::ZOrderChange) {
        follow();
    }
    // The filter only observes: events go on to the surface or its holder.
    return QWidget::eventFilter(watched, event);
}

void SurfaceShadow::follow()
{
    if (!m_surface || !parentWidget())
        return;
    // Mapping the surface's position and finding its holder both rely on the shadow's parent being
    // an ancestor.
    if (!parentWidget()->isAncestorOf(m_surface)) {
        hide(); // its surface is on the way out
        return;
    }
    const int reach = static_cast<int>(std::ceil(shadowReach(m_look)));
    setGeometry(surfaceBox().adjusted(-reach, -reach, reach, reach));
    // isVisibleTo ignores whether the parent itself is shown yet, so the shadow is ready when its
    // window appears.
    setVisible(m_surface->isVisibleTo(parentWidget()));
    // Right under the surface, or under what holds it when the shadow lives further out.
    QWidget *holder = m_surface;
    // stackUnder works only between siblings, so this climbs to the direct child of the shadow's
    // parent that contains the surface.
    while (holder->parentWidget() && holder->parentWidget() != parentWidget())
        holder = holder->parentWidget();
    // The surface already has this filter from the constructor; a different holder needs its own,
    // since restacking it must move the shadow too.
    if (holder != m_surface && holder != m_stackedUnder) {
        if (m_stackedUnder)
            m_stackedUnder->removeEventFilter(this);
        m_stackedUnder = holder;
        holder->installEventFilter(this);
    }
    stackUnder(holder);
}

QRect SurfaceShadow::surfaceBox() const
{
    // pos() is relative to the surface's own parent, so it needs mapping when the shadow lives
    // further out.
    const QWidget *parent = m_surface->parentWidget();
    return {parent && parent != parentWidget() ? parent->mapTo(parentWidget(), m_surface->pos())
                                               : m_surface->pos(),
            m_surface->size()};
}

void SurfaceShadow::paintEvent(QPaintEvent * /*event*/)
{
    if (!m_surface || m_opacity <= 0.0)
        return;
    QPainter painter(this);
    painter.setOpacity(m_opacity);
    // Scales from the top-left corner: at scale 0.5 a 200 by 100 surface gets a shadow for 100 by
    // 50 at the same corner.
    const QRectF surface(mapFromParent(surfaceBox().topLeft()),
                         QSizeF(m_surface->size()) * m_scale);
    // Painted only around the surface: it may be translucent while it comes in.
    QPainterPath outside;
    outside.addRect(QRectF(rect()));
    QPainterPath inside;
    inside.addRoundedRect(surface, m_radius, m_radius);
    // Cuts the surface's rounded shape out of the clip, so no shadow darkens it from behind.
    painter.setClipPath(outside.subtracted(inside));
    paintShadow(painter, surface, m_radius, m_look);
}

} // namespace tavrolo::kit
