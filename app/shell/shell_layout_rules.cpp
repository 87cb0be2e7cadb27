/*
 * Pure rules that map a width, page index or tab to what the bars show.
 */
#include "shell/shell_layout_rules.h"

#include "l10n/l10n.h"
#include "navigation/destinations.h"
#include "navigation/pages.h"

namespace tavrolo::shell {

bool isMobileLayoutWidth(double width)
{
    // The limit itself is desktop: 599.5 is mobile, 600 is not.
    return width < desktopLayoutMinWidth;
}

TopBarActionPlacement placeTopBarActions(bool narrowLayout)
{
    std::vector<TopBarAction> all{
        TopBarAction::commandPalette, TopBarAction::themeToggle, TopBarAction::help};
    if (narrowLayout)
        return {.inRow = {}, .inMoreMenu = std::move(all)};
    return {.inRow = std::move(all), .inMoreMenu = {}};
}

QString topBarPageTitle(int pageIndex)
{
    using navigation::Page;
    // Relies on the order of Page: the titled pages must lie between these two, and the index is
    // cast only once it is in range.
    if (pageIndex < static_cast<int>(Page::sessionExplorer)
        || pageIndex > static_cast<int>(Page::integrations))
        return {};
    // The page's name as its sidebar entry shows it, in the language shown.
    return navigation::shownDestinationLabel(
        navigation::pageTitles(static_cast<Page>(pageIndex)).desktop);
}

AppBarTitle appBarTitle(int tab, bool aiFeaturesEnabled)
{
    using l10n::L10n;
    // The AI tab shifts the rest by one: with it, tabs 1, 2 and 3 are AI, Integrations and
    // Settings; without it, 1 and 2 are Integrations and Settings. Other tabs get the app's name.
    const int firstTab = aiFeaturesEnabled ? 2 : 1;
    if (aiFeaturesEnabled && tab == 1)
        return {QStringLiteral("Tavrolo AI"), true};
    if (tab == firstTab)
        return {L10n::pick(u"Integrations", u"Integraatiot")};
    if (tab == firstTab + 1)
        return {L10n::pick(u"Settings", u"Asetukset")};
    return {QStringLiteral("Tavrolo")};
}

} // namespace tavrolo::shell
