#pragma once

#include <QString>

#include <vector>

namespace tavrolo::shell {

/// The desktop layout starts at this width; below it the narrow layout shows.
inline constexpr double desktopLayoutMinWidth = 600.0;

[[nodiscard]] bool isMobileLayoutWidth(double width);

/// The window bar's own actions that may leave the row for its "More" menu.
enum class TopBarAction { commandPalette, themeToggle, help };

struct TopBarActionPlacement
{
    std::vector<TopBarAction> inRow;
    std::vector<TopBarAction> inMoreMenu;

    bool operator==(const TopBarActionPlacement &) const = default;
};

/// Where the window bar shows its own actions. The narrow layout's one header also holds the
/// account, the dashboard actions and the window buttons, which leave no room for these down to
/// the narrowest window: there they fold into the "More" menu, none dropped.
[[nodiscard]] TopBarActionPlacement placeTopBarActions(bool narrowLayout);

/// The top bar's title of a page: Sessions, Sleep, Metrics, My Routes, Planning and
/// Integrations; none for the other pages.
[[nodiscard]] QString topBarPageTitle(int pageIndex);

struct AppBarTitle
{
    QString text;
    bool accent = false;

    bool operator==(const AppBarTitle &) const = default;
};

/// The narrow app bar's title for the highlighted tab.
[[nodiscard]] AppBarTitle appBarTitle(int tab, bool aiFeaturesEnabled);

} // namespace tavrolo::shell
