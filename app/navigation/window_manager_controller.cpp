/*
 * Keeps the detail windows as records in one observable list whose order is the z-order, with the
 * last record on top. Opening, hiding and restoring change a record, retile the visible windows,
 * set the active id and only then emit buildersNotified, so the tab bar reads a finished state.
 * Plain moves and resizes go through m_windows alone and emit no signal. Ids stay fixed while
 * indexes shift with focus and removal, so calls by id look up the index at the moment of use.
 */
#include "navigation/window_manager_controller.h"

#include "common/ui_util.h"
#include "navigation/in_app_shortcut.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/navigator.h"
#include "navigation/window_geometry.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <map>

namespace tavrolo::navigation {

namespace {
QSizeF screenSizeWithoutNavigator()
{
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        return screen->size();
    return window_geometry::fallbackScreenSize;
}

bool isAgentChatContent(const QWidget *content)
{
    return content && content->property(TavroloWindowManagerController::agentChatProperty).toBool();
}

// The -1 that indexOf gives for an unknown id fails this check too, which turns calls by id into
// no-ops when the window is gone.
bool validIndex(const std::vector<TavroloDetailViewWindow> &windows, int index)
{
    return index >= 0 && index < static_cast<int>(windows.size());
}
} // namespace

// Counts the windows of the same title opened no later than this one, itself included. With two
// windows "Chart" of openOrder 0 and 2, the second counts 2 and becomes "Chart 2"; once the first
// is removed it counts 1 and is plain "Chart". Because openOrder is compared and not the position,
// raising a window never renumbers titles.
QString uniqueWindowTitle(const std::vector<TavroloDetailViewWindow> &windows, int index)
{
    if (!validIndex(windows, index))
        return QString::fromLatin1(TavroloWindowManagerController::fallbackTitle);
    const TavroloDetailViewWindow &target = windows[static_cast<std::size_t>(index)];
    int count = 0;
    for (const TavroloDetailViewWindow &window : windows) {
        if (window.title == target.title && window.openOrder <= target.openOrder)
            ++count;
    }
    return count <= 1 ? target.title : target.title + QLatin1Char(' ') + QString::number(count);
}

TavroloWindowManagerController::TavroloWindowManagerController(QObject *parent)
    : QObject(parent)
{}

TavroloWindowManagerController::~TavroloWindowManagerController()
{
    // Content the window layer has not taken is still ours.
    for (const TavroloDetailViewWindow &window : m_windows()) {
        // The pointer is null if the widget was already destroyed, and a widget with a parent is
        // deleted by that parent, so deleting in either case would be wrong.
        if (window.child && !window.child->parent())
            delete window.child.data();
    }
}

void TavroloWindowManagerController::openInDetailView(QWidget *content, QString title)
{
    Navigator *navigator = RootNavigatorKey::current();
    // A page push replaces the whole window path: no record, number or notification comes of it,
    // and the counter stays as it is.
    if (navigator && common::isMobileSize(navigator->mediaSize().width())) {
        MobileNavigationHelper::to(content, std::move(title), {.context = navigator->context()});
        return;
    }
    const QRectF workspace = this->workspace(navigator);
    // Read once and stored in the record, so setting the property after opening has no effect on
    // the tiling.
    const bool isAgentChat = isAgentChatContent(content);
    QRectF rect = window_geometry::defaultRect(workspace, isAgentChat);
    // Counted before the new record is added, so the fourth visible window is the first to be
    // cascaded. With a navigator present this rectangle is only a starting value, since the retile
    // below places every visible window again.
    const auto visible = std::ranges::count_if(
        m_windows(), [](const TavroloDetailViewWindow &window) { return window.isVisible; });
    if (visible >= 3)
        rect = window_geometry::cascadeRect(rect, static_cast<int>(visible), workspace);

    // The counter gives both the id and openOrder: the first window is "window_0" with openOrder
    // 0. It only ever grows, so the id of a closed window is not used again by this controller.
    const QString id = QStringLiteral("window_") + QString::number(m_counter);
    m_windows.update([&](std::vector<TavroloDetailViewWindow> &windows) {
        windows.push_back({.id = id,
                           .child = content,
                           .rect = rect,
                           .animate = true,
                           .title = std::move(title),
                           .openOrder = m_counter,
                           .isVisible = true,
                           .isAgentChat = isAgentChat});
    });
    ++m_counter;
    // Has to follow the insertion, or the new window would be left out of the tiling.
    retileVisibleWindowsIfNeeded();
    m_activeWindowId = id;
    emit buildersNotified();
}

// Lays out all visible windows side by side in list order and marks each move as animated. Returns
// false, changing nothing, without a navigator or a visible window. Rectangles the user set by
// dragging are overwritten.
bool TavroloWindowManagerController::retileVisibleWindowsIfNeeded()
{
    const Navigator *navigator = RootNavigatorKey::current();
    if (!navigator)
        return false;
    const QRectF workspace = this->workspace(navigator);
    // The two lists grow in step, so the rectangle at i belongs to the id at i; tiledRects has to
    // return at least one rectangle per flag.
    std::vector<QString> ids;
    std::vector<bool> agentChats;
    for (const TavroloDetailViewWindow &window : m_windows()) {
        if (window.isVisible) {
            ids.push_back(window.id);
            agentChats.push_back(window.isAgentChat);
        }
    }
    if (ids.empty())
        return false;
    const std::vector<QRectF> rects = window_geometry::tiledRects(workspace, agentChats);
    // Each pass is an update of m_windows of its own, so the index is looked up afresh from the
    // id.
    for (std::size_t i = 0; i < ids.size(); ++i)
        updateDetailViewPosition(indexOf(ids[i]), rects[i], true);
    return true;
}

QRectF TavroloWindowManagerController::workspace(const Navigator *navigator) const
{
    // The layer sits beside the sidebar and below the top bar: measured by the whole window,
    // windows would reach past its right and bottom edges.
    if (m_layerArea && !m_layerArea->isEmpty())
        return window_geometry::workspaceRect(*m_layerArea);
    // Used until a non-empty layer area is known: the navigator's size first, then the screen's.
    return window_geometry::workspaceRect(navigator ? navigator->mediaSize()
                                                    : screenSizeWithoutNavigator());
}

// Does not check the index; callers must have done so. The change runs inside update, so it
// reaches the observers of m_windows.
void TavroloWindowManagerController::replaceAt(
    int index, const std::function<void(TavroloDetailViewWindow &)> &change)
{
    m_windows.update([&](std::vector<TavroloDetailViewWindow> &windows) {
        change(windows[static_cast<std::size_t>(index)]);
    });
}

// Emits no buildersNotified, so a drag that calls this on every mouse move does not rebuild the
// tabs.
void TavroloWindowManagerController::updateDetailViewPosition(int index,
                                                              const QRectF &rect,
                                                              bool animate)
{
    if (!validIndex(m_windows(), index))
        return;
    replaceAt(index, [&](TavroloDetailViewWindow &window) {
        window.rect = rect;
        window.animate = animate;
    });
}

void TavroloWindowManagerController::updateDetailViewPositionById(const QString &id,
                                                                  const QRectF &rect,
                                                                  bool animate)
{
    updateDetailViewPosition(indexOf(id), rect, animate);
}

std::optional<QRectF>
TavroloWindowManagerController::getDetailViewPositionById(const QString &id) const
{
    const int index = indexOf(id);
    if (index < 0)
        return std::nullopt;
    return m_windows()[static_cast<std::size_t>(index)].rect;
}

void TavroloWindowManagerController::focusWindow(const QString &id)
{
    const int index = indexOf(id);
    if (index < 0)
        return;
    m_windows.update([index](std::vector<TavroloDetailViewWindow> &windows) {
        const auto it = windows.begin() + index;
        // Moves the record to the end and keeps the order of the others: focusing index 1 of A, B,
        // C, D gives A, C, D, B. Indexes held from before this call may then name other windows.
        std::rotate(it, it + 1, windows.end());
    });
    m_activeWindowId = id;
    emit buildersNotified();
}

// Shows the window at its old place in the z-order; unlike focusWindow it does not raise it.
// Visibility is set before the retile so that the window gets a tile.
void TavroloWindowManagerController::restoreDetailViewWindow(const QString &id)
{
    const int index = indexOf(id);
    if (index < 0)
        return;
    replaceAt(index, [](TavroloDetailViewWindow &window) { window.isVisible = true; });
    m_activeWindowId = id;
    retileVisibleWindowsIfNeeded();
    emit buildersNotified();
}

void TavroloWindowManagerController::hideDetailViewWindow(int index)
{
    if (!validIndex(m_windows(), index))
        return;
    const QString id = m_windows()[static_cast<std::size_t>(index)].id;
    replaceAt(index, [](TavroloDetailViewWindow &window) { window.isVisible = false; });
    // Asked after the window is hidden, so it cannot be its own successor. If no window is left
    // visible, the active id stays on the one just hidden, and its tab is drawn as the last active
    // one.
    const std::optional<QString> top = topVisibleWindowId();
    m_activeWindowId = top.value_or(id);
    if (top)
        retileVisibleWindowsIfNeeded();
    emit buildersNotified();
}

void TavroloWindowManagerController::hideDetailViewWindowById(const QString &id)
{
    hideDetailViewWindow(indexOf(id));
}

void TavroloWindowManagerController::removeDetailViewWindow(int index)
{
    if (!validIndex(m_windows(), index))
        return;
    // Copied out first, because erasing destroys the record. The content goes through deleteLater,
    // so it may itself have asked for the close and still be running its handler. The remaining
    // windows keep their rectangles.
    const QPointer<QWidget> child = m_windows()[static_cast<std::size_t>(index)].child;
    m_windows.update([index](std::vector<TavroloDetailViewWindow> &windows) {
        windows.erase(windows.begin() + index);
    });
    if (child)
        child->deleteLater();
    emit buildersNotified();
}

void TavroloWindowManagerController::removeDetailViewWindowById(const QString &id)
{
    removeDetailViewWindow(indexOf(id));
}

void TavroloWindowManagerController::closeTopDetailView()
{
    if (!m_windows().empty())
        removeDetailViewWindow(static_cast<int>(m_windows().size()) - 1);
}

// Goes by z-order and visibility, not by m_activeWindowId, which can name a hidden window.
bool TavroloWindowManagerController::isWindowActive(int index) const
{
    if (!validIndex(m_windows(), index))
        return false;
    const std::optional<QString> top = topVisibleWindowId();
    return top && *top == m_windows()[static_cast<std::size_t>(index)].id;
}

QString TavroloWindowManagerController::getUniqueWindowTitle(int index) const
{
    return uniqueWindowTitle(m_windows(), index);
}

std::vector<WindowTab> TavroloWindowManagerController::tabs()
{
    const std::optional<QString> top = topVisibleWindowId();
    // Keyed by openOrder, so the tabs come out in opening order and do not jump when focus
    // reorders the records.
    std::multimap<int, WindowTab> byOpenOrder;
    for (int i = 0; i < static_cast<int>(m_windows().size()); ++i) {
        const TavroloDetailViewWindow &window = m_windows()[static_cast<std::size_t>(i)];
        const QString id = window.id;
        byOpenOrder.emplace(
            window.openOrder,
            WindowTab{.id = id,
                      .title = uniqueWindowTitle(m_windows(), i),
                      .type = window.isVisible ? WindowTabType::active : WindowTabType::hidden,
                      .isActive = window.isVisible && top == id,
                      .onRestore = [this, id] { restoreDetailViewWindow(id); },
                      .onFocus = [this, id] { focusWindow(id); }});
    }
    std::vector<WindowTab> result;
    for (auto &[order, tab] : byOpenOrder)
        result.push_back(std::move(tab));
    return result;
}

void TavroloWindowManagerController::restoreTab(const QString &id)
{
    // A local list keeps the callback alive while it runs, even though the call makes listeners
    // rebuild their own tabs.
    const std::vector<WindowTab> all = tabs();
    const auto tab = std::ranges::find(all, id, &WindowTab::id);
    if (tab == all.end())
        return;
    if (tab->type == WindowTabType::hidden)
        tab->onRestore();
    else
        tab->onFocus();
    // Notifies once more, so one tab click leads to two rebuilds of the tab bar.
    setActiveTab(id);
}

// Changes only the remembered id; visibility and z-order stay as they are.
void TavroloWindowManagerController::setActiveTab(const QString &id)
{
    if (indexOf(id) < 0)
        return;
    m_activeWindowId = id;
    emit buildersNotified();
}

// The shortcut exists from here until onClose, and its callback uses this controller.
void TavroloWindowManagerController::onInit()
{
    m_closeShortcut = std::make_unique<InAppShortcut>(
        QKeyCombination(Qt::ControlModifier, Qt::Key_W), [this] { closeTopDetailView(); });
}

void TavroloWindowManagerController::onClose()
{
    m_closeShortcut.reset();
}

int TavroloWindowManagerController::indexOf(const QString &id) const
{
    const auto &windows = m_windows();
    const auto it = std::ranges::find(windows, id, &TavroloDetailViewWindow::id);
    return it == windows.end() ? -1 : static_cast<int>(it - windows.begin());
}

std::optional<QString> TavroloWindowManagerController::topVisibleWindowId() const
{
    const auto &windows = m_windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        if (it->isVisible)
            return it->id;
    }
    return std::nullopt;
}

} // namespace tavrolo::navigation
