/*
 * Exercises the two chart legends and the painter of their small glyphs through what a user would
 * see: child widgets, sizes, value texts and pixels. The legend tests feed series built by the two
 * helpers into a widget, resize it, and read the layout back, so width and row limit are the
 * inputs that vary. They share a fixture that pins the default locale, because the expected texts
 * contain English separators. The glyph tests need no locale and paint straight into a transparent
 * image, where any pixel with alpha must come from the painter.
 */
#include "ui_kit/charts/inline_graph_legend.h"
#include "ui_kit/charts/legend_glyph_painter.h"
#include "ui_kit/charts/rich_legend_widget.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace tavrolo::charts {
namespace {

using chart_core::LegendGlyph;
using chart_core::LegendStatistic;
using chart_core::TavroloVariableWithData;
using widget_spec::GraphLegendStyle;
using widget_spec::GraphType;
using widget_spec::TavroloVariable;

// Formatted numbers depend on the process-wide default locale, so it is fixed for one test and
// handed back afterwards. Without this, "1,235" could come out with another group separator.
class EnglishLocale : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A default-constructed QLocale takes the current default, so it has to be read before the
        // next line replaces it.
        m_saved = QLocale();
        QLocale::setDefault(QLocale(QLocale::English));
    }

    void TearDown() override { QLocale::setDefault(m_saved); }

private:
    QLocale m_saved;
};

// The three statistics differ in magnitude on purpose: 1234.567, 12.345 and 0.5 each reach a
// different rounding in the value texts.
TavroloVariableWithData seriesNamed(const QString &name, double average = 1234.567)
{
    TavroloVariable variable;
    variable.metric = QStringLiteral("custom.score");
    variable.name = name;
    variable.color = {0xFF3B82F6U};
    return {.variable = variable,
            .statistics =
                widget_spec::MetricStatistics{.average = average, .min = 0.5, .max = 12.345}};
}

std::vector<TavroloVariableWithData> seriesCount(int count)
{
    std::vector<TavroloVariableWithData> series;
    for (int i = 0; i < count; ++i)
        series.push_back(seriesNamed(QStringLiteral("Series %1").arg(i)));
    return series;
}

using ChartLegendWidgetsTest = EnglishLocale;

TEST_F(ChartLegendWidgetsTest, RichLegendShowsAtMostItsRowsWithACount)
{
    RichLegendWidget legend;
    legend.resize(400, 200);
    // Seven series with a limit of four rows leave three item rows, indices 0 to 2, because the
    // count takes the fourth row. The hidden number is therefore 7 - 3 = 4, not 7 - 4.
    legend.setSeries(seriesCount(7), GraphLegendStyle::Compact, 4);
    EXPECT_EQ(legend.objectName(), QStringLiteral("graph-rich-legend"));
    EXPECT_NE(legend.findChild<QWidget *>(QStringLiteral("legend-item-compact-2")), nullptr);
    EXPECT_EQ(legend.findChild<QWidget *>(QStringLiteral("legend-item-compact-3")), nullptr);
    EXPECT_NE(legend.findChild<QWidget *>(QStringLiteral("legend-more")), nullptr);
    EXPECT_EQ(legend.legendLayout().hiddenRows, 4);
    // The four 24-pixel rows include the count row, giving 4 + 18 + 96 + 8 = 126.
    EXPECT_EQ(legend.sizeHint().height(), 4 + 18 + 4 * 24 + 8);

    // Exactly as many series as rows is the boundary: all four get an item and no row is spent on
    // a count.
    legend.setSeries(seriesCount(4), GraphLegendStyle::Classic, 4);
    EXPECT_NE(legend.findChild<QWidget *>(QStringLiteral("legend-item-classic-3")), nullptr);
    EXPECT_EQ(legend.findChild<QWidget *>(QStringLiteral("legend-more")), nullptr);

    // An empty list after a filled one must also give back the space, so the hint falls to zero
    // instead of keeping the old height.
    legend.setSeries({}, GraphLegendStyle::Classic, 4);
    EXPECT_EQ(legend.sizeHint(), QSize(0, 0));
}

TEST_F(ChartLegendWidgetsTest, RichLegendColumnsFollowTheWidthAndValuesTheirMagnitude)
{
    RichLegendWidget legend;
    legend.setSeries(
        {seriesNamed(QStringLiteral("Score"))}, GraphLegendStyle::Classic, std::nullopt);
    // One pixel decides the columns: at 299 only the average remains, at 300 all three statistics
    // appear.
    legend.resize(299, 60);
    EXPECT_EQ(legend.legendLayout().columns, std::vector{LegendStatistic::Avg});
    legend.resize(300, 60);
    EXPECT_EQ(legend.legendLayout().columns.size(), 3u);
    // Decimals shrink as the value grows: none for 1234.567, one for 12.345 and two for 0.5.
    EXPECT_EQ(legend.statisticText(0, LegendStatistic::Avg), QStringLiteral("1,235"));
    EXPECT_EQ(legend.statisticText(0, LegendStatistic::Max), QStringLiteral("12.3"));
    EXPECT_EQ(legend.statisticText(0, LegendStatistic::Min), QStringLiteral("0.50"));
}

