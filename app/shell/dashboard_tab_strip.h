#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QHBoxLayout;
class QScrollArea;

namespace tavrolo::home {
class HomePageController;
}

namespace tavrolo::shell {

/// Given the strip, the dashboard's name and its tab's rectangle in window coordinates.
using PillLongPress = std::function<void(QWidget *, const QString &, const QRect &)>;

/// The horizontally scrolling tabs of the home dashboards under the narrow layout's app bar,
/// following the registered HomePageController: a tap switches to the dashboard, a long press
/// asks for its menu; the current dashboard's tab is scrolled to the middle once per change.
class DashboardTabStrip final : public QWidget
{
    Q_OBJECT

public:
    explicit DashboardTabStrip(PillLongPress onPillLongPress, QWidget *parent = nullptr);

    [[nodiscard]] int pillCount() const { return static_cast<int>(m_pills.size()); }

    [[nodiscard]] QWidget *pill(int position) const;

    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }

    /// A long press on the tab at the position, as a pointer's would be.
    void longPressPill(int position);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void sync();
    void scrollToPill(const QString &name, int position);

    std::shared_ptr<home::HomePageController> m_controller;
    PillLongPress m_onPillLongPress;
    QScrollArea *m_scroll;
    QHBoxLayout *m_row;
    std::vector<QPointer<QWidget>> m_pills;
    std::optional<std::pair<QString, int>> m_scrolledTo;
};

} // namespace tavrolo::shell
