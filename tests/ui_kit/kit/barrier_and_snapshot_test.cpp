/*
 * Checks the dimming barrier behind overlays and the picture transition between two views. The
 * plain functions for colour, frame, scaling and progress are tested with tables of values and
 * need no widget. The barrier and the swap are tested on real widgets in a shown window, under the
 * ThemedTest fixture. The swap test also switches the shared reduce-motion setting and has to put
 * it back.
 */
#include "common/ui_util.h"
#include "support/event_turns.h"
#include "support/themed_test.h"
#include "ui_kit/kit/overlay/modal_barrier.h"
#include "ui_kit/kit/snapshot_transition.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QVBoxLayout>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

using BarrierAndSnapshotTest = tavrolo::testing::ThemedTest;

TEST(BarrierColor, IsBlackAtTheAlphaTimesTheOpacity)
{
    struct Case
    {
        double alpha;
        double opacity;
        int expected;
    };

    // The expected alpha is alpha * opacity * 255, rounded: 0.3 * 0.5 * 255 = 38.25 gives 38, and
    // 0.3 * 1 * 255 = 76.5 gives 77.
    const std::vector<Case> cases = {
        {dialogBarrierAlpha, 1.0, 102}, // dialogs: 40 %
        {0x4D / 255.0, 1.0, 0x4D},      // the AI composer: 30 %
        {0.3, 0.5, 38},                 // fading in
        {0.3, 0.0, 0},
        {0.3, 2.0, 77}, // opacity beyond 1 is 1
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.alpha);
        const QColor color = barrierColor(each.alpha, each.opacity);
        EXPECT_EQ(color.alpha(), each.expected);
        // QColor::rgb() reports a full alpha whatever the colour's own is, so the top byte is
        // masked off before the comparison with black.
        EXPECT_EQ(color.rgb() & 0xFFFFFF, 0u);
    }
}

