#pragma once

#include "ui_kit/lanes/lane_layout.h"
#include "ui_kit/lanes/lane_view_inputs.h"

#include <QHash>
#include <QSet>
#include <QWidget>

#include <memory>
#include <vector>

namespace tavrolo::kit {
class CrossFadeSwitcher;
class PullToRefreshArea;
} // namespace tavrolo::kit

namespace tavrolo::lanes {

class LaneDashboardWidgetWrapper;
class LanePage;

/// A lane-layout dashboard: lanes side by side in balanced columns above 600 wide, one below the
/// other otherwise, each a column of sections of card rows. Everything is derived again from the
/// inputs at each build; the cards are kept per widget id and only move between places, and a
/// place that shows another widget cross-fades. Every change the user makes goes out through the
/// callbacks.
class LaneDashboardView final : public QWidget
{
    Q_OBJECT

public:
    explicit LaneDashboardView(LaneDashboardCallbacks callbacks, QWidget *parent = nullptr);
    ~LaneDashboardView() override;

    void setState(LaneDashboardState state);

    [[nodiscard]] const LaneDashboardState &state() const { return m_state; }

    /// The vertical scrolling of the whole view; the owner scrolls to new cards with it.
    [[nodiscard]] kit::PullToRefreshArea *scrollArea() const { return m_scroll; }

    [[nodiscard]] const LaneViewPlan &plan() const { return m_plan; }

    [[nodiscard]] LaneDashboardWidgetWrapper *cardFor(const QString &widgetId) const;

    /// How many cards were ever made: a card is made once per widget id.
    [[nodiscard]] int cardsMade() const { return m_cardsMade; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    /// What the lanes' own build depends on; the columns holding them are arranged apart.
    struct Shape
    {
        bool stacked = false;
        bool narrowHalves = false;
        bool isMobile = false;

        bool operator==(const Shape &) const = default;
    };

    void rebuild();
    /// A new width: the same places take the new lane width, or everything is built again
    /// when the columns or the widening change.
    void relayout();
    [[nodiscard]] double availableWidth() const;
    void arrangePage();
    [[nodiscard]] Shape shapeOf(const LaneViewPlan &plan) const;
    [[nodiscard]] bool isMobile() const;
    void snapshotChangedPlaces();
    QWidget *placeFor(const DashboardSectionWidget &shown,
                      const LaneBuildContext &context,
                      int laneIndex,
                      int sectionIndex,
                      int position);
    QWidget *buildEmptyState(QWidget *page);
    QWidget *buildLaneWidget(const DashboardLaneRenderable &lane,
                             const LaneBuildContext &context,
                             QWidget *parent);
    void dropUnused(const QSet<QString> &usedCards, const QSet<QString> &usedPlaces);

    std::shared_ptr<const LaneDashboardCallbacks> m_callbacks;
    LaneDashboardState m_state;
    std::shared_ptr<const Widgets> m_widgets;
    std::vector<DashboardLaneRenderable> m_lanes;
    LaneViewPlan m_plan;
    Shape m_shape;
    kit::PullToRefreshArea *m_scroll;
    QWidget *m_shelf;
    LanePage *m_page;
    std::vector<QWidget *> m_laneWidgets;
    QWidget *m_addLane = nullptr;
    QWidget *m_emptyState = nullptr;
    QHash<QString, LaneDashboardWidgetWrapper *> m_cards;
    QHash<QString, kit::CrossFadeSwitcher *> m_places;
    QHash<QString, QString> m_placeShows;
    int m_cardsMade = 0;
    bool m_built = false;
};

} // namespace tavrolo::lanes
