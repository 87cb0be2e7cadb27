/*
 * Checks the look of the kit's blocks as plain values, without making a widget: card borders, tag
 * chips, empty states, row indicators and the names of notice severities. Colours that come from
 * the theme are compared with the theme's own tokens, the others with fixed values.
 */
#include "ui_kit/kit/blocks/block_rules.h"

#include <gtest/gtest.h>

namespace tavrolo::kit {
namespace {

TEST(BlockRulesTest, CardBorder)
{
    const auto tokens = ThemeTokens::forBrightness(Brightness::Light);
    const QColor kitBorder = tokens.kit.colors.border;
    const QColor primary = tokens.app.scheme.primary;
    const QColor outline = tokens.app.scheme.outlineVariant;
    // If both tokens had the same colour, the table could not tell a highlighted card from a plain
    // one.
    ASSERT_NE(kitBorder, outline);

    struct Case
    {
        CardState state;
        QColor color;
        double width;
    };

    // Selection wins over hovering, and hovering changes the colour only when hoverHighlight is
    // on. mobileSize widens the line from 1 to 2 and leaves the colour as it was.
    const Case cases[] = {
        {{.selected = false, .hoverHighlight = false, .hovered = true}, kitBorder, 1},
        {{.selected = false, .hoverHighlight = true, .hovered = false}, kitBorder, 1},
        {{.selected = false, .hoverHighlight = true, .hovered = true}, outline, 1},
        {{.selected = true, .hoverHighlight = true, .hovered = true}, primary, 1},
        {{.selected = false, .hoverHighlight = true, .hovered = true, .mobileSize = true},
         outline,
         2},
    };
    for (const Case &c : cases) {
        const auto border = cardBorder(c.state, tokens);
        EXPECT_EQ(border.color, c.color)
            << c.state.selected << c.state.hoverHighlight << c.state.hovered;
        EXPECT_EQ(border.width, c.width);
    }
}

TEST(BlockRulesTest, TagChipLook)
{
    const auto unreadable = tagChipLook(QStringLiteral("not a colour"), 1, false);
    // A string that is no colour gives a fixed opaque blue rather than an invalid QColor.
    EXPECT_EQ(unreadable.color.rgba(), 0xFF3B82F6U);
    EXPECT_EQ(tagChipLook(QStringLiteral("#10b981"), 1, false).color.rgba(), 0xFF10B981U);

    const auto half = tagChipLook(QStringLiteral("#10b981"), 0.5, false);
    EXPECT_DOUBLE_EQ(half.fontSize, 5.75);
    EXPECT_DOUBLE_EQ(half.padding.left(), 3.6);
    EXPECT_DOUBLE_EQ(half.padding.top(), 1.6);
    // The gap exists only for a chip that can be removed; with the last argument true it is 2.8 at
    // scale 1.
    EXPECT_DOUBLE_EQ(half.removeGap, 0);

    const auto removable = tagChipLook(QStringLiteral("#10b981"), 1, true);
    EXPECT_DOUBLE_EQ(removable.removeGap, 2.8);
    EXPECT_DOUBLE_EQ(removable.removeGlyphSize, 12.8);
}

TEST(BlockRulesTest, EmptyStateSizes)
{
    // The flag picks the smaller set of sizes: a width limit of 320 instead of 480.
    EXPECT_EQ(emptyStateLook(false).defaultMaxWidth, 480);
    EXPECT_EQ(emptyStateLook(true).defaultMaxWidth, 320);
    EXPECT_EQ(emptyStateLook(true).iconSize, 28);
    EXPECT_EQ(emptyStateLook(false).actionGap, 32);
}

TEST(BlockRulesTest, RowIndicatorAndSeverity)
{
    const auto tokens = ThemeTokens::forBrightness(Brightness::Dark);
    // A row without a colour of its own gets a translucent one, 0.45 or 0.85 by the flag. A given
    // colour is used as it is, and the flag does not fade it.
    EXPECT_NEAR(rowIndicatorColor(std::nullopt, true, tokens).alphaF(), 0.45, 0.01);
    EXPECT_NEAR(rowIndicatorColor(std::nullopt, false, tokens).alphaF(), 0.85, 0.01);
    EXPECT_EQ(rowIndicatorColor(QColor(0xFFB300), true, tokens), QColor(0xFFB300));
    EXPECT_EQ(toString(TavroloNoticeSeverity::Warning), "TavroloNoticeSeverity.warning");
    EXPECT_EQ(toString(TavroloNoticeSeverity::Success), "TavroloNoticeSeverity.success");
}

} // namespace
} // namespace tavrolo::kit
