#pragma once

#include "ui_kit/kit/brightness.h"

#include <QColor>
#include <QRectF>

#include <vector>

namespace tavrolo::kit {

/// The fill of form rows, list tiles and section groups.
[[nodiscard]] QColor groupedRowColor(Brightness brightness);

/// The grey of section headers and footers.
[[nodiscard]] QColor sectionCaptionColor(Brightness brightness);

/// The hairline between the rows of a section.
[[nodiscard]] QColor sectionSeparatorColor(Brightness brightness);

/// The system label colours of list tiles.
[[nodiscard]] QColor settingsLabelColor(Brightness brightness);
[[nodiscard]] QColor settingsSecondaryLabelColor(Brightness brightness, bool highContrast = false);

/// The separators of a section group: a 0.5-high line between each two consecutive rows (given
/// top to bottom), from 16 pixels in to the group's right edge.
[[nodiscard]] std::vector<QRectF> sectionSeparators(const std::vector<QRectF> &rows,
                                                    double groupWidth);

enum class IosSettingsListTileType { Navigation, Toggle, Info, Action };

/// What a list tile shows at its end.
enum class ListTileTrailing { Nothing, Trailing, Chevron, ValueText, ValueAndChevron, Checkbox };

[[nodiscard]] ListTileTrailing
listTileTrailing(IosSettingsListTileType type, bool hasValueText, bool hasTrailing);

} // namespace tavrolo::kit
