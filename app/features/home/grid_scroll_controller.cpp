/*
 * Keeps a duplicate-free list of non-owned scroll views and hands one out only when it is the sole
 * entry; with two attached, singleView() answers null.
 */
#include "features/home/grid_scroll_controller.h"

#include <algorithm>

namespace tavrolo::home {

void GridScrollController::attach(DashboardScrollView *view)
{
    if (view && std::find(m_views.begin(), m_views.end(), view) == m_views.end())
        m_views.push_back(view);
}

void GridScrollController::detach(DashboardScrollView *view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

DashboardScrollView *GridScrollController::singleView() const
{
    return m_views.size() == 1 ? m_views.front() : nullptr;
}

} // namespace tavrolo::home
