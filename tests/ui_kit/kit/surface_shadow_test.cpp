/*
 * Checks a surface's shadow at three levels: the ring list as numbers, the painted result as
 * pixels, and the widget that accompanies a surface. The list runs from the innermost ring
 * outwards, while painting goes the other way, so the cover builds up towards the surface. The
 * pixel test compares the painter's output with a plain reference drawn from the same list. The
 * widget tests then follow geometry, stacking and lifetime, first beside an ordinary child widget
 * and then for a surface opened in an overlay host.
 */
#include "ui_kit/kit/overlay/surface_shadow.h"

#include "overlay_test_window.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

/// The ground's cover inside ring i once all rings are painted outermost first.
double coverInside(const std::vector<ShadowRing> &rings, size_t i)
{
    // A point inside ring i also lies inside every larger ring, so the product runs from i to the
    // end. Each layer leaves 1 - alpha of the ground clear: alphas 0.1 and 0.2 leave 0.9 * 0.8 =
    // 0.72, a cover of 0.28.
    double clear = 1.0;
    for (size_t k = i; k < rings.size(); ++k)
        clear *= 1.0 - rings[k].alpha;
    return 1.0 - clear;
}

TEST(SurfaceShadowTest, RingsCoverTheColoursAlphaAtTheSpreadAndFadeOutOverTheBlur)
{
    // In these cases there is one ring for each whole pixel of blur, and a blur of 0.5 still gets
    // one ring.
    const struct
    {
        ShadowLook look;
        size_t rings;
    } cases[] = {
        {{QColor(0, 0, 0, 51), 10.0, 0.0}, 10},
        {{QColor(0, 0, 0, 26), 8.0, 1.0}, 8},
        {{QColor(200, 0, 0, 128), 10.0, 2.0}, 10},
        {{QColor(0, 0, 0, 255), 0.5, 0.0}, 1},
    };

    for (const auto &c : cases) {
        const std::vector<ShadowRing> rings = shadowRings(c.look);
        ASSERT_EQ(rings.size(), c.rings) << c.look.blur;
        EXPECT_DOUBLE_EQ(rings.front().grow, c.look.spread);
        // An alpha of 51 is 51 / 255 = 0.2, so the ten rings of the first case must together leave
        // 0.8 clear.
        EXPECT_NEAR(coverInside(rings, 0), c.look.color.alphaF(), 1e-6);
        EXPECT_LT(rings.back().grow, c.look.spread + c.look.blur);
        for (size_t i = 1; i < rings.size(); ++i) {
            EXPECT_GT(rings[i].grow, rings[i - 1].grow) << i;
            EXPECT_LT(coverInside(rings, i), coverInside(rings, i - 1)) << i;
            EXPECT_GE(rings[i].alpha, 0.0) << i;
        }
    }
    // A fully transparent colour gives no rings even with a blur, so front() and back() must not
    // be called on such a result.
    EXPECT_TRUE(shadowRings({QColor(0, 0, 0, 0), 10.0}).empty());
}

/// Every ring filled whole, over the box too: the shadow as it looks around an opaque surface.
QImage wholeRings(QSize size, const QRectF &box, double radius, const ShadowLook &look)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, so it has to be cleared before anything is blended
    // onto it.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    const std::vector<ShadowRing> rings = shadowRings(look);
    // Blending rounds each channel to 8 bits, so the order of the layers can change a pixel's last
    // bit. The exact comparison below needs this same order.
    for (auto ring = rings.rbegin(); ring != rings.rend(); ++ring) {
        QColor fill = look.color;
        fill.setAlphaF(static_cast<float>(ring->alpha));
        painter.setBrush(fill);
        const QRectF grown =
            box.translated(look.offset).adjusted(-ring->grow, -ring->grow, ring->grow, ring->grow);
        // The corner radius grows with the ring, which keeps the corners concentric: a radius of
        // 12 grown by 3 is drawn with 15.
        painter.drawRoundedRect(grown, radius + ring->grow, radius + ring->grow);
    }
    return image;
}

