/*
 * Pins the labels, log names and numeric order of the intensity sources and tile styles, so a
 * reordered enumerator or a changed text fails here.
 */
#include "screens/training/map/intensity_source.h"

#include <gtest/gtest.h>

namespace tavrolo::training_map {
namespace {

TEST(IntensitySourceTest, LabelsAndLogNamesFollowTheDeclarationOrder)
{
    const std::vector<std::pair<QString, QString>> expected{
        {"Heart Rate", "IntensitySource.heartRate"},
        {"Power", "IntensitySource.power"},
        {"Speed", "IntensitySource.speed"},
        {"Pace", "IntensitySource.pace"},
        {"Cadence", "IntensitySource.cadence"},
        {"Altitude", "IntensitySource.altitude"},
        {"None", "IntensitySource.none"},
    };
    // Stops the test on unequal sizes, because the loop below reads both lists with one index.
    ASSERT_EQ(expected.size(), allIntensitySources.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // The enumerator's number has to equal its place in the list: heartRate is 0 and none is
        // 6.
        EXPECT_EQ(static_cast<std::size_t>(allIntensitySources[i]), i);
        EXPECT_EQ(intensitySourceLabel(allIntensitySources[i]), expected[i].first);
        EXPECT_EQ(intensitySourceLogName(allIntensitySources[i]), expected[i].second);
    }
}

TEST(IntensitySourceTest, TileStylesAreDarkThenLight)
{
    EXPECT_EQ(static_cast<int>(TileStyle::dark), 0);
    EXPECT_EQ(tileStyleLabel(TileStyle::dark), "Dark");
    EXPECT_EQ(tileStyleLabel(TileStyle::light), "Light");
    EXPECT_EQ(tileStyleLogName(TileStyle::light), "TileStyle.light");
}

} // namespace
} // namespace tavrolo::training_map
