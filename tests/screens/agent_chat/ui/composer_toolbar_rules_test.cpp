/*
 * Checks the composer's appearance and toolbar rules as plain functions, without creating a
 * widget. Most tests walk a table of inputs and expected results, with a trace naming the failing
 * row; the animation tests sample chosen progress values instead. Colours are compared through
 * near, since exact equality would trip over rounding.
 */
#include "screens/agent_chat/ui/composer_toolbar_rules.h"

#include "ui_kit/kit/theme_tokens.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tavrolo::agent_chat {
namespace {

using Item = ComposerToolbarItem;

QColor alpha(QColor color, double value)
{
    color.setAlphaF(static_cast<float>(value));
    return color;
}

// Allows each channel, alpha included, to differ by less than 0.01. One step of an 8-bit channel
// is 1/255, about 0.004, so two steps pass and three, about 0.012, fail.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.redF() - b.redF()) < 0.01 && std::abs(a.greenF() - b.greenF()) < 0.01
           && std::abs(a.blueF() - b.blueF()) < 0.01 && std::abs(a.alphaF() - b.alphaF()) < 0.01;
}

TEST(ComposerBoxColors, FillsBorderAndCornersFollowTheThemeAndTheHostsColours)
{
    const kit::AppColorScheme light = kit::tavroloThemeLight().scheme;
    const kit::AppColorScheme dark = kit::tavroloThemeDark().scheme;
    const QColor given(10, 20, 30);
    const QColor givenBorder(200, 0, 0);

    // Host colours replace the theme's as given, with no alpha applied, and the container colour
    // serves both fills. The borderless style raises the radius from 12 to 18 and is flat only
    // while the host gives no border colour: the last two rows differ in just that.
    const struct
    {
        const char *name;
        ComposerLook look;
        // A reference, so the schemes must be named locals that outlive the table.
        const kit::AppColorScheme &scheme;
        QColor base;
        QColor focused;
        QColor border;
        double radius;
        bool flat;
    } cases[] = {
        {"light", {}, light, Qt::white, Qt::white, alpha(light.outline, 0.28), 12, false},
        {"dark",
         {},
         dark,
         alpha(dark.surfaceContainerHigh, 0.92),
         alpha(dark.surfaceContainerHighest, 0.95),
         alpha(dark.outline, 0.28),
         12,
         false},
        {"host colours",
         {.inputContainerColor = given, .inputBorderColor = givenBorder},
         dark,
         given,
         given,
         givenBorder,
         12,
         false},
        {"borderless",
         {.useBorderlessStyle = true},
         light,
         Qt::white,
         Qt::white,
         alpha(light.outline, 0.28),
         18,
         true},
        {"borderless with a border",
         {.useBorderlessStyle = true, .inputBorderColor = givenBorder},
         light,
         Qt::white,
         Qt::white,
         givenBorder,
         18,
         false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const ComposerBoxColors colors = composerBoxColors(c.look, c.scheme);
        EXPECT_TRUE(near(colors.baseFill, c.base));
        EXPECT_TRUE(near(colors.focusedFill, c.focused));
        EXPECT_TRUE(near(colors.border, c.border));
        EXPECT_EQ(colors.radius, c.radius);
        EXPECT_EQ(colors.flat, c.flat);
    }
}

TEST(ComposerBoxFrame, TheRingBlendsToTheAccentAndTheShadowBreathesOnlyWhileFocused)
{
    const kit::AppColorScheme dark = kit::tavroloThemeDark().scheme;
    const ComposerBoxColors colors = composerBoxColors({}, dark);
    const QColor accent(0xFE, 0xCA, 0xCA);

    // The third argument is the focus progress from 0 to 1, the fourth the phase of the breathing.
    // At progress 0 the phase has no effect.
    const ComposerBoxFrame idle = composerBoxFrame(colors, accent, 0, 0.3);
    EXPECT_TRUE(near(idle.fill, colors.baseFill));
    EXPECT_TRUE(near(idle.border, colors.border));
    EXPECT_EQ(idle.borderWidth, 1);
    EXPECT_FALSE(idle.shadow.has_value());
    // A progress just above zero still yields no shadow, so the cutoff is a small threshold rather
    // than zero itself.
    EXPECT_FALSE(composerBoxFrame(colors, accent, 0.0009, 0).shadow.has_value());

    const ComposerBoxFrame focused = composerBoxFrame(colors, accent, 1, 0.25);
    EXPECT_TRUE(near(focused.fill, colors.focusedFill));
    EXPECT_TRUE(near(focused.border, alpha(accent, 0.9)));
    EXPECT_EQ(focused.borderWidth, 1.5);
    ASSERT_TRUE(focused.shadow.has_value());
    // The breathing scales the base alpha 0.34 by 1 plus or minus 0.18. Phase 0.25 is the peak,
    // 0.34 * 1.18 = 0.401, and phase 0.75 the trough, 0.34 * 0.82 = 0.279.
    EXPECT_NEAR(focused.shadow->color.alphaF(), 0.34 * 1.18, 0.005);
    EXPECT_EQ(focused.shadow->blur, 22);
    EXPECT_EQ(focused.shadow->spread, 1);
    EXPECT_EQ(focused.shadow->offset, QPointF(0, 6));
    // A quarter breath later the pulse is at its weakest.
    EXPECT_NEAR(
        composerBoxFrame(colors, accent, 1, 0.75).shadow->color.alphaF(), 0.34 * 0.82, 0.005);
    // Halfway the width is midway between 1 and 1.5. The blur of 19 is three short of its full 22.
    const ComposerBoxFrame half = composerBoxFrame(colors, accent, 0.5, 0);
    EXPECT_EQ(half.borderWidth, 1.25);
    EXPECT_EQ(half.shadow->blur, 19);

    // A flat box gets neither ring nor shadow, even at full focus and at the peak of the
    // breathing.
    const ComposerBoxFrame flat =
        composerBoxFrame(composerBoxColors({.useBorderlessStyle = true}, dark), accent, 1, 0.25);
    EXPECT_EQ(flat.borderWidth, 0);
    EXPECT_FALSE(flat.shadow.has_value());
}

TEST(ComposerToolbar, ChipsStandInTheirOrderAndABareComposerHasNone)
{
    // Attachments add one chip each at the end, so a count of 2 gives two equal items. Other chips
    // appear at most once, and absent ones leave no gap in the order.
    const struct
    {
        const char *name;
        ComposerToolbarInputs inputs;
        std::vector<Item> expected;
    } cases[] = {
        {"bare", {}, {}},
        {"everything",
         {.hasAttachCallbacks = true,
          .hasExtra = true,
          .showIntegrationsChip = true,
          .hasSportTypes = true,
          .autoApproval = true,
          .attachments = 2},
         {Item::attach,
          Item::extra,
          Item::integrations,
          Item::sportTypes,
          Item::autoApproval,
          Item::attachment,
          Item::attachment}},
        {"sport types and one attachment",
         {.hasSportTypes = true, .attachments = 1},
         {Item::sportTypes, Item::attachment}},
        {"auto-approval alone", {.autoApproval = true}, {Item::autoApproval}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(composerToolbarChips(c.inputs), c.expected);
    }

    // No choice at all falls back to the stored integrations, whereas an explicitly empty list is
    // a choice and stays empty.
    const QStringList stored{"garmin", "oura"};
    EXPECT_EQ(chipIntegrations(std::nullopt, stored), stored);
    EXPECT_TRUE(chipIntegrations(QStringList{}, stored).isEmpty());
    // The chip shows when there are integrations to list or when the flag asks for it; it is
    // hidden only if both are missing.
    EXPECT_FALSE(showIntegrationsChip(chipIntegrations(QStringList{}, stored), false));
    EXPECT_TRUE(showIntegrationsChip({}, true));
    EXPECT_TRUE(showIntegrationsChip(stored, false));
}

TEST(ComposerToolbar, TheNarrowToolbarFoldsOnlyWhileTheComposerIsIdle)
{
    // Folding needs all four conditions: narrow, unfocused, a blank draft and no attachments. A
    // draft of only whitespace counts as blank, and each of the last four rows breaks exactly one
    // condition.
    const struct
    {
        bool narrow;
        bool focused;
        const char *draft;
        bool attachments;
        bool collapsed;
    } cases[] = {
        {true, false, "", false, true},
        {true, false, " \n ", false, true},
        {true, true, "", false, false},
        {true, false, "hi", false, false},
        {true, false, "", true, false},
        {false, false, "", false, false},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.narrow << c.focused << c.draft << c.attachments);
        EXPECT_EQ(isMobileComposerToolbarCollapsed(
                      c.narrow, c.focused, QString::fromUtf8(c.draft), c.attachments),
                  c.collapsed);
    }
}

TEST(ComposerToolbar, TheAttachChipOpensThePopupWideAndAsksTheHostNarrow)
{
    // In a wide layout either callback is enough to open the popup. In a narrow one only the
    // dialog callback counts, so a host with just the selection callback gets no action there.
    const struct
    {
        bool narrow;
        bool dialog;
        bool selected;
        AttachChipAction action;
    } cases[] = {
        {false, true, false, AttachChipAction::openPopup},
        {false, false, true, AttachChipAction::openPopup},
        {true, true, true, AttachChipAction::callHost},
        {true, false, true, AttachChipAction::nothing},
        {false, false, false, AttachChipAction::nothing},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << c.narrow << c.dialog << c.selected);
        EXPECT_EQ(attachChipAction(c.narrow, c.dialog, c.selected), c.action);
    }
}