TEST(SurfaceShadowTest, OutsideItsSurfaceTheShadowIsItsRingsPaintedOutermostFirst)
{
    const struct
    {
        QRectF box;
        double radius;
        ShadowLook look;
    } cases[] = {
        {QRectF(40, 30, 220, 140), 12.0, {QColor(0, 0, 0, 46), 12.0, 0.0, QPointF(0, 4)}},
        {QRectF(30.5, 20.5, 180, 90), 8.0, {QColor(0, 0, 0, 120), 24.0, 2.0, QPointF(-3, 6)}},
        // A surface smaller than the shadow's blur.
        {QRectF(60, 60, 6, 6), 3.0, {QColor(20, 0, 0, 90), 4.0, 0.0, QPointF(0, 1)}},
    };

    for (const auto &c : cases) {
        const QSize size(320, 240);
        const QImage expected = wholeRings(size, c.box, c.radius, c.look);
        QImage painted(size, QImage::Format_ARGB32_Premultiplied);
        painted.fill(Qt::transparent);
        {
            // The painter's scope ends before any pixel is read, so all painting is finished by
            // then.
            QPainter painter(&painted);
            paintShadow(painter, c.box, c.radius, c.look);
        }
        // The surface covers the box; its antialiased edge still has the shadow beneath it.
        QPainterPath surface;
        surface.addRoundedRect(c.box.adjusted(1, 1, -1, -1), c.radius, c.radius);
        int compared = 0;
        for (int y = 0; y < size.height(); ++y)
            for (int x = 0; x < size.width(); ++x) {
                // Pixels are judged by their centre, hence the 0.5. Those inside the surface are
                // skipped because the reference fills the box as well.
                if (surface.contains(QPointF(x + 0.5, y + 0.5)))
                    continue;
                ++compared;
                ASSERT_EQ(painted.pixel(x, y), expected.pixel(x, y))
                    << c.box.x() << " " << x << "," << y;
            }
        // Guards against a comparison that skips nearly everything: of 76800 pixels more than
        // 38400 must have been compared.
        EXPECT_GT(compared, size.width() * size.height() / 2);
    }
}

TEST(SurfaceShadowTest, ReachCoversSpreadBlurAndTheLongerOffset)
{
    // Blur 10, spread 2 and the larger offset component 6 add up to 18. In the next case the
    // offset counts by its size, not its sign: 8 + 0 + 3 = 11.
    EXPECT_DOUBLE_EQ(shadowReach({QColor(0, 0, 0), 10.0, 2.0, QPointF(0, 6)}), 18.0);
    EXPECT_DOUBLE_EQ(shadowReach({QColor(0, 0, 0), 8.0, 0.0, QPointF(-3, 1)}), 11.0);
}

TEST(SurfaceShadowTest, FollowsItsSurfaceAndLetsPressesThrough)
{
    QWidget window;
    window.resize(400, 300);
    auto *surface = new QWidget(&window);
    surface->setGeometry(100, 80, 120, 60);
    window.show();
    auto *shadow = new SurfaceShadow(surface, {QColor(0, 0, 0, 60), 10.0}, 8.0);
    // The surface's rectangle grown by the reach of 10 on each side: 100 - 10, 80 - 10, 120 + 20
    // and 60 + 20.
    EXPECT_EQ(shadow->geometry(), QRect(90, 70, 140, 80));
    surface->move(150, 100);
    EXPECT_EQ(shadow->geometry(), QRect(140, 90, 140, 80));
    EXPECT_TRUE(shadow->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Under the surface, so the surface paints over it.
    EXPECT_EQ(window.childAt(QPoint(200, 120)), surface);
    // This point is inside the shadow's rectangle but left of the surface. childAt passes over
    // widgets that are transparent for mouse events, so it finds nothing.
    EXPECT_EQ(window.childAt(QPoint(145, 95)), nullptr);
    surface->hide();
    EXPECT_FALSE(shadow->isVisible());
    // The guarded pointer turns null when the shadow is destroyed, so the last check never touches
    // a dead widget.
    QPointer<SurfaceShadow> gone(shadow);
    delete surface;
    QApplication::processEvents();
    // Deferred deletions can stay queued through processEvents when no event loop is running, so
    // they are delivered explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
}

TEST(SurfaceShadowTest, APassThroughSurfacesShadowLivesInTheWindowUnderTheOverlay)
{
    testing::OverlayTestWindow window({400, 300});
    auto *below = new QWidget(window.window());
    below->setGeometry(0, 0, 400, 300);
    below->show();
    auto *surface = new QWidget();
    SurfaceOptions options;
    options.passThrough = true;
    options.place = [](const PlacementInput &) { return QRect(100, 80, 120, 60); };
    // The surface has no parent until it is opened, so it is opened before the shadow is created
    // for it.
    window.host()->open(surface, options);
    auto *shadow = new SurfaceShadow(surface, {QColor(0, 0, 0, 60), 10.0}, 8.0);
    // Outside the overlay, which shows only the surface and would cut the shadow off.
    EXPECT_EQ(shadow->parentWidget(), window.window());
    EXPECT_EQ(shadow->geometry(), QRect(90, 70, 140, 80));
    EXPECT_TRUE(shadow->isVisible());
    const QObjectList &order = window.window()->children();
    // The order of children is also the stacking order, so an index one lower means directly
    // beneath the overlay.
    EXPECT_EQ(order.indexOf(shadow) + 1, order.indexOf(window.host()));
    // The point hits the shadow but not the surface. Both the shadow and the overlay let it
    // through to the widget below.
    EXPECT_EQ(window.window()->childAt(QPoint(95, 75)), below);
    // Raised again for a later surface, the overlay keeps the shadow right under it.
    window.host()->raise();
    EXPECT_EQ(window.window()->children().indexOf(shadow) + 1,
              window.window()->children().indexOf(window.host()));
    OverlayHost::finish(surface);
    EXPECT_FALSE(shadow->isVisible());
}

} // namespace
} // namespace tavrolo::kit
