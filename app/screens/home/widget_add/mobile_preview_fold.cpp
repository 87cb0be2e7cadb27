/*
 * Decides from the scroll position whether the preview is folded to a bar; offsets between the two
 * thresholds keep the present state.
 */
#include "screens/home/widget_add/mobile_preview_fold.h"

namespace tavrolo::home_widget_add::preview_fold {

bool collapsedAfterScroll(bool collapsed, double offset, double range, double previewHeight)
{
    // Folding frees previewHeight - barHeight, so it is allowed only if more than minSpareScroll
    // of the range would remain after that.
    if (offset > foldOffset && !collapsed)
        return range - (previewHeight - barHeight) > minSpareScroll;
    if (offset <= unfoldOffset && collapsed)
        return false;
    return collapsed;
}

} // namespace tavrolo::home_widget_add::preview_fold
