/*
 * Covers the clock graph from its pure layout functions up to the live widget. The first tests
 * compute frames, pill texts and legend emphasis from plain values; the later ones show a themed
 * widget, send it clicks or pointer moves, and read its state back. Events must be settled after
 * showing or resizing and before the frame or the legend children are used. Emphasis moves from a
 * hover preview to a pinned state and back to none, and the widget tests repeat that cycle with
 * real clicks.
 */
#include "ui_kit/clock_graph/clock_graph_widget.h"

#include "clock_graph_test_colors.h"
#include "runtime/service_registry.h"
#include "support/event_turns.h"
#include "support/pointer_moves.h"
#include "support/scoped_time.h"
#include "support/themed_test.h"
#include "ui_kit/clock_graph/clock_graph_layout.h"
#include "ui_kit/clock_graph/internal/clock_legend_entry.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <limits>

namespace tavrolo::clock_graph {
namespace {

using common::DateTime;

using test_colors::blue;
using test_colors::red;

TEST(ClockGraphLayoutTest, RowOrColumnAndClockSizes)
{
    // At height 300 the row layout starts at width 330, a ratio of 1.1; one unit less gives a
    // column.
    EXPECT_TRUE(isRowLayout(330, 300));
    EXPECT_FALSE(isRowLayout(329, 300));
    // Without a height limit the clock follows its width up to 320. A width of zero or infinity
    // gives no usable size and falls back to 280.
    EXPECT_EQ(unboundedClockHeight(500), 320);
    EXPECT_EQ(unboundedClockHeight(200), 200);
    EXPECT_EQ(unboundedClockHeight(0), 280);
    EXPECT_EQ(unboundedClockHeight(std::numeric_limits<double>::infinity()), 280);
    // A side that is not finite drops out: an infinite width gives 300 and a NaN height leaves the
    // width of 200. Negative sizes become 0, so no rectangle is inverted.
    EXPECT_EQ(clockSide(std::numeric_limits<double>::infinity(), 500), 300);
    EXPECT_EQ(clockSide(200, std::nan("")), 200);
    EXPECT_EQ(clockSide(-5, 10), 0);

    // Two entries with a gap of 8 are 208 wide, and a third would need 316. Two rows of 22 with 16
    // between them make the height 60.
    const std::vector<QSizeF> entries{{100, 22}, {100, 22}, {100, 22}};
    const ClockGraphFrame row = clockGraphFrame(QSizeF(600, 300), entries);
    EXPECT_TRUE(row.row);
    // The legend wraps at 280: two entries on the first row, one on the second.
    EXPECT_EQ(row.legend, QRectF(600 - 208, (300 - 60) / 2.0, 208, 60));
    // The clock gets what remains beside the legend after a gap of 12: 380 wide at full height.
    EXPECT_EQ(row.clock, QRectF(0, 0, 600 - 208 - 12, 300));
    // The drawing is a 300 square centred in the 380-wide clock area, so it starts at 40, and is
    // then inset by 8 on each side.
    EXPECT_EQ(row.drawing, QRectF((380 - 300) / 2.0 + 8, 8, 284, 284));

    const ClockGraphFrame column = clockGraphFrame(QSizeF(300, 400), entries);
    EXPECT_FALSE(column.row);
    // In a column the legend sits at the bottom left, with a gap of 8 below the clock: 60 + 8 =
    // 68.
    EXPECT_EQ(column.legend, QRectF(0, 400 - 60, 208, 60));
    EXPECT_EQ(column.clock, QRectF(0, 0, 300, 400 - 68));

    EXPECT_TRUE(clockGraphFrame(QSizeF(300, 300), {}).legend.isEmpty());
}

TEST(ClockGraphLayoutTest, PillTexts)
{
    // Just after midnight shows where the formats part: the 12-hour form turns hour 0 into 12. It
    // also drops the leading zero, as 3:40 shows, while the 24-hour form keeps two digits.
    const DateTime fiveAfterMidnight = DateTime::local(2025, 3, 1, 0, 5);
    EXPECT_EQ(formatHoverTime(fiveAfterMidnight, ClockFormat::Hour12), QStringLiteral("12:05"));
    EXPECT_EQ(formatHoverTime(fiveAfterMidnight, ClockFormat::Hour24), QStringLiteral("00:05"));
    EXPECT_EQ(formatHoverTime(DateTime::local(2025, 3, 1, 15, 40), ClockFormat::Hour12),
              QStringLiteral("3:40"));
    EXPECT_EQ(formatStripHoverTime(DateTime::local(2025, 3, 1, 7, 3)), QStringLiteral("07:03"));
    // The pill is placed above the pointer: its corner lies 40 to the left and 35 up.
    EXPECT_EQ(pillTopLeft(QPointF(100, 100)), QPointF(60, 65));
}

TEST(ClockGraphLayoutTest, LegendEmphasisStates)
{
    const ClockGraphLegendItem start{QStringLiteral("Start"), blue, QStringLiteral("23:00")};
    const ClockGraphLegendItem end{QStringLiteral("End"), red, QString()};
    const ClockGraphAverageIndicator average{
        DateTime::local(2025, 3, 1, 6, 0), QStringLiteral("Start"), blue, QStringLiteral("Start")};

    // The angle comes from the average marker: 06:00 on the 24-hour dial is 6 * 15 = 90. An
    // unpinned emphasis is a preview that clearUnpinned removes.
    const LegendEmphasis preview = emphasise(start, average, ClockFormat::Hour24, false);
    EXPECT_EQ(preview.label, QStringLiteral("Start"));
    EXPECT_EQ(preview.angle, 90.0);
    EXPECT_FALSE(preview.pinned);
    EXPECT_EQ(clearUnpinned(preview), LegendEmphasis{});

    // Toggling a series that is merely previewed pins it instead of clearing it. Otherwise a click
    // on a hovered entry would remove the emphasis.
    const LegendEmphasis pinned = toggleEmphasis(preview, start, average, ClockFormat::Hour24);
    EXPECT_TRUE(pinned.pinned);
    EXPECT_EQ(clearUnpinned(pinned), pinned);
    EXPECT_EQ(toggleEmphasis(pinned, start, average, ClockFormat::Hour24), LegendEmphasis{});

    // Toggling another series replaces the pinned one in a single step. Without an average marker
    // it has no angle, but it is still pinned.
    const LegendEmphasis other = toggleEmphasis(pinned, end, std::nullopt, ClockFormat::Hour24);
    EXPECT_EQ(other.label, QStringLiteral("End"));
    EXPECT_TRUE(other.pinned);
    EXPECT_FALSE(other.angle.has_value());

    // The search has to pass over items that are not averages, so a plain point stands first.
    const std::vector<ClockGraphItem> items{ClockGraphPoint{}, average};
    EXPECT_EQ(averageIndicatorFor(items, QStringLiteral("Start")), average);
    EXPECT_FALSE(averageIndicatorFor(items, QStringLiteral("End")).has_value());
}

using ClockGraphWidgetTest = tavrolo::testing::ThemedTest;

// Two Start points on successive nights average 23:15, and End has one at 07:00. No average items
// are included, so any that appear were added by the widget.
std::vector<ClockGraphItem> sleepStarts()
{
    return {ClockGraphPoint{DateTime::local(2025, 3, 1, 23, 0), blue, QStringLiteral("Start")},
            ClockGraphPoint{DateTime::local(2025, 3, 2, 23, 30), blue, QStringLiteral("Start")},
            ClockGraphPoint{DateTime::local(2025, 3, 2, 7, 0), red, QStringLiteral("End")}};
}

TEST_F(ClockGraphWidgetTest, LaysOutAsRowOrColumn)
{
    ClockGraphWidget widget;
    widget.setLegendItems({{QStringLiteral("Start"), blue, QStringLiteral("23:15")}});
    widget.resize(330, 300);
    widget.show();
    // Pending resize and layout events have to run before the frame is read.
    tavrolo::testing::settleEvents();
    EXPECT_TRUE(widget.frame().row);
    widget.resize(329, 300);
    tavrolo::testing::settleEvents();
    EXPECT_FALSE(widget.frame().row);
}

TEST_F(ClockGraphWidgetTest, LegendTapPinsAndSecondTapClears)
{
    ClockGraphWidget widget;
    widget.setData(sleepStarts());
    widget.setLegendItems({{QStringLiteral("Start"), blue, QStringLiteral("23:15")},
                           {QStringLiteral("End"), red, QStringLiteral("07:00")}});
    widget.resize(500, 300);
    widget.show();
    tavrolo::testing::settleEvents();
    auto entries = widget.findChildren<internal::ClockLegendEntry *>();
    ASSERT_EQ(entries.size(), 2);
    // The order of the found children is not relied on; the entry is picked by its variable. The
    // size check above makes both indexes valid.
    auto *start =
        entries.front()->item().variable == QStringLiteral("Start") ? entries[0] : entries[1];

    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_EQ(widget.emphasis().label, QStringLiteral("Start"));
    EXPECT_TRUE(widget.emphasis().pinned);
    // A fatal check, because the next step dereferences the optional angle.
    ASSERT_TRUE(widget.emphasis().angle.has_value())
        << "the average of 23:00 and 23:30 marks the series";
    // 23:15 is 23.25 hours, at 15 degrees per hour on the default 24-hour dial: 348.75.
    EXPECT_DOUBLE_EQ(*widget.emphasis().angle, 23.25 * 15);

    QTest::mouseClick(start, Qt::LeftButton);
    EXPECT_FALSE(widget.emphasis().label.has_value());
}

TEST_F(ClockGraphWidgetTest, HoverShowsThePillOnTheDial)
{
    ClockGraphWidget widget;
    widget.setConfiguration(ClockGraphConfiguration{.clockFormat = ClockFormat::Hour12});
    widget.setData(sleepStarts());
    widget.resize(300, 300);
    widget.show();
    tavrolo::testing::settleEvents();
    const QRectF drawing = widget.frame().drawing;
    // Half the height times 0.8 is the dial radius, and the further 0.5 puts the pointer midway
    // between centre and rim, straight up, which reads 12:00.
    const QPointF top = drawing.center() - QPointF(0, drawing.height() / 2 * 0.8 * 0.5);
    tavrolo::testing::movePointerOver(widget, top);
    EXPECT_EQ(widget.hoverPillText(), QStringLiteral("12:00"));

    // The corner of a square lies about 1.41 half sides from the centre, well beyond the hover
    // limit of 1.08 * 0.8 = 0.864 half sides.
    const QPointF corner = drawing.topLeft() + QPointF(1, 1);
    tavrolo::testing::movePointerOver(widget, corner);
    EXPECT_FALSE(widget.hoverPillText().has_value()) << "beyond 1.08 R the pill goes";
}

TEST_F(ClockGraphWidgetTest, LinearModeNeedsDensityCurves)
{
    ClockGraphWidget widget;
    widget.setConfiguration(ClockGraphConfiguration{.displayMode = ClockGraphDisplayMode::Linear});
    widget.setData(sleepStarts());
    // Linear mode alone is not enough: points have no density to draw, so the widget does not use
    // the strip until a curve arrives.
    EXPECT_FALSE(widget.drawsStrip());
    auto data = sleepStarts();
    data.emplace_back(ClockGraphKDECurve::create(QStringLiteral("Start"),
                                                 {{DateTime::local(2024, 1, 1, 23, 0), 1.0}},
                                                 blue,
                                                 QStringLiteral("Start")));
    widget.setData(data);
    EXPECT_TRUE(widget.drawsStrip());

    // Setting a configuration replaces it whole, so this also returns the display mode to its
    // default.
    widget.setConfiguration(ClockGraphConfiguration{.showAverages = false});
    EXPECT_EQ(widget.effectiveDataWithAverages().size(), data.size());
    widget.setConfiguration(ClockGraphConfiguration{});
    // One average is added for each label, Start and End, so the four items become six.
    EXPECT_EQ(widget.effectiveDataWithAverages().size(), data.size() + 2);
}

} // namespace
} // namespace tavrolo::clock_graph
