#include "ui_kit/kit/range/range_slider.h"

#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

TEST(RangeSliderGeometryTest, ValuesAndPositionsMapBothWaysWithinTheThumbInsets)
{
    const RangeSliderGeometry geometry{220.0};

    const struct
    {
        double value;
        double x;
    } cases[] = {{0.0, 10.0}, {0.5, 110.0}, {1.0, 210.0}, {-0.2, 10.0}, {1.4, 210.0}};

    for (const auto &c : cases) {
        EXPECT_DOUBLE_EQ(geometry.xOf(c.value), c.x) << c.value;
    }
    EXPECT_DOUBLE_EQ(geometry.valueAt(0.0), 0.0);
    EXPECT_DOUBLE_EQ(geometry.valueAt(60.0), 0.25);
    EXPECT_DOUBLE_EQ(geometry.valueAt(500.0), 1.0);
    EXPECT_DOUBLE_EQ(RangeSliderGeometry{10.0}.valueAt(5.0), 0.0) << "no track: no division";
}

TEST(RangeSliderGeometryTest, APressTakesTheNearerThumbAndTheyNeverCross)
{
    const RangeSliderGeometry geometry{220.0};

    const struct
    {
        double x;
        std::pair<double, double> values;
        RangeThumb thumb;
    } presses[] = {
        {20.0, {0.2, 0.8}, RangeThumb::start},
        {200.0, {0.2, 0.8}, RangeThumb::end},
        {110.0, {0.2, 0.8}, RangeThumb::start}, // half way: the start thumb
        // Both thumbs on one spot: the press picks the one that can move towards it.
        {150.0, {0.5, 0.5}, RangeThumb::end},
        {70.0, {0.5, 0.5}, RangeThumb::start},
        {210.0, {1.0, 1.0}, RangeThumb::start},
    };

    for (const auto &p : presses) {
        EXPECT_EQ(thumbAt(geometry, p.x, p.values), p.thumb) << p.x;
    }
    EXPECT_EQ(movedRange({0.2, 0.6}, RangeThumb::start, 0.9), (std::pair{0.6, 0.6}));
    EXPECT_EQ(movedRange({0.2, 0.6}, RangeThumb::end, 0.1), (std::pair{0.2, 0.2}));
    EXPECT_EQ(movedRange({0.2, 0.6}, RangeThumb::end, 1.3), (std::pair{0.2, 1.0}));
}

TEST(RangeSliderTest, ADragReportsEachStepAndTheOwnerKeepsTheValues)
{
    std::vector<std::pair<double, double>> reported;
    RangeSlider slider({.onChanged = [&reported](double start, double end) {
        reported.emplace_back(start, end);
    }});
    slider.resize(220, RangeSliderGeometry::height);
    QTest::mousePress(&slider, Qt::LeftButton, {}, QPoint(15, 30));
    QTest::mouseMove(&slider, QPoint(60, 30));
    QTest::mouseRelease(&slider, Qt::LeftButton, {}, QPoint(60, 30));
    ASSERT_FALSE(reported.empty());
    EXPECT_EQ(reported.back(), (std::pair{0.25, 1.0}));
    EXPECT_EQ(slider.values(), (std::pair{0.25, 1.0}));
    slider.setValues({0.1, 0.9});
    EXPECT_EQ(slider.values(), (std::pair{0.1, 0.9}));
}

} // namespace
} // namespace tavrolo::kit
