#pragma once

#include "navigation/window_manager_controller.h"

#include <QWidget>

#include <optional>
#include <vector>

namespace tavrolo::navigation {

/// The strip of tabs of the open detail windows, visible or hidden, under the desktop top bar.
/// It reads the controller again only on its explicit notifications, not on moves; it takes
/// no height without windows or on a mobile-size window. A click restores the tab's window.
class WindowTabBarWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit WindowTabBarWidget(TavroloWindowManagerController &controller,
                                QWidget *parent = nullptr);

    /// How often the tabs were read from the controller.
    [[nodiscard]] int rebuildCount() const { return m_rebuilds; }

    [[nodiscard]] const std::vector<WindowTab> &tabs() const { return m_tabs; }

    [[nodiscard]] const std::vector<double> &tabWidths() const { return m_widths; }

    /// The tab's title as drawn: whole, or cut with an ellipsis at the widest tab.
    [[nodiscard]] QString shownTitle(std::size_t index) const;

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void rebuild();
    void applyHeight();
    [[nodiscard]] double rowWidth() const;

    TavroloWindowManagerController &m_controller;
    std::vector<WindowTab> m_tabs;
    std::vector<double> m_widths;
    std::optional<QString> m_activeId;
    std::optional<int> m_hovered;
    double m_scroll = 0.0;
    int m_rebuilds = 0;
};

} // namespace tavrolo::navigation
