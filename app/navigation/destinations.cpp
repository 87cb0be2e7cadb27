/*
 * Builds the navigation trees for the wide and narrow layouts as new values on each call. Labels
 * stay in English because they serve as keys, and shownDestinationLabel translates them only for
 * display. The full tree extends the desktop one, while shownMobileTabs filters the narrow
 * layout's tabs and records where each one stood before filtering.
 */
#include "navigation/destinations.h"

#include "l10n/l10n.h"
#include "navigation/pages.h"

#include <array>

namespace tavrolo::navigation {

namespace {
constexpr kit::Icon homeIcon{0xE0F5};
constexpr kit::Icon exploreIcon{0xE2A2};
constexpr kit::Icon sessionsIcon{0xE1D2};
constexpr kit::Icon sleepIcon{0xE11E};
constexpr kit::Icon routesIcon{0xE111};
constexpr kit::Icon planningIcon{0xE063};
constexpr kit::Icon integrationsIcon{0xE4FA};
constexpr kit::Icon settingsIcon{0xE154};
constexpr kit::Icon aiIcon{0xE1BB};
constexpr kit::Icon tagsIcon{0xE17F};
constexpr kit::Icon scriptsIcon{0xE093};
constexpr kit::Icon assistantIcon{0xE412};

TavroloDestination leaf(const char *label, kit::Icon icon)
{
    return {QString::fromUtf8(label), icon, {}};
}

TavroloDestination settingsTree()
{
    return {QStringLiteral("Settings"),
            settingsIcon,
            {leaf("General", settingsIcon),
             leaf("AI", aiIcon),
             leaf("Custom Metrics", exploreIcon),
             leaf("Tags", tagsIcon),
             leaf("Custom Scripts", scriptsIcon)}};
}
} // namespace

QString shownDestinationLabel(const QString &label)
{
    struct Shown
    {
        const char16_t *english;
        const char16_t *finnish;
    };

    // The size must match the rows: an extra row does not compile, while a size too large leaves
    // entries with null pointers.
    static constexpr std::array<Shown, 14> shown{{
        {u"Home", u"Koti"},
        {u"Explore", u"Tutki"},
        {u"Sessions", u"Sessiot"},
        {u"Sleep", u"Uni"},
        {u"Metrics", u"Mittarit"},
        {u"My Routes", u"Omat reitit"},
        {u"Planning", u"Suunnittelu"},
        {u"Integrations", u"Integraatiot"},
        {u"Settings", u"Asetukset"},
        {u"General", u"Yleiset"},
        {u"Custom Metrics", u"Omat mittarit"},
        {u"Tags", u"Tunnisteet"},
        {u"Custom Scripts", u"Omat skriptit"},
        {u"AI", u"AI"},
    }};
    for (const Shown &entry : shown) {
        if (label == QStringView(entry.english))
            return l10n::L10n::pick(entry.english, entry.finnish);
    }
    // A label without a row, such as "Tavrolo AI", is shown as it stands.
    return label;
}

std::vector<TavroloDestination> desktopDestinations()
{
    return {leaf("Home", homeIcon),
            {QStringLiteral("Explore"),
             exploreIcon,
             {leaf("Sessions", sessionsIcon),
              leaf("Sleep", sleepIcon),
              leaf("Metrics", exploreIcon),
              leaf("My Routes", routesIcon)}},
            leaf("Planning", planningIcon),
            leaf("Integrations", integrationsIcon)};
}

std::vector<TavroloDestination> destinations()
{
    std::vector<TavroloDestination> tree = desktopDestinations();
    // Settings goes last, so positions 0 to 3 mean the same here as in desktopDestinations.
    tree.push_back(settingsTree());
    return tree;
}

// The flag shifts positions: Integrations is tab 2 with the AI features and tab 1 without them.
// Code that maps a position to a page must therefore use the same flag.
std::vector<TavroloDestination> mobileDestinations(bool aiFeaturesEnabled)
{
    std::vector<TavroloDestination> tabs{leaf("Home", homeIcon)};
    if (aiFeaturesEnabled)
        tabs.push_back(leaf("Tavrolo AI", assistantIcon));
    tabs.push_back(leaf("Integrations", integrationsIcon));
    tabs.push_back(leaf("Settings", settingsIcon));
    return tabs;
}

// With positions {0, 2, 3}, position 2 gives index 1, and the absent position 1 falls back to 0.
// An empty list also gives 0, so check for tabs before indexing with it.
int ShownTabs::shownIndexOf(int position) const
{
    for (std::size_t i = 0; i < positions.size(); ++i) {
        if (positions[i] == position)
            return static_cast<int>(i);
    }
    return 0;
}

ShownTabs shownMobileTabs(bool aiFeaturesEnabled,
                          const std::function<bool(int pageIndex)> &hasScreen)
{
    ShownTabs shown;
    const std::vector<TavroloDestination> tabs = mobileDestinations(aiFeaturesEnabled);
    for (int position = 0; position < static_cast<int>(tabs.size()); ++position) {
        const std::optional<int> page = pageIndexForTab(position, aiFeaturesEnabled);
        // An empty hasScreen keeps every tab that has a page.
        if (!page || (hasScreen && !hasScreen(*page)))
            continue;
        // Both lists grow together, so one index serves both.
        shown.destinations.push_back(tabs[static_cast<std::size_t>(position)]);
        shown.positions.push_back(position);
    }
    return shown;
}

} // namespace tavrolo::navigation
