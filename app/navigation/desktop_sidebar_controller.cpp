/*
 * Turns clicks, hovers and the animation value into what the sidebar shows, holding no widgets
 * itself. A click on a leaf or sub item only asks the shell through selectPage; the selection
 * moves when setSelectedPage is called, and changed tells the view to redraw. The value v, not the
 * collapsed flag, decides which form the items are in, so during a toggle the two can differ. The
 * popup of the collapsed form is shown and removed through two hooks, with clock timers and hover
 * flags deciding when it goes.
 */
#include "navigation/desktop_sidebar_controller.h"

#include "navigation/sidebar_rules.h"

namespace tavrolo::navigation {

// A null clock falls back to the shared one, as the timers use it unchecked. The value starts at
// its end for the given form, 0 when collapsed and 1 when expanded, so nothing has to animate at
// first.
DesktopSidebarController::DesktopSidebarController(std::vector<TavroloDestination> destinations,
                                                   int selectedPage,
                                                   bool collapsed,
                                                   DesktopSidebarActions actions,
                                                   std::shared_ptr<runtime::Clock> clock)
    : m_destinations(std::move(destinations))
    , m_selectedPage(selectedPage)
    , m_collapsed(collapsed)
    , m_value(collapsed ? 0.0 : 1.0)
    , m_actions(std::move(actions))
    , m_clock(clock ? std::move(clock) : runtime::Clock::shared())
{
    // A parent starts open when one of its pages is shown; later selections leave it as is.
    for (int i = 0; i < static_cast<int>(m_destinations.size()); ++i) {
        // Leaves get no entry, and isItemOpen reads a missing entry as closed.
        if (hasChildren(i))
            m_openParents[i] =
                sidebar::holdsSelection(m_destinations[static_cast<size_t>(i)], i, m_selectedPage);
    }
}

DesktopSidebarController::~DesktopSidebarController()
{
    // Both callbacks capture this and the clock may outlive the controller, so a timer left
    // running would call into a destroyed object.
    cancelTimer(m_autoHideTimer);
    cancelTimer(m_leaveTimer);
}

void DesktopSidebarController::setPopupHooks(ShowPopup show, std::function<void()> remove)
{
    m_showPopup = std::move(show);
    m_removePopup = std::move(remove);
}

void DesktopSidebarController::setPageFilter(std::function<bool(int page)> isPageShown)
{
    // A function can't be compared with the old one, so this signals even when no item changes.
    m_isPageShown = std::move(isPageShown);
    emit changed();
}

bool DesktopSidebarController::isSubItemShown(int position, int subIndex) const
{
    if (!hasChildren(position))
        return false;
    const TavroloDestination &parent = m_destinations[static_cast<size_t>(position)];
    if (subIndex < 0 || subIndex >= static_cast<int>(parent.children.size()))
        return false;
    return !m_isPageShown
           || m_isPageShown(sidebar::destinationPageIndex(parent.label, position, subIndex));
}

std::vector<int> DesktopSidebarController::shownSubItems(int position) const
{
    std::vector<int> shown;
    if (!hasChildren(position))
        return shown;
    const auto count =
        static_cast<int>(m_destinations[static_cast<size_t>(position)].children.size());
    for (int j = 0; j < count; ++j) {
        if (isSubItemShown(position, j))
            shown.push_back(j);
    }
    return shown;
}

bool DesktopSidebarController::isItemShown(int position) const
{
    if (position < 0 || position >= static_cast<int>(m_destinations.size()))
        return false;
    if (hasChildren(position))
        return !shownSubItems(position).empty();
    return !m_isPageShown
           || m_isPageShown(sidebar::destinationPageIndex(
               m_destinations[static_cast<size_t>(position)].label, position));
}

void DesktopSidebarController::setSelectedPage(int page)
{
    if (page == m_selectedPage)
        return;
    m_selectedPage = page;
    emit changed();
}

void DesktopSidebarController::setCollapsed(bool collapsed)
{
    if (collapsed == m_collapsed)
        return;
    m_collapsed = collapsed;
    if (!collapsed) {
        removePopup();
        m_activePopup.reset();
    }
    // Only the form is signalled here: v keeps its old value until the view feeds the steps of its
    // run through setValue.
    emit collapsedChanged(collapsed);
}

void DesktopSidebarController::setValue(double v)
{
    if (v == m_value)
        return;
    m_value = v;
    emit changed();
}

bool DesktopSidebarController::isExpandedForm() const
{
    return sidebar::frameAt(m_value).expandedForm;
}

bool DesktopSidebarController::hasChildren(int position) const
{
    return position >= 0 && position < static_cast<int>(m_destinations.size())
           && !m_destinations[static_cast<size_t>(position)].children.empty();
}

bool DesktopSidebarController::isItemSelected(int position) const
{
    if (position < 0 || position >= static_cast<int>(m_destinations.size()))
        return false;
    const TavroloDestination &destination = m_destinations[static_cast<size_t>(position)];
    if (!hasChildren(position))
        return sidebar::destinationPageIndex(destination.label, position) == m_selectedPage;
    // In the expanded form a parent is not selected, even when folded over the selected page;
    // collapsed, it stands for its sub items.
    return !isExpandedForm() && sidebar::holdsSelection(destination, position, m_selectedPage);
}

bool DesktopSidebarController::isSubItemSelected(int position, int subIndex) const
{
    if (!hasChildren(position))
        return false;
    const QString &label = m_destinations[static_cast<size_t>(position)].label;
    return sidebar::destinationPageIndex(label, position, subIndex) == m_selectedPage;
}

bool DesktopSidebarController::isItemOpen(int position) const
{
    const auto open = m_openParents.find(position);
    // The stored flag outlives a collapse: an open parent reads as closed in the collapsed form
    // and as open again once v is back in the expanded one.
    return isExpandedForm() && open != m_openParents.end() && open->second;
}

void DesktopSidebarController::clickItem(int position)
{
    if (!isItemShown(position))
        return;
    if (!hasChildren(position)) {
        if (m_actions.selectPage)
            m_actions.selectPage(sidebar::destinationPageIndex(
                m_destinations[static_cast<size_t>(position)].label, position));
        return;
    }
    // Collapsed, a parent's pages are reached through its hover popup, so the click does nothing.
    if (!isExpandedForm())
        return;
    m_openParents[position] = !m_openParents[position];
    emit changed();
}

void DesktopSidebarController::clickSubItem(int position, int subIndex)
{
    if (!isSubItemShown(position, subIndex) || !m_actions.selectPage)
        return;
    const QString &label = m_destinations[static_cast<size_t>(position)].label;
    m_actions.selectPage(sidebar::destinationPageIndex(label, position, subIndex));
}

void DesktopSidebarController::clickSettings()
{
    if (m_actions.openSettings)
        m_actions.openSettings();
}

void DesktopSidebarController::clickBackground()
{
    if (m_collapsed && m_actions.toggle)
        m_actions.toggle();
}

// A leaf clears the popup when entered, an expanded parent when left. Only a collapsed parent
// opens one.
void DesktopSidebarController::hoverItem(int position, bool entered)
{
    if (!hasChildren(position)) {
        if (entered) {
            removePopup();
            m_activePopup.reset();
        }
        return;
    }
    if (isExpandedForm()) {
        if (!entered) {
            removePopup();
            m_activePopup.reset();
        }
        return;
    }
    m_parentHovered = entered;
    if (entered) {
        showPopupFor(position);
        return;
    }
    cancelTimer(m_leaveTimer);
    m_leaveTimer =
        m_clock->startTimer(runtime::Milliseconds(sidebar::popupHoverCheckMs), [this, position] {
            m_leaveTimer = 0;
            if (m_activePopup != position)
                removePopup();
        });
}

void DesktopSidebarController::showPopupFor(int position)
{
    // Entering the parent whose popup is up keeps that popup. After a removal m_popupShown is
    // false, so the same position can show its popup again.
    if (isExpandedForm() || (m_activePopup == position && m_popupShown))
        return;
    m_activePopup = position;
    removePopup();
    // A false return leaves the popup marked as not shown, so no auto-hide starts.
    if (!m_showPopup || !m_showPopup(position))
        return;
    m_popupShown = true;
    startAutoHide();
}

void DesktopSidebarController::hoverPopup(bool entered)
{
    m_popupHovered = entered;
    if (entered)
        cancelTimer(m_autoHideTimer);
    else
        startAutoHide();
}

void DesktopSidebarController::choosePopupPage(int page)
{
    if (m_actions.selectPage)
        m_actions.selectPage(page);
    removePopup();
}

void DesktopSidebarController::dismissPopup()
{
    m_activePopup.reset();
    removePopup();
}

void DesktopSidebarController::startAutoHide()
{
    cancelTimer(m_autoHideTimer);
    m_autoHideTimer = m_clock->startTimer(runtime::Milliseconds(sidebar::popupAutoHideMs), [this] {
        m_autoHideTimer = 0;
        // The flags are read when the timer fires: a pointer then over the popup or a parent keeps
        // the popup up, and m_popupShown covers a restart by hoverPopup after the popup was
        // removed.
        if (!m_popupHovered && !m_parentHovered && m_popupShown)
            dismissPopup();
    });
}

void DesktopSidebarController::removePopup()
{
    cancelTimer(m_autoHideTimer);
    m_popupHovered = false;
    if (!m_popupShown)
        return;
    // Cleared before the hook, so a call that comes back in while the view takes the popup down
    // returns above.
    m_popupShown = false;
    if (m_removePopup)
        m_removePopup();
}

// Takes the member by reference to zero it; 0 means no timer, so a second cancel does nothing.
void DesktopSidebarController::cancelTimer(int &handle)
{
    if (handle != 0)
        m_clock->cancelTimer(handle);
    handle = 0;
}

} // namespace tavrolo::navigation
