#pragma once

#include "runtime/rx.h"
#include "runtime/service_registry.h"

#include <QPointer>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::navigation {

class InAppShortcut;
class Navigator;

/// One in-app detail window; every change replaces the record by a changed copy.
struct TavroloDetailViewWindow
{
    /// "window_" and the window's number.
    QString id;
    QPointer<QWidget> child;
    /// In the window layer, whose origin is the top-left corner of the main window's content.
    QRectF rect;
    /// Whether the layer animates the move to `rect`.
    bool animate = true;
    QString title;
    /// The window's number: orders the tabs and numbers equal titles.
    int openOrder = 0;
    /// False while hidden to its tab.
    bool isVisible = true;
    /// The agent chat takes the full workspace height.
    bool isAgentChat = false;

    bool operator==(const TavroloDetailViewWindow &) const = default;
};

enum class WindowTabType { active, hidden };

/// The tab of one window, built afresh on every read; tabs are equal when their ids are.
struct WindowTab
{
    QString id;
    QString title;
    WindowTabType type = WindowTabType::active;
    /// The window is the top-most visible one.
    bool isActive = false;
    std::function<void()> onRestore;
    std::function<void()> onFocus;

    bool operator==(const WindowTab &other) const { return id == other.id; }
};

/// The numbered title of the window at `index`: its title bare for the first window of that
/// title in opening order, hidden ones included, then followed by " 2", " 3", ...; "Detail
/// View" for an index outside the list.
[[nodiscard]] QString uniqueWindowTitle(const std::vector<TavroloDetailViewWindow> &windows,
                                        int index);

/// The in-app detail windows of the main window: their list in z-order (bottom first),
/// placement, focus, visibility and titles. Indexes are positions in `windows`; indexes and
/// ids that no window has are ignored. Drawing the windows is the window layer's work.
class TavroloWindowManagerController final : public QObject, public runtime::Lifecycle
{
    Q_OBJECT

public:
    /// The agent chat marks its root widget with this property set to true.
    static constexpr auto agentChatProperty = "tavroloAgentChat";
    static constexpr auto fallbackTitle = "Detail View";

    explicit TavroloWindowManagerController(QObject *parent = nullptr);
    ~TavroloWindowManagerController() override;

    /// Redraws the window layer on every change.
    [[nodiscard]] runtime::Rx<std::vector<TavroloDetailViewWindow>> &windows() { return m_windows; }

    [[nodiscard]] const std::optional<QString> &activeWindowId() const { return m_activeWindowId; }

    /// The size of the layer the windows are drawn in (the main window less its sidebar and top
    /// bar). Once known, new, retiled and cascaded windows are placed by it instead of by the
    /// whole window, so that none reaches past the layer's edges.
    void setLayerArea(QSizeF area) { m_layerArea = area; }

    /// Shows the content (taken) in a new window titled `title`; on a window narrower than
    /// 850 it pushes a full page instead and no window record is made.
    void openInDetailView(QWidget *content, QString title);

    void focusWindow(const QString &id);
    void restoreDetailViewWindow(const QString &id);
    void hideDetailViewWindow(int index);
    void hideDetailViewWindowById(const QString &id);
    void removeDetailViewWindow(int index);
    void removeDetailViewWindowById(const QString &id);
    /// Closes the last record, visible or hidden (Ctrl+W).
    void closeTopDetailView();

    void updateDetailViewPosition(int index, const QRectF &rect, bool animate);
    void updateDetailViewPositionById(const QString &id, const QRectF &rect, bool animate = false);
    [[nodiscard]] std::optional<QRectF> getDetailViewPositionById(const QString &id) const;

    [[nodiscard]] bool isWindowActive(int index) const;
    [[nodiscard]] QString getUniqueWindowTitle(int index) const;

    /// In opening order, hidden windows included.
    [[nodiscard]] std::vector<WindowTab> tabs();

    [[nodiscard]] bool hasTabs() const { return !m_windows().empty(); }

    void restoreTab(const QString &id);
    void setActiveTab(const QString &id);

    /// Registers Ctrl+W.
    void onInit() override;
    void onClose() override;

signals:
    /// The tab bar rebuilds: a window was opened, closed, focused, hidden or restored.
    void buildersNotified();

private:
    [[nodiscard]] int indexOf(const QString &id) const;
    [[nodiscard]] std::optional<QString> topVisibleWindowId() const;
    bool retileVisibleWindowsIfNeeded();
    [[nodiscard]] QRectF workspace(const Navigator *navigator) const;
    void replaceAt(int index, const std::function<void(TavroloDetailViewWindow &)> &change);

    runtime::Rx<std::vector<TavroloDetailViewWindow>> m_windows;
    std::optional<QString> m_activeWindowId;
    int m_counter = 0;
    std::optional<QSizeF> m_layerArea;
    std::unique_ptr<InAppShortcut> m_closeShortcut;
};

} // namespace tavrolo::navigation
