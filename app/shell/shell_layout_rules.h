#pragma once

#include <QString>

namespace tavrolo::shell {

/// The desktop layout starts at this width; below it the narrow layout shows.
inline constexpr double desktopLayoutMinWidth = 600.0;

[[nodiscard]] bool isMobileLayoutWidth(double width);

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