TEST_F(ChartLegendWidgetsTest, AStackOfThreeBesideAPlainSeriesGivesFourRows)
{
    TavroloVariableWithData stacked = seriesNamed(QStringLiteral("Zones"));
    stacked.variable.type = GraphType::StackedBar;
    // The stack itself takes no row; its children are listed in its place. The order is Z1, Z2,
    // Z3, Plain, so index 2 is Z3 and the last card has index 3.
    stacked.variable.children = {seriesNamed(QStringLiteral("Z1")).variable,
                                 seriesNamed(QStringLiteral("Z2")).variable,
                                 seriesNamed(QStringLiteral("Z3")).variable};
    RichLegendWidget legend;
    legend.resize(400, 200);
    legend.setSeries(
        {stacked, seriesNamed(QStringLiteral("Plain"))}, GraphLegendStyle::Cards, std::nullopt);
    ASSERT_EQ(legend.entries().size(), 4u);
    EXPECT_EQ(legend.entries()[2].variable.name, QStringLiteral("Z3"));
    EXPECT_NE(legend.findChild<QWidget *>(QStringLiteral("legend-item-cards-3")), nullptr);
}

TEST_F(ChartLegendWidgetsTest, InlineLegendFitsItsItems)
{
    InlineGraphLegend legend;
    EXPECT_EQ(legend.objectName(), QStringLiteral("graph-inline-legend"));
    // The flag asks for the average as text next to the single series; the calls below pass false
    // and look only at how many items fit.
    legend.setSeries({seriesNamed(QStringLiteral("Score"))}, true);
    EXPECT_EQ(legend.valueText(), QStringLiteral("avg 1,235"));
    EXPECT_EQ(legend.sizeHint().height(), 20);

    legend.setSeries(seriesCount(3), false);
    legend.resize(2000, 20);
    EXPECT_EQ(legend.shownItems(), 3);
    legend.resize(30, 20);
    EXPECT_EQ(legend.shownItems(), 0);
    // Five pixels less than the hint is too narrow for the third item, which is dropped whole
    // while the first two stay.
    legend.resize(legend.sizeHint().width() - 5, 20);
    EXPECT_EQ(legend.shownItems(), 2);
}

TEST(LegendGlyphPainterTest, APointIsADotInTheMiddle)
{
    QImage image(16, 10, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    LegendGlyphPainter(LegendGlyph::Point, QColor(Qt::red)).paint(painter, QSizeF(16, 10));
    painter.end();
    // The box centre is (8, 5). The probes 4 pixels above and 4 pixels to the left are empty, so
    // the dot's radius stays below that distance.
    EXPECT_EQ(image.pixelColor(8, 5), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(8, 1).alpha(), 0);
    EXPECT_EQ(image.pixelColor(4, 5).alpha(), 0);

    const LegendGlyphPainter line(LegendGlyph::Line, QColor(Qt::red));
    // Qt::red and QColor(255, 0, 0) are the same colour, so equal values need no repaint; a change
    // of glyph or of colour alone does.
    EXPECT_FALSE(line.shouldRepaint(LegendGlyphPainter(LegendGlyph::Line, QColor(255, 0, 0))));
    EXPECT_TRUE(line.shouldRepaint(LegendGlyphPainter(LegendGlyph::Bar, QColor(Qt::red))));
    EXPECT_TRUE(line.shouldRepaint(LegendGlyphPainter(LegendGlyph::Line, QColor(Qt::blue))));
}

TEST(LegendGlyphPainterTest, EveryGlyphDrawsInsideItsBox)
{
    for (const LegendGlyph glyph : {LegendGlyph::Line,
                                    LegendGlyph::SmoothLine,
                                    LegendGlyph::Bar,
                                    LegendGlyph::Area,
                                    LegendGlyph::Point,
                                    LegendGlyph::Range}) {
        // The image is larger than the 16 × 10 box and the translation centres it, leaving 8
        // pixels at the sides and 5 above and below to catch strokes that spill over.
        QImage image(32, 20, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.translate(8, 5);
        LegendGlyphPainter(glyph, QColor(Qt::red)).paint(painter, QSizeF(16, 10));
        painter.end();
        int inside = 0;
        int outside = 0;
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 32; ++x)
                (QRect(8, 5, 16, 10).contains(x, y) ? inside : outside) +=
                    image.pixelColor(x, y).alpha() > 0 ? 1 : 0;
        // More than ten touched pixels rules out a glyph that stays inside merely by drawing next
        // to nothing. The streamed number tells which glyph failed.
        EXPECT_GT(inside, 10) << static_cast<int>(glyph);
        EXPECT_EQ(outside, 0) << static_cast<int>(glyph);
    }
}

} // namespace
} // namespace tavrolo::charts
