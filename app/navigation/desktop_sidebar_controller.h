#pragma once

#include "navigation/destinations.h"
#include "runtime/clock.h"

#include <QObject>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::navigation {

/// What the desktop sidebar asks of the shell.
struct DesktopSidebarActions
{
    std::function<void(int)> selectPage{};
    /// The footer's Settings; without it the footer shows no Settings.
    std::function<void()> openSettings{};
    /// Flips between the collapsed and the expanded form; the shell answers with setCollapsed.
    std::function<void()> toggle{};
};

/// The desktop sidebar's state without widgets: the animation value v, open parents, the
/// sub-page popup's position and its auto-hide, and the page each click selects. The view
/// installs the popup hooks and feeds pointer events.
class DesktopSidebarController final : public QObject
{
    Q_OBJECT

public:
    /// Shows the popup beside the item at a position; false when the item has no rectangle.
    using ShowPopup = std::function<bool(int)>;

    DesktopSidebarController(std::vector<TavroloDestination> destinations,
                             int selectedPage,
                             bool collapsed,
                             DesktopSidebarActions actions,
                             std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared());
    ~DesktopSidebarController() override;

    void setPopupHooks(ShowPopup show, std::function<void()> remove);

    /// Which pages have a screen to show; a destination of another page is not shown, nor a
    /// parent none of whose sub pages is. Without one every page is shown.
    void setPageFilter(std::function<bool(int page)> isPageShown);

    /// Whether the item at a position is shown: a leaf whose page passes the filter, a parent
    /// with a shown sub item.
    [[nodiscard]] bool isItemShown(int position) const;
    [[nodiscard]] bool isSubItemShown(int position, int subIndex) const;
    /// The shown sub items of a parent, by their index among its children.
    [[nodiscard]] std::vector<int> shownSubItems(int position) const;

    [[nodiscard]] const std::vector<TavroloDestination> &destinations() const
    {
        return m_destinations;
    }

    [[nodiscard]] int selectedPage() const { return m_selectedPage; }

    void setSelectedPage(int page);

    [[nodiscard]] bool isCollapsed() const { return m_collapsed; }

    /// The shell's new form; the view animates v towards it. Expanding removes the popup.
    void setCollapsed(bool collapsed);

    [[nodiscard]] double value() const { return m_value; }

    void setValue(double v);

    [[nodiscard]] bool isExpandedForm() const;
    [[nodiscard]] bool isItemSelected(int position) const;
    [[nodiscard]] bool isSubItemSelected(int position, int subIndex) const;
    /// The item's sub items are shown.
    [[nodiscard]] bool isItemOpen(int position) const;

    void clickItem(int position);
    void clickSubItem(int position, int subIndex);
    void clickSettings();
    /// A click on the collapsed sidebar that no control took.
    void clickBackground();
    void hoverItem(int position, bool entered);

    [[nodiscard]] std::optional<int> activePopup() const { return m_activePopup; }

    [[nodiscard]] bool isPopupShown() const { return m_popupShown; }

    /// Pointer over the popup: entering cancels the auto-hide, leaving restarts it.
    void hoverPopup(bool entered);
    void choosePopupPage(int page);
    /// Removes the popup (disposal and the dismiss rules).
    void dismissPopup();

signals:
    /// Items, selection, open parents or v changed.
    void changed();
    /// The form to animate to: true collapses.
    void collapsedChanged(bool collapsed);

private:
    void showPopupFor(int position);
    void removePopup();
    void startAutoHide();
    void cancelTimer(int &handle);
    [[nodiscard]] bool hasChildren(int position) const;

    std::vector<TavroloDestination> m_destinations;
    int m_selectedPage;
    bool m_collapsed;
    double m_value;
    DesktopSidebarActions m_actions;
    std::shared_ptr<runtime::Clock> m_clock;
    std::map<int, bool> m_openParents;
    std::optional<int> m_activePopup;
    bool m_popupShown = false;
    bool m_popupHovered = false;
    bool m_parentHovered = false;
    int m_autoHideTimer = 0;
    int m_leaveTimer = 0;
    ShowPopup m_showPopup;
    std::function<void()> m_removePopup;
    std::function<bool(int)> m_isPageShown;
};

} // namespace tavrolo::navigation
