/*
 * Checks the wording, size and placement rules of the data info chips and their card with plain
 * numbers, without creating a widget. Each test runs a table of cases, and the placement test
 * feeds one card and screen size with different chip positions and safe areas.
 */
#include "screens/agent_chat/ui/data_info_chip_rules.h"

#include "l10n/app_localizations.h"

#include <gtest/gtest.h>

namespace tavrolo::agent_chat {
namespace {

using l10n::AppLocalizations;

TEST(DataInfoChipRules, CountsReadInTheActiveLanguage)
{
    const AppLocalizations en = AppLocalizations::english();
    const AppLocalizations fi = AppLocalizations::finnish();

    // Zero takes the plural in English; in Finnish the form changes both with the count and
    // between the chip label and the overlay title.
    const struct
    {
        QString actual;
        const char *expected;
    } cases[] = {
        {integrationsChipLabel(en, 3), "3 integrations"},
        {integrationsChipLabel(en, 1), "1 integration"},
        {integrationsChipLabel(en, 0), "0 integrations"},
        {integrationsOverlayTitle(en, 3), "You have data from 3 integrations"},
        {integrationsOverlayTitle(en, 1), "You have data from 1 integration"},
        {sportTypesChipLabel(en, 1), "1 type"},
        {sportTypesOverlayTitle(en, 4), "You have sessions with 4 types"},
        {integrationsChipLabel(fi, 0), "0 integraatiota"},
        {integrationsChipLabel(fi, 1), "1 integraatio"},
        {integrationsOverlayTitle(fi, 2), "Sinulla on dataa 2 integraatiosta"},
        {sportTypesChipLabel(fi, 2), "2 lajia"},
        {sportTypesOverlayTitle(fi, 1), "Sinulla on harjoituksia 1 lajityypillä"},
    };

    for (const auto &c : cases)
        EXPECT_EQ(c.actual, QString::fromUtf8(c.expected));
}

TEST(DataInfoChipRules, CardWidthAndListHeightStayInTheirBounds)
{
    // The card takes the screen width less 16, held between 100 and 300: 200 gives 184, 50 would
    // give 34 and is raised to 100, and 1280 is cut to 300.
    const struct
    {
        qreal screen;
        qreal width;
    } widths[] = {{116, 100}, {50, 100}, {316, 300}, {1280, 300}, {200, 184}};

    for (const auto &w : widths)
        EXPECT_EQ(dataInfoCardWidth(w.screen, {}), w.width) << w.screen;
    // Side margins come off as well: 216 - 20 - 30 - 16 = 150.
    EXPECT_EQ(dataInfoCardWidth(216, QMarginsF(20, 0, 30, 0)), 150);
    // The limit runs from 120 to 420; a height of 800 falls between the two.
    EXPECT_EQ(dataInfoListHeightLimit(100), 120);
    EXPECT_EQ(dataInfoListHeightLimit(800), 360);
    EXPECT_EQ(dataInfoListHeightLimit(2000), 420);
}

TEST(DataInfoChipRules, TheCardFlipsAboveNearTheBottomAndShiftsInsideTheScreen)
{
    const QSizeF screen(400, 800);
    const QSizeF card(200, 100);

    // The gap to the chip is 4, so a chip ending at 120 puts the card at 124. Near the bottom 704
    // + 100 passes 800, and the card goes to 680 - 4 - 100 = 576. Sideways it keeps 8 from the
    // usable edge: 400 - 8 - 200 = 192 is a shift of -108 from 300. The last case overshoots by
    // 0.5 and stays put.
    const struct
    {
        const char *name;
        QRectF chip;
        QMarginsF safeArea;
        DataInfoCardPlacement expected;
    } cases[] = {
        {"room below", {20, 100, 60, 20}, {}, {false, 0, {20, 124}}},
        {"near the bottom", {20, 680, 60, 20}, {}, {true, 0, {20, 576}}},
        {"safe area at the bottom", {20, 600, 60, 20}, {0, 0, 0, 80}, {true, 0, {20, 496}}},
        {"near the right edge", {300, 100, 60, 20}, {}, {false, -108, {192, 124}}},
        {"pushed right of the safe area", {4, 100, 60, 20}, {10, 0, 0, 0}, {false, 14, {18, 124}}},
        {"a tiny shift ignored", {192.5, 100, 60, 20}, {}, {false, 0, {192.5, 124}}},
    };

    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const DataInfoCardPlacement placed = placeDataInfoCard(c.chip, card, screen, c.safeArea);
        EXPECT_EQ(placed.isCardAbove, c.expected.isCardAbove);
        EXPECT_DOUBLE_EQ(placed.horizontalShift, c.expected.horizontalShift);
        EXPECT_EQ(placed.topLeft, c.expected.topLeft);
    }
}

} // namespace
} // namespace tavrolo::agent_chat
