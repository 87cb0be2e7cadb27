/*
 * Answers questions about pages from constant tables: titles from one row per page, tabs from one
 * of two lists picked by the AI switch. Callers pass a page around as an int that is both its enum
 * value and its position in pageList(). That holds because agent chat comes last, so leaving it
 * out shifts no other index.
 */
#include "navigation/pages.h"

#include <array>
#include <utility>

namespace tavrolo::navigation {

namespace {
constexpr auto appTitle = "Tavrolo";

struct PageRow
{
    Page page;
    const char *desktop;
    const char *mobileEnglish;
    const char *mobileFinnish;
};

// Rows stand in enum order, since pageTitles() indexes them by the enum value and pageList()
// copies their order. A new page needs its row at the same position and a larger array size.
constexpr std::array<PageRow, 13> pageRows{{
    {Page::home, "Home", appTitle, appTitle},
    {Page::sessionExplorer, "Sessions", appTitle, appTitle},
    {Page::sleepExplorer, "Sleep", appTitle, appTitle},
    {Page::metricsExplorer, "Metrics", appTitle, appTitle},
    {Page::myRoutes, "My Routes", appTitle, appTitle},
    {Page::planning, "Planning", appTitle, appTitle},
    {Page::integrations, "Integrations", "Integrations", "Integraatiot"},
    {Page::settings, "Settings", "Settings", "Asetukset"},
    {Page::settingsAi, "AI", appTitle, appTitle},
    {Page::settingsCustomMetrics, "Custom Metrics", appTitle, appTitle},
    {Page::settingsTags, "Tags", appTitle, appTitle},
    {Page::settingsCustomScripts, "Custom Scripts", appTitle, appTitle},
    {Page::agentChat, "Tavrolo AI", "Tavrolo AI", "Tavrolo AI"},
}};

// The narrow layout's tabs, by position.
constexpr std::array<Page, 4> tabsWithAi{
    Page::home, Page::agentChat, Page::integrations, Page::settings};
// Without the chat the later tabs move up by one: position 1 is integrations here and agent chat
// above.
constexpr std::array<Page, 3> tabsWithoutAi{Page::home, Page::integrations, Page::settings};

constexpr std::array<std::pair<RequiredPage, const char *>, 6> requiredPageNames{{
    {RequiredPage::any, "any"},
    {RequiredPage::home, "home"},
    {RequiredPage::sessions, "sessions"},
    {RequiredPage::planning, "planning"},
    {RequiredPage::integrations, "integrations"},
    {RequiredPage::settings, "settings"},
}};

template<std::size_t N>
std::optional<int> tabPage(const std::array<Page, N> &tabs, int position)
{
    // Comes before the cast to unsigned, which would turn -1 into a huge index. Position 2 gives 6
    // (integrations) with the AI tabs and 7 (settings) without.
    if (position < 0 || position >= static_cast<int>(N))
        return std::nullopt;
    return static_cast<int>(tabs[static_cast<std::size_t>(position)]);
}

template<std::size_t N>
int tabOf(const std::array<Page, N> &tabs, int pageIndex)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<int>(tabs[i]) == pageIndex)
            return static_cast<int>(i);
    }
    // A page without a tab falls back to the first: planning (5) gives 0, while settings (7) gives
    // 3 with the AI tabs and 2 without.
    return 0;
}
} // namespace

PageTitles pageTitles(Page page)
{
    const PageRow &row = pageRows[static_cast<std::size_t>(page)];
    return {QString::fromUtf8(row.desktop),
            QString::fromUtf8(row.mobileEnglish),
            QString::fromUtf8(row.mobileFinnish)};
}

std::vector<Page> pageList(bool aiFeaturesEnabled)
{
    std::vector<Page> pages;
    for (const PageRow &row : pageRows) {
        if (row.page != Page::agentChat || aiFeaturesEnabled)
            pages.push_back(row.page);
    }
    return pages;
}

std::optional<int> pageIndexForTab(int tabPosition, bool aiFeaturesEnabled)
{
    return aiFeaturesEnabled ? tabPage(tabsWithAi, tabPosition)
                             : tabPage(tabsWithoutAi, tabPosition);
}

int tabForPageIndex(int pageIndex, bool aiFeaturesEnabled)
{
    return aiFeaturesEnabled ? tabOf(tabsWithAi, pageIndex) : tabOf(tabsWithoutAi, pageIndex);
}

std::optional<int> pageIndexOf(RequiredPage required)
{
    switch (required) {
    case RequiredPage::any:
        return std::nullopt;
    case RequiredPage::home:
        return static_cast<int>(Page::home);
    case RequiredPage::sessions:
        return static_cast<int>(Page::sessionExplorer);
    case RequiredPage::planning:
        return static_cast<int>(Page::planning);
    case RequiredPage::integrations:
        return static_cast<int>(Page::integrations);
    case RequiredPage::settings:
        return static_cast<int>(Page::settings);
    }
    // Reached only for a value outside the enum; the switch has no default, so a compiler can warn
    // about a case left out.
    return std::nullopt;
}

QString toString(RequiredPage required)
{
    for (const auto &[candidate, name] : requiredPageNames) {
        if (candidate == required)
            return QStringLiteral("RequiredPage.") + QString::fromLatin1(name);
    }
    return {};
}

} // namespace tavrolo::navigation
