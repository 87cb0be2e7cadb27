#pragma once

#include <QScrollArea>
#include <qcoro/qcorotask.h>

#include <functional>

class QTimer;
class QVariantAnimation;

namespace tavrolo::kit {

/// The pull of a pull-to-refresh gesture as pure rules.
struct PullToRefreshRules
{
    static constexpr double indicatorRest = 40; ///< the indicator's top while refreshing
    static constexpr double strokeWidth = 2.5;
    static constexpr double indicatorSize = 36;
    static constexpr double armedAt = 80; ///< a pull this long refreshes when let go

    /// The indicator's top for a pull: it follows the pull (slowed) and stops at its rest.
    [[nodiscard]] static double indicatorTop(double pull);
    /// How far the arc is drawn, 0 to 1.
    [[nodiscard]] static double progress(double pull);

    [[nodiscard]] static bool isArmed(double pull) { return pull >= armedAt; }
};

/// A vertical scroll area whose content can be pulled down from its top edge to refresh: a pull
/// that starts with the content scrolled to the top shows a round indicator, and letting go
/// past the armed distance runs onRefresh while the indicator spins 40 below the top.
class PullToRefreshArea final : public QScrollArea
{
    Q_OBJECT

public:
    explicit PullToRefreshArea(QWidget *parent = nullptr);

    /// None: the area does not pull.
    void setOnRefresh(std::function<QCoro::Task<void>()> onRefresh);

    [[nodiscard]] bool isRefreshing() const { return m_refreshing; }

    [[nodiscard]] double pull() const { return m_pull; }

    [[nodiscard]] QWidget *indicator() const { return m_indicator; }

    /// What a drag or the wheel does: a pull of `distance` so far, then letting go.
    void pullBy(double distance);
    void release();

protected:
    bool viewportEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] bool atTopEdge() const;
    void placeIndicator();
    QCoro::Task<void> refresh();

    std::function<QCoro::Task<void>()> m_onRefresh;
    QWidget *m_indicator;
    QVariantAnimation *m_spin;
    QTimer *m_wheelIdle;
    double m_pull = 0;
    bool m_dragging = false;
    double m_dragStartY = 0;
    bool m_refreshing = false;
};

} // namespace tavrolo::kit