TEST(ComposerToolbar, TheRevealFadesOutCubicGoingForwardAndInCubicGoingBack)
{
    // The fields are opacity, slide and height factor. Fully hidden means shifted by 0.12 and no
    // height; fully revealed means no shift and full height.
    EXPECT_EQ(toolbarRevealFrame(0, true), (ToolbarRevealFrame{0, 0.12, 0}));
    EXPECT_EQ(toolbarRevealFrame(1, false), (ToolbarRevealFrame{1, 0, 1}));
    const ToolbarRevealFrame forward = toolbarRevealFrame(0.5, true);
    const ToolbarRevealFrame back = toolbarRevealFrame(0.5, false);
    // At 0.5 the forward curve gives 1 - (1 - 0.5)^3 = 0.875 and the backward one 0.5^3 = 0.125,
    // so the direction alone changes the opacity at the same progress.
    EXPECT_NEAR(forward.opacity, 0.875, 1e-9);
    EXPECT_NEAR(back.opacity, 0.125, 1e-9);
    // The slide is the 0.12 shift times what is still missing from the eased value: 0.12 * (1 -
    // 0.875) = 0.015.
    EXPECT_NEAR(forward.slide, 0.12 * 0.125, 1e-9);
    // The height follows the raw value both ways.
    EXPECT_EQ(forward.heightFactor, 0.5);
    EXPECT_EQ(back.heightFactor, 0.5);
}

} // namespace
} // namespace tavrolo::agent_chat
