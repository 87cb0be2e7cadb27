/*
 * Checks the optimal heart rate zone card in two ways. The confidence levels, the shift line and
 * the value label are tested by calling their functions directly with small hand-made zones. The
 * placement is tested on a whole efficiency section, filled with enough figures to show the
 * decoupling, trend and zone cards together, then resized across the width where the layout
 * changes.
 */
#include "data/database/tavrolo_database.h"
#include "screens/training/details_view/optimal_zone_figures.h"
#include "screens/training/details_view/session_efficiency_section.h"
#include "screens/training/details_view/session_figures.h"
#include "support/await_task.h"

#include <QLabel>

#include <gtest/gtest.h>

namespace tavrolo::training_details_view {
namespace {

using optimal_zone::OptimalZoneResult;

// The zone is 10 bpm wide, so zoneFrom(140) reads 140–150 bpm in the shift line.
OptimalZoneResult zoneFrom(int min)
{
    return {.zoneMinBpm = min, .zoneMaxBpm = min + 10, .dataPointCount = 12, .confidence = 0.4};
}

TEST(OptimalZoneCardTest, ConfidenceLevels)
{
    // The cases sit on both sides of each boundary: 10/30 (0.333) is still Low and 11/30 (0.367)
    // Medium, 20/30 (0.667) is still Medium and 0.7 High.
    const struct
    {
        double confidence;
        const char *text;
        QRgb color;
    } cases[] = {
        {10 / 30.0, "Low", qRgb(0x6B, 0x72, 0x80)},
        {11 / 30.0, "Medium", qRgb(0xF5, 0x9E, 0x0B)},
        {20 / 30.0, "Medium", qRgb(0xF5, 0x9E, 0x0B)},
        {0.7, "High", qRgb(0x22, 0xC5, 0x5E)},
        {1.0, "High", qRgb(0x22, 0xC5, 0x5E)},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.confidence);
        EXPECT_EQ(confidenceLevel(c.confidence).text, QString::fromLatin1(c.text));
        EXPECT_EQ(confidenceLevel(c.confidence).color, c.color);
    }
}

TEST(OptimalZoneCardTest, ShiftLineAndValueLabel)
{
    // The first zone of the pair is written left of the arrow. Equal zones, or a pair with either
    // one missing, give an empty text.
    EXPECT_EQ(recentShiftText({zoneFrom(140), zoneFrom(150)}),
              QString::fromUtf8("Recent shift: 140–150 bpm → 150–160 bpm"));
    EXPECT_EQ(recentShiftText({zoneFrom(140), zoneFrom(140)}), QString());
    EXPECT_EQ(recentShiftText({zoneFrom(140), std::nullopt}), QString());
    EXPECT_EQ(recentShiftText({std::nullopt, zoneFrom(150)}), QString());
    // Both running spellings, "trail_run" and "Running", select the pace factor; cycling selects
    // the power factor.
    EXPECT_EQ(zoneValueLabel(QStringLiteral("trail_run")), QStringLiteral("HR-Pace Factor"));
    EXPECT_EQ(zoneValueLabel(QStringLiteral("Running")), QStringLiteral("HR-Pace Factor"));
    EXPECT_EQ(zoneValueLabel(QStringLiteral("Cycling")), QStringLiteral("HR-Power Factor"));
    EXPECT_EQ(tavrolo::testing::awaitTask(loadOptimalZoneCard(nullptr, QStringLiteral("Running"))),
              std::nullopt);
}

// Beside the decoupling card only when the section is wider than 720 px.
TEST(OptimalZoneCardTest, BesideTheDecouplingCardOnlyWhenWide)
{
    SessionFigures figures;
    figures.isCycling = true;
    figures.sportType = QStringLiteral("Cycling");
    figures.hrPowerFactor = 1.4;
    figures.decouplingResult = training::EfficiencyDecouplingResult{1.5, 1.4, 6.7};
    figures.trendPoints = {{common::DateTime::local(2024, 5, 5), 1.5}};
    // The two compared zones differ, otherwise there would be no shift text for the label looked
    // up below.
    figures.optimalZone = OptimalZoneCardData{.zone = zoneFrom(140),
                                              .distribution = {{.zoneMinBpm = 140,
                                                                .zoneMaxBpm = 150,
                                                                .avgPowerFactor = 1.5,
                                                                .dataPointCount = 12,
                                                                .isOptimal = true}},
                                              .comparison = {zoneFrom(140), zoneFrom(150)}};
    SessionEfficiencySection section(std::make_shared<const SessionFigures>(figures), false);
    const auto *zone = section.findChild<QWidget *>(QStringLiteral("optimal_zone_card"));
    const auto *decoupling = section.findChild<QWidget *>(QStringLiteral("decoupling_card"));
    const auto *trend = section.findChild<QWidget *>(QStringLiteral("trend_card"));
    ASSERT_TRUE(zone && decoupling && trend);
    EXPECT_NE(zone->findChild<QLabel *>(QStringLiteral("optimal_zone_shift")), nullptr);
    // Going back to 720 after 721 checks that the same widget also returns to the stacked layout.
    for (const int width : {720, 721, 720}) {
        SCOPED_TRACE(width);
        section.resize(width, 1400);
        section.show();
        // Handles the pending resize and layout events, so that the positions read next belong to
        // the new width.
        QCoreApplication::processEvents();
        const QPoint at = zone->mapTo(&section, QPoint());
        const QPoint decouplingAt = decoupling->mapTo(&section, QPoint());
        // The boundary is exclusive: at 721 both cards share a row and a width, at 720 the zone
        // card lies below the trend card.
        if (width > 720) {
            EXPECT_EQ(at.y(), decouplingAt.y());
            EXPECT_EQ(zone->width(), decoupling->width());
        } else {
            EXPECT_GT(at.y(), trend->mapTo(&section, QPoint()).y());
        }
    }
}

} // namespace
} // namespace tavrolo::training_details_view
