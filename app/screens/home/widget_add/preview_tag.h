#pragma once

#include <QString>

namespace tavrolo::home_widget_add {

/// The prefix of the tag an edited widget's preview controllers live under, so they never
/// meet the dashboard's controllers of the same widget.
inline constexpr auto previewTagPrefix = "preview_";

/// "preview_" followed by the id.
[[nodiscard]] QString previewControllerTag(const QString &id);

/// The id with one leading "preview_" removed; the prefix elsewhere in an id is the widget's
/// own.
[[nodiscard]] QString withoutPreviewPrefix(const QString &id);

} // namespace tavrolo::home_widget_add
