/*
 * Holds the colours, separator geometry and trailing-part choice of the form widgets as plain
 * functions. They keep no state and touch no widget: callers pass in the brightness, rows or flags
 * and apply the result themselves. The colours follow from the brightness alone, except the
 * secondary label, which also depends on contrast.
 */
#include "ui_kit/kit/form/form_rules.h"

#include "ui_kit/kit/internal/color_ops.h"

namespace tavrolo::kit {

using internal::argb;

namespace {
constexpr double separatorInset = 16.0;
constexpr double separatorHeight = 0.5;

bool isDark(Brightness brightness)
{
    return brightness == Brightness::Dark;
}
} // namespace

QColor groupedRowColor(Brightness brightness)
{
    return argb(isDark(brightness) ? 0xFF1C1C1E : 0xFFF5F5F5);
}

QColor sectionCaptionColor(Brightness brightness)
{
    return argb(isDark(brightness) ? 0xFF8E8E93 : 0xFF6D6D70);
}

QColor sectionSeparatorColor(Brightness brightness)
{
    return argb(isDark(brightness) ? 0xFF3A3A3C : 0xFFE5E5EA);
}

QColor settingsLabelColor(Brightness brightness)
{
    return isDark(brightness) ? QColor(Qt::white) : QColor(Qt::black);
}

QColor settingsSecondaryLabelColor(Brightness brightness, bool highContrast)
{
    if (highContrast)
        return argb(isDark(brightness) ? 0xADEBEBF5 : 0xAD3C3C43);
    return argb(isDark(brightness) ? 0x99EBEBF5 : 0x993C3C43);
}

std::vector<QRectF> sectionSeparators(const std::vector<QRectF> &rows, double groupWidth)
{
    std::vector<QRectF> lines;
    for (std::size_t i = 1; i < rows.size(); ++i) {
        const double boundary = rows[i].top();
        // The line straddles the boundary: a row starting at 44 in a group 300 wide gives x 16, y
        // 43.75, width 284. No rows or a single row give no line, and a group narrower than the
        // inset gives width 0, not a negative one.
        lines.emplace_back(separatorInset,
                           boundary - separatorHeight / 2.0,
                           std::max(0.0, groupWidth - separatorInset),
                           separatorHeight);
    }
    return lines;
}

ListTileTrailing listTileTrailing(IosSettingsListTileType type, bool hasValueText, bool hasTrailing)
{
    switch (type) {
    case IosSettingsListTileType::Navigation:
        // Value text wins over the caller's trailing element: with both set, the element is not
        // shown.
        if (hasValueText)
            return ListTileTrailing::ValueAndChevron;
        return hasTrailing ? ListTileTrailing::Trailing : ListTileTrailing::Chevron;
    case IosSettingsListTileType::Toggle:
        return ListTileTrailing::Checkbox;
    case IosSettingsListTileType::Info:
        if (hasValueText)
            return ListTileTrailing::ValueText;
        return hasTrailing ? ListTileTrailing::Trailing : ListTileTrailing::Nothing;
    case IosSettingsListTileType::Action:
        // Action tiles ignore value text and share the return below.
        break;
    }
    return hasTrailing ? ListTileTrailing::Trailing : ListTileTrailing::Nothing;
}

} // namespace tavrolo::kit
