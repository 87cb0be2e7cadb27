/*
 * Covers the correlation strip laid over a chart's top right corner: its place and width, and
 * which metric it is focused on. The chart widget is the overlay's parent, so resizing the chart
 * has to resize the strip without a call to the overlay.
 */
#include "ui_kit/charts/correlation_overlay.h"

#include "support/wait_for.h"

#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::charts {
namespace {

chart_core::CorrelationDisplayData pairOfMetrics()
{
    return {.correlationMatrix = {{QStringLiteral("a"), {{QStringLiteral("b"), -0.456}}},
                                  {QStringLiteral("b"), {{QStringLiteral("a"), -0.456}}}},
            .allVariableNames = {QStringLiteral("a"), QStringLiteral("b")}};
}

TEST(CorrelationOverlayTest, SitsInTheCornerAndMovesAsideWhileTheCardIsHovered)
{
    QWidget chart;
    chart.resize(599, 300);
    chart.show();
    // The parent deletes the overlay, so the test holds a plain pointer.
    auto *overlay = new CorrelationOverlay(&chart);
    overlay->setData(pairOfMetrics());
    EXPECT_EQ(overlay->strip().width(), 140);
    // QRect counts its right edge inclusively, hence the extra 1 after the 8-pixel margin: 599 - 8
    // - 1 = 590.
    EXPECT_EQ(overlay->geometry().topRight(), QPoint(599 - 8 - 1, 8));
    overlay->setCardHovered(true);
    // Stops partway through the slide, where the offset must lie strictly between 8 and 48.
    QTest::qWait(90);
    EXPECT_GT(overlay->rightOffset(), 8.0);
    EXPECT_LT(overlay->rightOffset(), 48.0);
    EXPECT_TRUE(tavrolo::testing::waitFor([overlay] { return overlay->rightOffset() == 48.0; },
                                          std::chrono::seconds(1)))
        << overlay->rightOffset();
    EXPECT_EQ(overlay->geometry().right(), 599 - 48 - 1);
    chart.resize(1200, 300);
    EXPECT_EQ(overlay->strip().width(), 178);
}

TEST(CorrelationOverlayTest, AChosenFocusSurvivesUpdatesThatKeepIt)
{
    QWidget chart;
    auto *overlay = new CorrelationOverlay(&chart);
    overlay->setData(pairOfMetrics());
    EXPECT_EQ(overlay->focusMetric(), QStringLiteral("a"));
    overlay->setFocusMetric(QStringLiteral("b"));
    overlay->setData(pairOfMetrics());
    EXPECT_EQ(overlay->focusMetric(), QStringLiteral("b"));
    // The focus "b" is no longer listed, so it falls back to "a".
    auto without = pairOfMetrics();
    without.allVariableNames = {QStringLiteral("a")};
    overlay->setData(without);
    EXPECT_EQ(overlay->focusMetric(), QStringLiteral("a"));
    without.correlationMatrix.erase(QStringLiteral("a"));
    overlay->setData(without);
    // The chart is never shown, so isVisible would be false anyway; isHidden tells the overlay's
    // own state.
    EXPECT_TRUE(overlay->isHidden()) << "no row for the focus shows nothing";
}

} // namespace
} // namespace tavrolo::charts
