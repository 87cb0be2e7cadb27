/*
 * Drives the map's buttons and drop-downs with simulated clicks and picks and checks what reaches
 * the callbacks given to them. Whether a callback was given also decides the look: a button
 * without one is dimmed, and the full screen button is left out.
 */
#include "screens/training/map/map_controls.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::training_map {
namespace {

TEST(MapControlsTest, AButtonWithoutAnActionIsDimmedAndIgnoresPresses)
{
    int presses = 0;
    MapControlButton live(
        MapControlIcon::plus, [&] { ++presses; }, "Zoom in", MapControlCorners::right);
    MapControlButton dead(MapControlIcon::plus, {}, "Zoom in", MapControlCorners::right);
    EXPECT_EQ(live.size(), QSize(32, 32));
    EXPECT_DOUBLE_EQ(live.iconOpacity(), 0.9);
    EXPECT_DOUBLE_EQ(dead.iconOpacity(), 0.4);
    EXPECT_FALSE(dead.isPressable());
    // Both buttons get a click, so a count of 1 shows that the one without an action let its click
    // pass.
    QTest::mouseClick(&dead, Qt::LeftButton);
    QTest::mouseClick(&live, Qt::LeftButton);
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(live.toolTip(), "Zoom in");
}

TEST(MapControlsTest, ZoomControlsStepByOneAndShowFullScreenOnlyWithAnAction)
{
    std::vector<double> steps;
    const auto record = [&](double step) { steps.push_back(step); };
    // The third button needs both the flag and an action. This one has the flag alone, the next
    // has the action alone, and the last has both.
    ZoomControls withoutAction({.onZoomIn = record, .onZoomOut = record, .showFullScreen = true});
    EXPECT_FALSE(withoutAction.showsFullScreenButton());
    EXPECT_EQ(withoutAction.findChildren<MapControlButton *>().size(), 2);

    ZoomControls hidden(
        {.onZoomIn = record, .onZoomOut = record, .onFullScreen = [] {}, .showFullScreen = false});
    EXPECT_EQ(hidden.findChildren<MapControlButton *>().size(), 2);

    ZoomControls full(
        {.onZoomIn = record, .onZoomOut = record, .onFullScreen = [] {}, .showFullScreen = true});
    const auto buttons = full.findChildren<MapControlButton *>();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[2]->toolTip(), "Full screen");
    QTest::mouseClick(buttons[0], Qt::LeftButton);
    QTest::mouseClick(buttons[1], Qt::LeftButton);
    // Zooming out reports 1.0 as well: the step is a size without a sign, and the direction lies
    // in which callback is called.
    EXPECT_EQ(steps, (std::vector<double>{1.0, 1.0}));
    EXPECT_EQ(buttons[0]->toolTip(), "Zoom out");
}

TEST(MapControlsTest, SelectorsListTheirChoicesByLabel)
{
    std::unique_ptr<QWidget> onlyNone(
        makeIntensitySourceSelector(IntensitySource::none, {IntensitySource::none}, {}));
    auto *sources = onlyNone->findChild<IntensitySourceDropdown *>();
    ASSERT_NE(sources, nullptr);
    EXPECT_EQ(sources->shownText(), "None");
    // No callback was given, so the pick has to pass without calling one.
    sources->pickIndex(0);

    std::optional<TileStyle> chosen;
    std::unique_ptr<QWidget> styles(
        makeTileStyleSelector(TileStyle::dark, [&](TileStyle style) { chosen = style; }));
    auto *dropdown = styles->findChild<TileStyleDropdown *>();
    ASSERT_NE(dropdown, nullptr);
    EXPECT_EQ(dropdown->shownText(), "Dark");
    // Index 1 is the second style, as dark is 0.
    dropdown->pickIndex(1);
    EXPECT_EQ(chosen, TileStyle::light);
}

} // namespace
} // namespace tavrolo::training_map
