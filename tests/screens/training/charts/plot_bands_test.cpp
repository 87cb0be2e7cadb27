/*
 * Checks how coloured bands for the training plots are built, combined and cut. plotBands turns
 * the selection, the trim range and the lap starts into vertical bands, while zoneBandsForVariable
 * and powerZoneBands turn athlete settings into horizontal ones. mergeVerticalAndHorizontal joins
 * the two kinds and clampToWindow limits them to the visible axes. The expected lists are compared
 * exactly, so the order of the bands counts as well as their bounds and colours.
 */
#include "screens/training/charts/plot_bands.h"

#include "screens/training/charts/session_chart_palettes.h"
#include "session_chart_fixtures.h"

#include <gtest/gtest.h>

#include <limits>

namespace tavrolo::training_charts {
namespace {

using chart_core::ChartVerticalBand;
using testing::atSecond;
using testing::FakeDetailsSource;
using testing::LapSamples;
using testing::sessionOf;

// Uses the same origin as atSecond, so an expected band edge and the instant passed in name the
// same millisecond.
double ms(std::int64_t second)
{
    return static_cast<double>(testing::originMs + second * 1000);
}

const ArgbColor primary{0xFF112233U};

training::TrainingSession threeLaps()
{
    return sessionOf({{LapSamples{.start = 0, .end = 60}, LapSamples{.start = 60, .end = 120}},
                      {LapSamples{.start = 120, .end = 180}}});
}

TEST(PlotBands, SelectionTrimShadingAndLapMarkers)
{
    const std::vector<ArgbColor> lapColors{{0xFFFF0000U}, {0xFF00FF00U}};
    // The selection is given backwards, from 50 to 20, and comes out as 20..50. The trim range
    // 10..170 is shaded on its outside.
    const auto bands = plotBands({.primary = primary,
                                  .lapColors = lapColors,
                                  .selectionStart = atSecond(50),
                                  .selectionEnd = atSecond(20),
                                  .trimStart = atSecond(10),
                                  .trimEnd = atSecond(170)},
                                 threeLaps());
    ASSERT_TRUE(bands);
    EXPECT_TRUE(bands->horizontal.empty());
    // The order is selection, trim shades, then a zero-width marker at each lap start. The right
    // shade ends at 180, the end of the last lap, although sessionOf ends the session itself at
    // 3600. The alphas are fractions of 255: 0x33 is 20 %, 0x59 about 35 % and 0x73 about 45 %.
    const std::vector<ChartVerticalBand> expected{
        {ms(20), ms(50), {0x33112233U}},
        {ms(0), ms(10), {0x59112233U}},
        {ms(170), ms(180), {0x59112233U}},
        {ms(0), ms(0), {0x73FF0000U}},
        {ms(60), ms(60), {0x7300FF00U}},
        // Lap colours repeat when there are fewer than laps.
        {ms(120), ms(120), {0x73FF0000U}},
    };
    EXPECT_EQ(bands->vertical, expected);
}

TEST(PlotBands, MissingInputsAddNothing)
{
    // A trim start without a trim end shades nothing, and without lap colours the laps get no
    // markers, so no band set comes back.
    EXPECT_FALSE(plotBands({.primary = primary, .trimStart = atSecond(1)}, threeLaps()));
    // Without laps the complete trim range adds no shade either, and only the selection is left.
    const auto noLaps = plotBands({.primary = primary,
                                   .selectionStart = atSecond(1),
                                   .selectionEnd = atSecond(2),
                                   .trimStart = atSecond(1),
                                   .trimEnd = atSecond(2)},
                                  sessionOf({}));
    ASSERT_TRUE(noLaps);
    EXPECT_EQ(noLaps->vertical.size(), 1U);
}

// Gives a test its own details source and settings notifier. Tests may change m_details->settings
// in place and ask for the bands again, since the source is read on each call.
class ZoneBandsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        training::AthleteSettings athlete;
        athlete.heartRateZones.clear();
        // Adjoining zones from 100..110 up to 150..160, enough for the last one to run past the
        // palette into grey.
        for (int i = 0; i < 6; ++i) {
            athlete.heartRateZones.push_back(
                {.lowerBound = 100 + 10 * i, .upperBound = 110 + 10 * i});
        }
        athlete.paceZones = {{.lowerBound = 5.5, .upperBound = 5.0}};
        // These bounds are percentages of ftp. With 200 W, 55 gives 110 W and 56 gives 112 W,
        // which leaves a small gap between the two bands.
        athlete.powerZones = {{.lowerBound = 0, .upperBound = 55},
                              {.lowerBound = 56, .upperBound = 75}};
        athlete.ftp = 200;
        m_details->settings = athlete;
        m_details->optimal = optimal_zone::OptimalZoneResult{.zoneMinBpm = 140, .zoneMaxBpm = 150};
    }

    std::shared_ptr<FakeDetailsSource> m_details = std::make_shared<FakeDetailsSource>();
    GraphSettingsNotifier m_settings{{QStringLiteral("hr"), QStringLiteral("pace")}};
};

TEST_F(ZoneBandsTest, HeartRateZonesUseThePaletteAndGreyFromTheSixth)
{
    m_settings.toggleHRZones(true);
    const auto bands = zoneBandsForVariable(m_details.get(), m_settings, QStringLiteral("hr"));
    ASSERT_EQ(bands.size(), 6U);
    EXPECT_EQ(bands[0], (ChartHorizontalBand{100, 110, {0x339AA5B1U}}));
    EXPECT_EQ(bands[4].color, (ArgbColor{0x33E0524DU}));
    EXPECT_EQ(bands[5].color, (ArgbColor{0x339E9E9EU}));
}

