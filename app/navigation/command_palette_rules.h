#pragma once

#include "navigation/command.h"

#include <QRect>
#include <QSet>

#include <vector>

namespace tavrolo::navigation {

/// The integration name keys whose refresh commands a palette opened by the shortcut lists.
using ConnectedIntegrations = QSet<QString>;

/// Drops the refresh commands of the integrations that are not connected.
[[nodiscard]] std::vector<CommandRef>
withoutInactiveRefreshes(const std::vector<CommandRef> &commands,
                         const ConnectedIntegrations &connected);

/// The sources in order, each command kept only the first time its key appears.
[[nodiscard]] std::vector<CommandRef>
mergeUniqueCommands(const std::vector<std::vector<CommandRef>> &sources);

/// The commands whose name contains the query, ignoring case, in their order.
[[nodiscard]] std::vector<CommandRef> commandsMatching(const std::vector<CommandRef> &commands,
                                                       const QString &query);

/// The selection moved by step rows, wrapping at both ends; 0 for an empty list.
[[nodiscard]] int steppedSelection(int index, int count, int step);

/// The wide palette's panel in a window area: 640 wide, centred, at least 40 from the sides
/// and 120 from the top and the bottom, at most 60 % of the height.
[[nodiscard]] QRect commandPalettePanelRect(QSize area);

inline constexpr int commandPaletteWidth = 640;

/// The wide palette's entrance at a point of its linear run from 0 to 1: the panel slides down
/// from 50 above its place (ease-out cubic) while it fades in (ease-out).
struct PaletteEntrance
{
    double offsetY = 0.0;
    double opacity = 1.0;

    bool operator==(const PaletteEntrance &) const = default;
};

[[nodiscard]] PaletteEntrance paletteEntranceAt(double run);

/// The rows of the palette list.
struct CommandRowMetrics
{
    int padding = 10;
    int iconSize = 16;
    int iconGap = 12;
    int titleHeight = 18;
    int secondaryHeight = 16;
    int chipsHeight = 20;
    int lineGap = 4;
    int minimumHeight = 0; ///< 44 in the narrow sheet
};

[[nodiscard]] CommandRowMetrics commandRowMetrics(bool narrow);

/// A row's height: title, the secondary line when the command has one, the chip line when it
/// has tags.
[[nodiscard]] int commandRowHeight(const Command &command, const CommandRowMetrics &metrics);

/// The secondary line's text: the small texts joined, else the secondary text.
[[nodiscard]] QString commandSecondaryLine(const Command &command);

} // namespace tavrolo::navigation
