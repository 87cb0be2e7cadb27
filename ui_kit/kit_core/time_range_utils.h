#pragma once

#include "core/widget_spec/tavrolo_time_range.h"

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace tavrolo::kit_core {

using widget_spec::TavroloTimeRange;
using widget_spec::TavroloTimeRangeQuickSelection;

/// A range of the given kind without stored dates.
[[nodiscard]] TavroloTimeRange
tavroloWidgetTimeRangeFromQuickSelection(TavroloTimeRangeQuickSelection selection);

/// The English name of the kind ("Last 7 Days", "Custom (Dynamic)").
[[nodiscard]] QString
getTavroloWidgetTimeRangeQuickSelectionDisplayText(TavroloTimeRangeQuickSelection selection);

/// Every kind, in declaration order: the options of the time range select.
[[nodiscard]] const std::array<TavroloTimeRangeQuickSelection, 17> &timeRangeSelectOptions();

/// The fifteen quick ranges in the order of the quick-range menu and sheet: "Last 7 Days" first,
/// the previous-year kinds and "All Time" last. The two custom kinds are not among them.
[[nodiscard]] const std::array<TavroloTimeRangeQuickSelection, 15> &quickRangeMenuOptions();

/// The entry a quick-range list marks for the current kind: the kind itself when the list offers
/// it, else "Last 7 Days".
[[nodiscard]] TavroloTimeRangeQuickSelection
markedQuickRange(std::optional<TavroloTimeRangeQuickSelection> current);

/// The kind resolved at the shared clock's now, kept with its concrete start and end.
[[nodiscard]] TavroloTimeRange resolvedQuickSelection(TavroloTimeRangeQuickSelection selection);

/// "start - end" of the range resolved at the shared clock's now, both in the date pattern.
[[nodiscard]] QString formatDateRangeLabel(const TavroloTimeRange &range, QStringView pattern);

/// The date-only pattern of a user theme's date format: "yyyy-MM-dd" without a theme, without
/// a format, or when nothing of a date is left.
[[nodiscard]] QString timeRangePickerDatePattern(const std::optional<QString> &themeDateFormat);

} // namespace tavrolo::kit_core