TEST_F(ZoneBandsTest, OptimalBandAloneAndPaceZonesInSecondsPerKilometre)
{
    m_settings.toggleOptimalHRZone(true);
    // The heart rate zones are still switched off here, so the optimal band stands alone.
    EXPECT_EQ(zoneBandsForVariable(m_details.get(), m_settings, QStringLiteral("hr")),
              (std::vector<ChartHorizontalBand>{{140, 150, {0x2622C55EU}}}));
    m_settings.togglePaceZones(true);
    // 5.5 minutes are 330 seconds and 5.0 are 300. The zone's own order is kept, so y1 is the
    // larger value.
    EXPECT_EQ(zoneBandsForVariable(m_details.get(), m_settings, QStringLiteral("pace")),
              (std::vector<ChartHorizontalBand>{{330, 300, {0x409DB4C0U}}}));
    // With miles the same 5.5 counts as minutes per mile, and 330 seconds divided by 1.609344 is
    // about 205.05 per kilometre.
    m_details->settings->speedUnit = training::SpeedUnit::miles;
    const auto perMile = zoneBandsForVariable(m_details.get(), m_settings, QStringLiteral("pace"));
    ASSERT_EQ(perMile.size(), 1U);
    EXPECT_NEAR(perMile[0].y1, 5.5 * 60 / 1.609344, 1e-9);
}

TEST_F(ZoneBandsTest, PowerHasNoZoneBandsButItsOwnOverlay)
{
    m_settings.toggleHRZones(true);
    m_settings.togglePaceZones(true);
    m_settings.toggleOptimalHRZone(true);
    m_settings.togglePowerZones(true);
    // Even with all four switches on this key gets nothing; its bands come from powerZoneBands
    // alone.
    EXPECT_TRUE(zoneBandsForVariable(m_details.get(), m_settings, QStringLiteral("power")).empty());
    EXPECT_EQ(
        powerZoneBands(m_details.get(), m_settings),
        (std::vector<ChartHorizontalBand>{{0, 110, {0x339AA5B1U}}, {112, 150, {0x334A90C2U}}}));
    EXPECT_TRUE(zoneBandsForVariable(nullptr, m_settings, QStringLiteral("hr")).empty());
    m_details->settings.reset();
    EXPECT_TRUE(powerZoneBands(m_details.get(), m_settings).empty());
}

TEST(BandMerge, NoneWithoutBandsAndZoneBandsAlone)
{
    EXPECT_FALSE(mergeVerticalAndHorizontal({}, std::nullopt));
    const auto merged = mergeVerticalAndHorizontal({{1, 2, {}}}, std::nullopt);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->horizontal.size(), 1U);
    EXPECT_TRUE(merged->vertical.empty());
    const BandSet plot{{{5, 6, {}}}, {{7, 8, {}}}};
    // Only the vertical bands of the plot set are taken over. Its horizontal band 5..6 is dropped
    // although no zone band takes its place.
    const auto withPlot = mergeVerticalAndHorizontal({}, plot);
    EXPECT_TRUE(withPlot->horizontal.empty());
    EXPECT_EQ(withPlot->vertical.size(), 1U);
}

TEST(BandClamp, HorizontalBandsAreCutToTheWindow)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const BandSet bands{
        {{150, 170, {}}, {160, 180, {}}, {90, 100, {}}, {140, 120, {}}, {nan, 130, {}}}, {}};
    // The y bounds come reversed and are read as 100..160. 150..170 is cut to 150..160, the bands
    // that only touch an edge vanish, 140..120 is put in order, and the band with a NaN bound is
    // dropped.
    const auto clamped = clampToWindow(bands, 0, 1, 160, 100);
    EXPECT_EQ(clamped->horizontal,
              (std::vector<ChartHorizontalBand>{{150, 160, {}}, {120, 140, {}}}));
    EXPECT_FALSE(clampToWindow(std::nullopt, 0, 1, 0, 1));
}

TEST(BandClamp, VerticalBandsAndMarkers)
{
    const BandSet bands{{},
                        {{1000, 1000, {}},
                         {2000, 2000, {}},
                         {999, 999, {}},
                         {500, 1000, {}},
                         {500, 1500, {}},
                         {2500, 1500, {}}}};
    // Markers, whose two ends are equal, survive on the window's edges. 500..1000 is a real band
    // that would shrink to zero width at 1000, so it goes, and 2500..1500 becomes 1500..2000.
    const auto clamped = clampToWindow(bands, 2000, 1000, 0, 1);
    EXPECT_EQ(clamped->vertical,
              (std::vector<ChartVerticalBand>{
                  {1000, 1000, {}}, {2000, 2000, {}}, {1000, 1500, {}}, {1500, 2000, {}}}));
    // A present but empty set stays present, whereas nullopt stays nullopt.
    const auto empty = clampToWindow(BandSet{}, 0, 1, 0, 1);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->vertical.empty());
}

TEST(SessionChartPalettes, LapColoursAndAlpha)
{
    const auto colors = sessionLapColors(20);
    EXPECT_EQ(colors[0], materialPrimaryColors()[0]);
    EXPECT_EQ(colors[18], colors[0]);
    EXPECT_FALSE(lapMarkerColor({}, 3));
    // 0.25 of 255 is 63.75, which rounds to 64, or 0x40.
    EXPECT_EQ(withAlpha({0xFF9DB4C0U}, 0.25), (ArgbColor{0x409DB4C0U}));
    EXPECT_EQ(paceZoneBandColor(6), (ArgbColor{0xFF9E9E9EU}));
    EXPECT_EQ(variableColor(u"hr"), (ArgbColor{0xFFB91C1CU}));
}

} // namespace
} // namespace tavrolo::training_charts
