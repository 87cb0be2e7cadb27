/*
 * Checks how boxes of given sizes are placed in wrapping lines, first through the free functions
 * and then through a widget that builds its height on them. The sizes go into flowBoxes, which
 * returns one rectangle for each box in the same order, and flowBottom turns such rectangles into
 * a total height. The widget test uses a small subclass with fixed sizes, so that the height
 * depends on the width alone.
 */
#include "ui_kit/kit/flow_positions.h"

#include "ui_kit/kit/flow_row_widget.h"

#include <gtest/gtest.h>

#include <ostream>

// Failures name the boxes rather than their bytes.
void PrintTo(const QRectF &box, std::ostream *out) // NOLINT(readability-identifier-naming)
{
    *out << '(' << box.x() << ", " << box.y() << ' ' << box.width() << 'x' << box.height() << ')';
}

namespace tavrolo::kit {
namespace {

TEST(FlowBoxesTest, WrapsAndCentresLines)
{
    struct Case
    {
        const char *name;
        std::vector<QSizeF> sizes;
        double width;
        FlowStyle style;
        std::vector<QRectF> boxes;
    };

    // Two lines: the second starts below the first's tallest box.
    const std::vector<QSizeF> threeBoxes{{50, 10}, {30, 20}, {40, 10}};
    // A box wider than the line keeps its own, the next one goes below it.
    const std::vector<QSizeF> wideFirst{{120, 10}, {20, 10}};
    // The first two boxes need 50 + 10 + 30 = 90, which is why 90 holds them and 89 does not. At
    // 100 the centred first line has 10 left over and starts at 5, while the last has 60 left and
    // starts at 30. The box of 120 would start at -10 if it were centred, so it stays at 0.
    const Case cases[] = {
        {"no boxes", {}, 100, {.spacing = 10, .runSpacing = 5, .centredLines = true}, {}},
        {"left-aligned lines",
         threeBoxes,
         100,
         {.spacing = 10, .runSpacing = 5},
         {{0, 0, 50, 10}, {60, 0, 30, 20}, {0, 25, 40, 10}}},
        {"a box that just fits stays on the line",
         threeBoxes,
         90,
         {.spacing = 10, .runSpacing = 5},
         {{0, 0, 50, 10}, {60, 0, 30, 20}, {0, 25, 40, 10}}},
        {"one pixel less wraps it",
         threeBoxes,
         89,
         {.spacing = 10, .runSpacing = 5},
         {{0, 0, 50, 10}, {0, 15, 30, 20}, {40, 15, 40, 10}}},
        {"each line centred by its own room",
         threeBoxes,
         100,
         {.spacing = 10, .runSpacing = 5, .centredLines = true},
         {{5, 0, 50, 10}, {65, 0, 30, 20}, {30, 25, 40, 10}}},
        {"an overfull line is not shifted left",
         wideFirst,
         100,
         {.spacing = 10, .runSpacing = 0, .centredLines = true},
         {{0, 0, 120, 10}, {40, 10, 20, 10}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(flowBoxes(c.sizes, c.width, c.style), c.boxes);
    }
}

TEST(FlowBoxesTest, BottomIsTheLowestBoxNotTheLast)
{
    EXPECT_DOUBLE_EQ(flowBottom({}), 0.0);
    // The last line's first box is the taller one.
    const auto boxes = flowBoxes({{80, 10}, {40, 30.5}, {20, 10}}, 100, {.runSpacing = 4});
    // The 40 does not fit beside the 80, so the second line starts at 10 + 4 = 14. Its boxes end
    // at 44.5 and 24, and the last one is the shorter.
    ASSERT_EQ(boxes.size(), 3U);
    EXPECT_DOUBLE_EQ(boxes.back().bottom(), 24.0);
    EXPECT_DOUBLE_EQ(flowBottom(boxes), 44.5);
}

class FixedBoxesRow final : public FlowRowWidget
{
public:
    explicit FixedBoxesRow(std::vector<QSizeF> sizes)
        : FlowRowWidget({.spacing = 10, .runSpacing = 5}, nullptr)
        , m_sizes(std::move(sizes))
    {}

protected:
    // The sizes ignore the width, so a change in height can come only from the wrapping.
    std::vector<QSizeF> itemSizes(double /*width*/) const override { return m_sizes; }

    int preferredWidth() const override { return 150; }

private:
    std::vector<QSizeF> m_sizes;
};

TEST(FlowRowWidgetTest, IsAsHighAsItsWrappedBoxesRoundedUp)
{
    const FixedBoxesRow row({{60, 12.25}, {60, 12.25}, {60, 20}});
    EXPECT_TRUE(row.hasHeightForWidth());
    // The three boxes and two gaps take exactly 200.
    EXPECT_EQ(row.heightForWidth(200), 20) << "one line";
    EXPECT_EQ(row.heightForWidth(130), 38) << "two lines: 12.25 + 5 + 20, rounded up";
    // The sum is 12.25 + 5 + 12.25 + 5 + 20 = 54.5.
    EXPECT_EQ(row.heightForWidth(60), 55) << "a line each";
    EXPECT_EQ(row.sizeHint(), QSize(150, 38)) << "the height at the preferred width";
    EXPECT_EQ(FixedBoxesRow({}).heightForWidth(100), 0);
}

} // namespace
} // namespace tavrolo::kit
