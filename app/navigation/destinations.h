#pragma once

#include "ui_kit/kit/icons.h"

#include <QString>

#include <functional>
#include <vector>

namespace tavrolo::navigation {

/// One entry of a navigation tree; its glyph is drawn at 16 px, and at 20 px when selected.
struct TavroloDestination
{
    static constexpr double iconSize = 16.0;
    static constexpr double selectedIconSize = 20.0;

    QString label;
    kit::Icon icon;
    std::vector<TavroloDestination> children{};

    bool operator==(const TavroloDestination &) const = default;
};

/// A destination's label as the active language shows it ("Sessions" → "Sessiot"); the label
/// itself stays the destination's key.
[[nodiscard]] QString shownDestinationLabel(const QString &label);

/// The desktop tree: Home, Explore with its four pages, Planning, Integrations and Settings
/// with its five pages.
[[nodiscard]] std::vector<TavroloDestination> destinations();

/// The tree without Settings, as the desktop sidebar shows it.
[[nodiscard]] std::vector<TavroloDestination> desktopDestinations();

/// The tabs of the narrow layout: Home, Tavrolo AI (only with the AI features), Integrations
/// and Settings.
[[nodiscard]] std::vector<TavroloDestination> mobileDestinations(bool aiFeaturesEnabled);

/// The narrow layout's tabs whose page has a screen, and each one's position among all tabs.
struct ShownTabs
{
    std::vector<TavroloDestination> destinations;
    std::vector<int> positions;

    /// The shown tab at a position among all tabs; the first when it is not shown.
    [[nodiscard]] int shownIndexOf(int position) const;
};

[[nodiscard]] ShownTabs shownMobileTabs(bool aiFeaturesEnabled,
                                        const std::function<bool(int pageIndex)> &hasScreen);

} // namespace tavrolo::navigation
