#pragma once

#include "authentication/auth_types.h"
#include "navigation/destinations.h"

#include <QMarginsF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

/// The desktop sidebar's rules as pure functions of its animation value v: 0 collapsed,
/// 1 expanded.
namespace tavrolo::navigation::sidebar {

inline constexpr double collapsedWidth = 56.0;
inline constexpr double expandedWidth = 250.0;
inline constexpr int animationMs = 280;
inline constexpr double headerHeight = 44.0;
inline constexpr double versionLineHeight = 18.0;
inline constexpr double authFooterExtra = 36.0;
inline constexpr double itemRadius = 6.0;
inline constexpr double itemGap = 2.0;
inline constexpr double iconSize = 16.0;
inline constexpr int popupAutoHideMs = 800;
inline constexpr int popupHoverCheckMs = 100;

/// The page index a destination selects: by label for the known ones, else its position.
[[nodiscard]] int destinationPageIndex(const QString &label,
                                       int position,
                                       std::optional<int> subIndex = std::nullopt);

/// Whether the destination holds the selected page (Explore: pages 1–4).
[[nodiscard]] bool
holdsSelection(const TavroloDestination &destination, int position, int selectedPage);

/// The page of a popup row j under its parent: j + 1 under Explore, j + 7 under Settings, the
/// parent's position otherwise.
[[nodiscard]] int popupRowPageIndex(const QString &parentLabel, int parentPosition, int row);

/// What the sidebar shows at one value of v.
struct SidebarFrame
{
    double width = collapsedWidth;
    /// v ≥ 0.25: the product word, drag area and collapse button; else only the expand button.
    bool headerRow = false;
    double wordOpacity = 0.0;
    /// The opacity and share of natural width of every label.
    double labelShare = 0.0;
    /// v > 0.72: sub items attach, parents show no selection of their own.
    bool expandedForm = false;
    double collapsedAuthOpacity = 1.0;
    double expandedAuthOpacity = 0.0;
    double versionOpacity = 0.0;

    bool operator==(const SidebarFrame &) const = default;
};

[[nodiscard]] SidebarFrame frameAt(double v);

/// The style values interpolated with v.
struct SidebarStyle
{
    double groupPaddingX = 4.0;
    double itemPaddingX = 14.0;
    double itemPaddingY = 6.0;
    double iconSpacing = 0.0;
    double chevronSpacing = 0.0;
    double childIndent = 0.0;

    bool operator==(const SidebarStyle &) const = default;
};

[[nodiscard]] SidebarStyle styleAt(double v);

/// Where an item row draws its parts, in its own coordinates.
struct ItemRowLayout
{
    QRectF icon;
    QRectF label;
    std::optional<QRectF> chevron;
};

[[nodiscard]] ItemRowLayout itemRowLayout(
    const SidebarStyle &style, double rowWidth, double rowHeight, bool hasChevron, double indent);

/// The height of an item row: the icon or the label line, whichever is taller, and padding.
[[nodiscard]] double itemRowHeight(const SidebarStyle &style, double lineHeight);

/// The sign-in footer's height for a kit button height (30 on the desktop: 66).
[[nodiscard]] double authFooterHeight(double buttonHeight);

/// The expanded footer's status line.
[[nodiscard]] QString authStatusText(const std::optional<authentication::AuthUser> &user);

/// The collapsed footer's tooltip.
[[nodiscard]] QString collapsedAuthTooltip(const std::optional<authentication::AuthUser> &user);

/// The sub-page popup coming in, at a point of its linear run: it fades in and grows from 0.85
/// of its size, from its top-left corner, both ease-out cubic.
struct PopupEntrance
{
    double opacity = 1.0;
    double scale = 1.0;

    bool operator==(const PopupEntrance &) const = default;
};

[[nodiscard]] PopupEntrance popupEntranceAt(double run);

/// A popup row's fill, as the alpha of the primary colour: 10 % on the selected page, 5 %
/// hovered, none otherwise.
[[nodiscard]] double popupRowFillAlpha(bool selected, bool hovered);

/// A row fill on its way from one alpha to another, at a point of its linear run (ease-in-out).
[[nodiscard]] double popupRowFillAt(double from, double to, double run);

/// The share of a parent's sub items shown, and of the chevron's quarter turn, at a point of
/// the open value running linearly from 0 (closed) to 1 (open): ease-in-out both ways.
[[nodiscard]] double sectionOpenShare(double open);

/// "v" and the version, or nothing without one.
[[nodiscard]] QString versionLine(const QString &version);

} // namespace tavrolo::navigation::sidebar
