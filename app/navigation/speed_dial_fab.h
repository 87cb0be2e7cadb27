#pragma once

#include "runtime/clock.h"
#include "ui_kit/kit/icons.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QVariantAnimation;

namespace tavrolo::navigation {

struct SpeedDialItem
{
    kit::Icon icon;
    /// Given the dial.
    std::function<void(QWidget *)> action;
};

/// Item i's lift above the main button at expansion t (clamped to 0..1).
[[nodiscard]] double speedDialItemOffset(int index, double t);

/// The narrow layout's speed-dial button: a 56-px round button at the bottom-right corner of a
/// box 200 wide and 200 + 48 per item high, that fans its items out over 200 ms. An item's
/// action runs 50 ms after the dial starts collapsing.
class SpeedDialFab final : public QWidget
{
    Q_OBJECT

public:
    static constexpr runtime::Milliseconds actionDelay{50};

    explicit SpeedDialFab(std::vector<SpeedDialItem> items,
                          std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared(),
                          QWidget *parent = nullptr);
    ~SpeedDialFab() override;

    [[nodiscard]] bool isExpanded() const { return m_expanded; }

    /// The expansion's value, 0 collapsed to 1 expanded.
    [[nodiscard]] double expansion() const;

    /// The main button's tap.
    void toggle();
    /// Item i's tap.
    void tapItem(int index);

    [[nodiscard]] QRectF mainButtonRect() const;
    [[nodiscard]] QRectF itemRect(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void syncMask();

    std::vector<SpeedDialItem> m_items;
    std::shared_ptr<runtime::Clock> m_clock;
    QVariantAnimation *m_animation;
    std::vector<int> m_pendingActions;
    bool m_expanded = false;
};

} // namespace tavrolo::navigation
