/*
 * Checks the data behind the recent training and sleep cards, and the Markdown style sheet built
 * from a theme. Card records are filled by field, written as JSON and compared as whole strings; a
 * sleep record is also turned into the inputs of a summary card. The style sheet tests build one
 * sheet per theme and compare its colours, weights and sizes with the theme's own values. One
 * small rule object keeps state between calls, so its checks depend on their order.
 */
#include "ui_kit/content_widgets/recent_cards_data.h"

#include "ui_kit/content_widgets/markdown_style_sheet.h"
#include "ui_kit/kit/theme_tokens.h"

#include <gtest/gtest.h>

namespace tavrolo::content_widgets {
namespace {

using namespace std::chrono_literals;

TEST(RecentCardsDataTest, SleepDurationDropsSeconds)
{
    EXPECT_EQ(formatSleepCardDuration(59min), QStringLiteral("59m"));
    EXPECT_EQ(formatSleepCardDuration(8h), QStringLiteral("8h"));
    // Seconds are cut, not rounded: 32 minutes 50 seconds stays at 32m. A part that is zero is
    // left out, so eight hours reads "8h".
    EXPECT_EQ(formatSleepCardDuration(7h + 32min + 50s), QStringLiteral("7h 32m"));
    // The letters after the first are lowered as well, and an empty string passes through
    // unchanged.
    EXPECT_EQ(capitalizeFirst(QStringLiteral("rUNNING")), QStringLiteral("Running"));
    EXPECT_EQ(capitalizeFirst(QString()), QString());
}

TEST(RecentCardsDataTest, TrainingCardWritesNullsForMissingValues)
{
    const TrainingCardData card{.id = QStringLiteral("s1"),
                                .startTime = common::DateTime::fromMillisecondsSinceEpoch(1000),
                                .sportType = QStringLiteral("running"),
                                .duration = 90s,
                                .distance = 5000.0};
    // Times are in milliseconds, so 90 s becomes 90000. Unset fields are written as null and not
    // dropped, which keeps the set of keys the same for a sparse card.
    EXPECT_EQ(
        card.toJson(),
        QStringLiteral(R"({"id":"s1","startTime":1000,"sportType":"running","duration":90000,)"
                       R"("distance":5000.0,"hrAverage":null,"hrMax":null,"calories":null,)"
                       R"("elevationGain":null,"avgSpeed":null,"avgPace":null,"title":null,)"
                       R"("tags":null,"integration":null})"));
}

TEST(RecentCardsDataTest, SleepCardMapAndSummaryInputs)
{
    const SleepCardData night{.id = QStringLiteral("n1"),
                              .date = common::DateTime::fromMillisecondsSinceEpoch(5),
                              .duration = 7h + 5min,
                              .hrAverage = 52,
                              .breathingAverage = 14.25,
                              .integration = QStringLiteral("garmin")};
    // 7 h 5 min is 25,500 s, hence 25500000 ms. The map keeps breathing at its full 14.25, while
    // the card below rounds it to 14.3.
    EXPECT_EQ(night.toJson(),
              QStringLiteral(R"({"id":"n1","date":5,"duration":25500000,"sleepScore":null,)"
                             R"("hrAverage":52,"hrvAverage":null,"breathingAverage":14.25,)"
                             R"("integration":"garmin","sleepStages":null,"efficiency":null})"));
    const auto inputs = sleepSummaryCardInputs(night, QStringLiteral("1.1.2025"));
    EXPECT_EQ(inputs.primaryValue, QStringLiteral("7h 5m"));
    // Heart rate variability is unset and gets no entry, so breathing moves up to index 1. The
    // ASSERT ends the test before a shorter list could be indexed out of range.
    ASSERT_EQ(inputs.stats.size(), 2U);
    EXPECT_EQ(inputs.stats[0], (RecentSummaryStat{QStringLiteral("HR"), QStringLiteral("52")}));
    EXPECT_EQ(inputs.stats[1].value, QStringLiteral("14.3"));
}

TEST(RecentCardsDataTest, QueryValueMetricForms)
{
    const QueryValueMetric metric{QStringLiteral("training.distance"),
                                  widget_spec::CalculationType::Average,
                                  widget_spec::CalculationTimeType::Weekly};
    EXPECT_EQ(
        metric.toJson(),
        QStringLiteral(R"({"metric":"training.distance","type":"average","timeType":"weekly"})"));
    EXPECT_EQ(qHash(metric), qHash(QueryValueMetric(metric)));
    EXPECT_NE(metric, (QueryValueMetric{metric.metric, widget_spec::CalculationType::Sum}));
}

// The rule remembers the size it first saw. Asking again at 60 still animates, 55 ends that for
// good, and a return to 60 does not restore it; reordering these calls would change the answers.
TEST(RecentCardsDataTest, GaugeAnimatesOnlyUntilItsFirstResize)
{
    ResizableIndicatorRule rule;
    EXPECT_TRUE(rule.animateAt(60));
    EXPECT_TRUE(rule.animateAt(60));
    EXPECT_FALSE(rule.animateAt(55));
    EXPECT_FALSE(rule.animateAt(60));
}

TEST(MarkdownStyleSheetTest, TextColourFollowsTheBrightness)
{
    const kit::AppTheme dark = kit::tavroloThemeDark();
    const auto darkSheet = createTavroloMarkdownStyleSheet(dark);
    EXPECT_EQ(darkSheet.paragraph.style.color, QColor(Qt::white));
    // Guards the check above: if the dark theme's `onSurface` were white too, that check could not
    // tell the two colours apart.
    EXPECT_NE(dark.scheme.onSurface, QColor(Qt::white));
    EXPECT_DOUBLE_EQ(darkSheet.paragraph.style.pixelSize, 13.5);
    EXPECT_EQ(darkSheet.paragraph.style.lineHeight, 1.55);
    // QColor stores alpha in 16 bits, so 0.7 does not come back exactly and needs a tolerance.
    EXPECT_NEAR(darkSheet.blockQuote.style.color.alphaF(), 0.7, 1e-3);
    EXPECT_NEAR(darkSheet.strikeThrough.style.color.alphaF(), 0.6, 1e-3);
    EXPECT_EQ(darkSheet.strong.style.weight, 700);
    EXPECT_TRUE(darkSheet.emphasis.italic);

    const kit::AppTheme light = kit::tavroloThemeLight();
    const auto lightSheet = createTavroloMarkdownStyleSheet(light);
    EXPECT_EQ(lightSheet.paragraph.style.color, light.scheme.onSurface);
    EXPECT_EQ(lightSheet.heading1.style.weight, 600);
    EXPECT_EQ(lightSheet.link.style.color, light.scheme.primary);
    EXPECT_TRUE(lightSheet.link.underline);
    EXPECT_TRUE(lightSheet.blockQuoteBox.leftBorderOnly);
    EXPECT_DOUBLE_EQ(lightSheet.blockQuoteBox.borderWidth, 2.5);
}

// Without a body style the fourth heading falls back to weight 400 in the theme's text colour.
// With one it takes over the size, 16 here, and gets weight 600 and line height 1.4.
TEST(MarkdownStyleSheetTest, HeadingFourWithAndWithoutALargeBodyStyle)
{
    const kit::AppTheme light = kit::tavroloThemeLight();
    const auto plain = createTavroloMarkdownStyleSheet(light);
    EXPECT_EQ(plain.heading4.style.weight, 400);
    EXPECT_EQ(plain.heading4.style.color, light.scheme.onSurface);
    const auto withBody = createTavroloMarkdownStyleSheet(light, kit::TextStyle{.pixelSize = 16});
    EXPECT_EQ(withBody.heading4.style.weight, 600);
    EXPECT_DOUBLE_EQ(withBody.heading4.style.pixelSize, 16);
    EXPECT_EQ(withBody.heading4.style.lineHeight, 1.4);
}

} // namespace
} // namespace tavrolo::content_widgets