TEST_F(BarrierAndSnapshotTest, AnInactiveBarrierLetsThePointerThrough)
{
    QWidget window;
    window.resize(200, 200);
    int taps = 0;
    auto *under = new QWidget(&window);
    under->setGeometry(window.rect());
    auto *barrier = new ModalBarrier(
        0.3, [&] { ++taps; }, &window);
    barrier->setGeometry(window.rect());
    window.show();

    QTest::mouseClick(barrier, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(barrier->accessibleName(), "Dismiss");

    barrier->setActive(false);
    EXPECT_TRUE(barrier->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(barrier->accessibleName().isEmpty());
    // childAt passes over widgets that are transparent for mouse events, so it finds the widget
    // below although the barrier still lies on top of it.
    EXPECT_EQ(window.childAt(50, 50), under);
}

TEST(SnapshotFrame, FadesInAndGrowsFromTheBottomCentre)
{
    struct Case
    {
        double t;
        SnapshotFrame expected;
    };

    // The opacity is t itself and the scale runs from 0.94 to 1: at 0.5 it is 0.94 + 0.06 * 0.5 =
    // 0.97. A t beyond 1 counts as 1, so an overrun neither overshoots nor grows further.
    for (const Case &each : std::vector<Case>{
             {0.0, {0.0, 0.94}}, {0.5, {0.5, 0.97}}, {1.0, {1.0, 1.0}}, {1.5, {1.0, 1.0}}}) {
        SCOPED_TRACE(each.t);
        const auto frame = snapshotFrame(each.t);
        EXPECT_DOUBLE_EQ(frame.opacity, each.expected.opacity);
        EXPECT_DOUBLE_EQ(frame.scale, each.expected.scale);
    }
    // The bottom edge and the centre stay; the top comes down.
    EXPECT_EQ(scaledFromBottomCentre(QRectF(100, 200, 400, 100), 0.5), QRectF(200, 250, 200, 50));
    EXPECT_EQ(scaledFromBottomCentre(QRectF(0, 0, 10, 10), 1.0), QRectF(0, 0, 10, 10));
}

TEST(SnapshotProgress, EachPictureRunsItsOwnLengthAndCurve)
{
    using std::chrono::milliseconds;
    // The docked composer's timing: in over 420 ms, out over 520 ms, linear here to read.
    const SnapshotTiming timing{milliseconds(420),
                                QEasingCurve(QEasingCurve::Linear),
                                milliseconds(520),
                                QEasingCurve(QEasingCurve::Linear)};
    // Both pictures start together, so the whole takes as long as the longer one. The incoming
    // picture is done 100 ms earlier and then stays at 1.
    EXPECT_EQ(timing.total(), milliseconds(520));

    struct Case
    {
        int elapsed;
        SnapshotProgress expected;
    };

    // At 210 ms the incoming picture is at 210 / 420 = 0.5, while the outgoing one is down to 1 -
    // 210 / 520, about 0.6. After its own length each picture keeps its end value, so 900 ms reads
    // the same as 520.
    for (const Case &each : std::vector<Case>{{0, {1.0, 0.0}},
                                              {210, {1.0 - 210.0 / 520, 0.5}},
                                              {420, {1.0 - 420.0 / 520, 1.0}},
                                              {520, {0.0, 1.0}},
                                              {900, {0.0, 1.0}}}) {
        SCOPED_TRACE(each.elapsed);
        const auto progress = snapshotProgress(milliseconds(each.elapsed), timing);
        EXPECT_NEAR(progress.outgoing, each.expected.outgoing, 1e-9);
        EXPECT_NEAR(progress.incoming, each.expected.incoming, 1e-9);
    }
    // The outgoing curve applies to its backwards run: an ease-in quartic leaves fast.
    const SnapshotTiming quartic{milliseconds(420),
                                 QEasingCurve(QEasingCurve::OutCubic),
                                 milliseconds(520),
                                 QEasingCurve(QEasingCurve::InQuart)};
    // At 260 ms the outgoing run stands at 1 - 260 / 520 = 0.5, and the quartic turns that into
    // 0.5 to the fourth power, 0.0625. Applying the curve to the forward time instead would give 1
    // - 0.0625.
    EXPECT_NEAR(snapshotProgress(milliseconds(260), quartic).outgoing, 0.0625, 1e-9);
}

TEST_F(BarrierAndSnapshotTest, TheSwapShowsTheNewViewAtTheEnd)
{
    QWidget window;
    auto *column = new QVBoxLayout(&window);
    auto *collapsed = new QLabel(QStringLiteral("collapsed"));
    auto *expanded = new QLabel(QStringLiteral("expanded"));
    column->addWidget(collapsed);
    column->addWidget(expanded);
    expanded->hide();
    window.resize(300, 200);
    window.show();
    tavrolo::testing::settleEvents();

    const auto change = [&] {
        collapsed->hide();
        expanded->show();
    };
    // swap runs the change itself before it returns, so the visibility checked next is already
    // that of the new view.
    auto *transition = SnapshotTransition::swap(collapsed, expanded, change);
    ASSERT_NE(transition, nullptr);
    EXPECT_TRUE(expanded->isVisible());
    EXPECT_FALSE(collapsed->isVisible());
    // The real view is laid out at once but seen only through its picture meanwhile.
    ASSERT_NE(qobject_cast<QGraphicsOpacityEffect *>(expanded->graphicsEffect()), nullptr);
    // Ends the transition at once instead of waiting out its time. The opacity effect has to go
    // with it, or the real view would stay unseen behind a picture that is gone.
    transition->settle();
    EXPECT_EQ(expanded->graphicsEffect(), nullptr);

    common::setReduceMotion(true);
    const auto back = [&] {
        expanded->hide();
        collapsed->show();
    };
    // With reduced motion the change is still made, but there is no transition to return, so
    // callers must expect null. The setting outlives this test's widgets and is therefore reset
    // straight afterwards.
    EXPECT_EQ(SnapshotTransition::swap(expanded, collapsed, back), nullptr);
    common::setReduceMotion(false);
    EXPECT_TRUE(collapsed->isVisible());
    EXPECT_EQ(collapsed->graphicsEffect(), nullptr);
}

} // namespace
} // namespace tavrolo::kit
