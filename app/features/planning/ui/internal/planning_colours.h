#pragma once

#include <QColor>

namespace tavrolo::planning::internal {

/// The colour with its alpha replaced by `alpha` (0 to 1).
[[nodiscard]] QColor withAlpha(QColor colour, double alpha);

} // namespace tavrolo::planning::internal
