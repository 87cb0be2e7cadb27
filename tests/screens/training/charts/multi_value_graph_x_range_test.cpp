/*
 * Pins down how a zoomed x window moves when the data bounds under it change. The cases drive a
 * range through zoomIn, zoomOut, updateDataBounds and reset and read the state back, so the order
 * of calls decides the numbers. visibleMinX and visibleMaxX are optional, while shownMinX and
 * shownMaxX give the data bounds once the zoom is gone.
 */
#include "screens/training/charts/multi_value_graph_x_range.h"

#include <gtest/gtest.h>

namespace tavrolo::training_charts {
namespace {

// The view 0..100 of data 0..1000: a centred view -100..100 cut by new data bounds.
MultiValueGraphXRange viewFromZeroToHundred()
{
    // A span of 300 divided by 1.5 is 200, which around centre 0 gives -100..100. Only the overlap
    // with the new bounds, 0..100, remains.
    MultiValueGraphXRange range(-150, 150);
    range.zoomIn();
    range.updateDataBounds(0, 1000);
    return range;
}

TEST(MultiValueGraphXRange, ZoomInNarrowsByAHalfAroundTheCentreAndZoomOutReturns)
{
    MultiValueGraphXRange range(0, 1000);
    EXPECT_EQ(range.zoomLevel(), 1.0);
    range.zoomIn();
    EXPECT_NEAR(*range.visibleMinX(), 166.67, 5e-3);
    EXPECT_NEAR(*range.visibleMaxX(), 833.33, 5e-3);
    EXPECT_DOUBLE_EQ(range.zoomLevel(), 1.5);
    range.zoomOut();
    EXPECT_FALSE(range.isZoomed());
    EXPECT_EQ(range.shownMinX(), 0);
    EXPECT_EQ(range.shownMaxX(), 1000);
}

TEST(MultiValueGraphXRange, ZoomOutClampsAtTheDataMinimumWithoutShifting)
{
    MultiValueGraphXRange range = viewFromZeroToHundred();
    ASSERT_EQ(range.visibleMinX(), 0.0);
    ASSERT_EQ(range.visibleMaxX(), 100.0);
    EXPECT_DOUBLE_EQ(range.zoomLevel(), 10.0);
    // The span of 100 grows to 150 around 50, which would be -25..125. The low end is cut to 0 and
    // the lost 25 is not added at the high end.
    range.zoomOut();
    EXPECT_EQ(range.visibleMinX(), 0.0);
    EXPECT_EQ(range.visibleMaxX(), 125.0);
}

TEST(MultiValueGraphXRange, ZoomLevelStopsAtTenWhileTheSpanKeepsNarrowing)
{
    MultiValueGraphXRange range(0, 1000);
    // 1.5 to the eighth is about 25.6, so the span falls to about 39 while the reported level is
    // held at 10.
    for (int i = 0; i < 8; ++i) {
        range.zoomIn();
    }
    EXPECT_NEAR(*range.visibleMaxX() - *range.visibleMinX(), 1000 / std::pow(1.5, 8), 1e-9);
    EXPECT_NEAR((*range.visibleMaxX() + *range.visibleMinX()) / 2, 500, 1e-9);
    EXPECT_EQ(range.zoomLevel(), 10.0);
}

TEST(MultiValueGraphXRange, SingleRowReversedAndDisjointBounds)
{
    MultiValueGraphXRange single(500, 500);
    EXPECT_EQ(single.zoomLevel(), 1.0);
    single.zoomIn();
    EXPECT_FALSE(single.isZoomed());

    MultiValueGraphXRange range(0, 1000);
    range.zoomIn();
    // The view 166.67..833.33 shares nothing with 2000..3000, so the zoom is dropped.
    range.updateDataBounds(2000, 3000);
    EXPECT_FALSE(range.isZoomed());
    EXPECT_EQ(range.dataMinX(), 2000);

    range.zoomIn();
    range.updateDataBounds(3000, 2000);
    EXPECT_FALSE(range.isZoomed());
    range.zoomOut();
    EXPECT_FALSE(range.isZoomed());
}

TEST(MultiValueGraphXRange, AViewCoveringNearlyAllDataSnapsBack)
{
    for (const double newMin : {100.0, 160.0}) {
        MultiValueGraphXRange view(0, 1000);
        view.zoomIn(); // 166.67..833.33
        // 100..900 covers the widened view, 160..845 leaves it at 99.6 % of the data.
        view.updateDataBounds(newMin, newMin == 100 ? 900 : 845);
        view.zoomOut();
        EXPECT_FALSE(view.isZoomed()) << newMin;
    }
    MultiValueGraphXRange range(0, 1000);
    range.zoomIn();
    range.zoomIn();
    // Two steps in and one out leave a span of about 666.67 of 1000, too narrow to snap back.
    range.zoomOut();
    EXPECT_TRUE(range.isZoomed());
    range.reset();
    EXPECT_FALSE(range.isZoomed());
}

} // namespace
} // namespace tavrolo::training_charts
