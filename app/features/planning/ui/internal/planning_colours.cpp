/*
 * Works on its own copy of the colour, so the caller's stays unchanged.
 */
#include "features/planning/ui/internal/planning_colours.h"

namespace tavrolo::planning::internal {

QColor withAlpha(QColor colour, double alpha)
{
    colour.setAlphaF(static_cast<float>(alpha));
    return colour;
}

} // namespace tavrolo::planning::internal
