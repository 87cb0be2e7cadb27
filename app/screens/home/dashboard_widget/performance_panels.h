#pragma once

#include <QColor>
#include <QString>

class QWidget;

// The states the performance widget's panes share while they have no data to draw.
namespace tavrolo::home {

/// The theme's on-surface-variant colour, or its on-surface colour where it has none.
[[nodiscard]] QColor performanceSecondaryText();

/// The kit's animated bike, 120 px, for a pending load.
[[nodiscard]] QWidget *performanceLoadingBike();

/// A 40-px icon and the message under it in the theme's disabled colour, centred in 24 px.
[[nodiscard]] QWidget *performanceMessagePanel(const QString &message);

} // namespace tavrolo::home
