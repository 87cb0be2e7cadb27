/*
 * Computes the side margin of the page's column.
 */
#include "features/training/details_view/session_page_layout.h"

#include <algorithm>

namespace tavrolo::training_details_view {

int columnSideInset(int canvasWidth, bool phone)
{
    if (phone) {
        return pageColumnPadding;
    }
    // A 1200 px canvas gives 150; 960 px gives 32, not 30.
    return std::max(pageColumnPadding, (canvasWidth - pageColumnMaxWidth) / 2);
}

} // namespace tavrolo::training_details_view
