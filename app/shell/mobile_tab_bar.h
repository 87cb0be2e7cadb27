#pragma once

#include "navigation/destinations.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::shell {

/// The tab under a point of a bar `width` wide with `count` equal tabs; none outside.
[[nodiscard]] std::optional<int> mobileTabAt(double x, double width, int count);

/// The narrow layout's bottom tab bar, 60 high: one glyph per destination, labels hidden
/// (they are the tooltips and accessible names), the highlighted one in the primary colour.
class MobileTabBar final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barHeight = 60;

    MobileTabBar(std::vector<navigation::TavroloDestination> destinations,
                 int selectedIndex,
                 std::function<void(int)> onTap,
                 QWidget *parent = nullptr);

    void setDestinations(std::vector<navigation::TavroloDestination> destinations);
    void setSelectedIndex(int index);

    [[nodiscard]] int selectedIndex() const { return m_selected; }

    [[nodiscard]] int count() const { return static_cast<int>(m_destinations.size()); }

    [[nodiscard]] const std::vector<navigation::TavroloDestination> &destinations() const
    {
        return m_destinations;
    }

    /// Taps the tab at the position, as a pointer would.
    void tap(int position);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;

private:
    std::vector<navigation::TavroloDestination> m_destinations;
    int m_selected;
    std::function<void(int)> m_onTap;
};

} // namespace tavrolo::shell
