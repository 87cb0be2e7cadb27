/*
 * Clicks the header of a shown expansion tile and compares three views of its state: the tile's
 * own flag, the reveal widget found inside it, and the log that the callback fills. The log comes
 * last, because it has to hold both clicks in order.
 */
#include "support/event_turns.h"
#include "support/themed_test.h"
#include "ui_kit/kit/form/tavrolo_expansion_tile.h"
#include "ui_kit/kit/size_reveal.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

using ExpansionTileTest = tavrolo::testing::ThemedTest;

TEST_F(ExpansionTileTest, ATapOnTheHeaderOpensAndClosesTheBodyAndReportsIt)
{
    std::vector<bool> reported;
    auto *body = new QLabel(QStringLiteral("zones"));
    TavroloExpansionTile tile({.header = new QLabel(QStringLiteral("Spring")),
                               .body = body,
                               .onExpansionChanged = [&](bool open) { reported.push_back(open); }});
    tile.resize(300, 200);
    tile.show();
    tavrolo::testing::settleEvents();
    auto *reveal = tile.findChild<SizeReveal *>();
    ASSERT_NE(reveal, nullptr);
    EXPECT_FALSE(tile.isExpanded());
    EXPECT_FALSE(reveal->isRevealed());

    auto *header = tile.findChild<QWidget *>(QStringLiteral("expansion-tile-header"));
    ASSERT_NE(header, nullptr);
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_TRUE(tile.isExpanded());
    EXPECT_TRUE(reveal->isRevealed());
    QTest::mouseClick(header, Qt::LeftButton, {}, QPoint(20, 10));
    EXPECT_FALSE(tile.isExpanded());
    EXPECT_EQ(reported, (std::vector<bool>{true, false}));

    // The second click left the tile closed, so the reveal check can pass only if this call opens
    // it. The log must stay at its two entries from the clicks.
    tile.setExpanded(true, false);
    EXPECT_TRUE(reveal->isRevealed());
    EXPECT_EQ(reported.size(), 2u) << "setting the state is not reported";
}

} // namespace
} // namespace tavrolo::kit
