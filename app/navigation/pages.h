#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace tavrolo::navigation {

/// The top-level pages of the main window. The page index, used by every caller that selects a
/// page, is the page's position in the list of the moment: the agent chat, last, exists only
/// while the AI features are on.
enum class Page {
    home,
    sessionExplorer,
    sleepExplorer,
    metricsExplorer,
    myRoutes,
    planning,
    integrations,
    settings,
    settingsAi,
    settingsCustomMetrics,
    settingsTags,
    settingsCustomScripts,
    agentChat,
};

struct PageTitles
{
    /// The title above the page on the desktop and of its placeholder.
    QString desktop;
    /// The narrow layout's app-bar title, English and Finnish.
    QString mobileEnglish;
    QString mobileFinnish;
};

[[nodiscard]] PageTitles pageTitles(Page page);

/// The pages in index order: 12 without the AI features, 13 with them.
[[nodiscard]] std::vector<Page> pageList(bool aiFeaturesEnabled);

/// The page a tab of the narrow layout shows; none for a position that has no tab.
[[nodiscard]] std::optional<int> pageIndexForTab(int tabPosition, bool aiFeaturesEnabled);

/// The tab the narrow layout highlights for a page; the first tab for pages under it.
[[nodiscard]] int tabForPageIndex(int pageIndex, bool aiFeaturesEnabled);

/// The page a command of the command palette needs before its action runs.
enum class RequiredPage { any, home, sessions, planning, integrations, settings };

/// The page index it stands for; none for `any`.
[[nodiscard]] std::optional<int> pageIndexOf(RequiredPage required);

/// "RequiredPage." and the case name.
[[nodiscard]] QString toString(RequiredPage required);

} // namespace tavrolo::navigation
