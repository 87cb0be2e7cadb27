#pragma once

#include "features/home/grid_engine.h"
#include "features/home/home_dashboard_actions.h"
#include "runtime/turn_queue.h"

#include <QTimer>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QScrollArea;
class QStackedLayout;
class QVBoxLayout;

namespace tavrolo::home {

class DashboardGridCanvas;
class GridScrollView;
class HomePageController;
class DashboardWidgetWithActionButtons;

struct DashboardGridInputs
{
    std::shared_ptr<HomePageController> controller;
    /// Edit, full screen, copy, copy with additions (plain and at a position) and attach.
    HomeDashboardActions actions;
    /// The tile of a widget, put into its card.
    std::function<QWidget *(QWidget *parent, const widget_spec::TavroloWidgetSpecV2 &)>
        tileBuilder{};
    /// Shown alone, centred, when the dashboard has no widgets.
    std::function<QWidget *(QWidget *parent)> emptyStateBuilder{};
    std::function<void()> onAddWidget{};
    double bottomInset = 0;
};

/// A grid dashboard on the desktop: the selected dashboard's widgets as cards placed by slots
/// in a scroll area. Columns and slot height follow the width (GridEngine); only the cards
/// within 500 px of the visible part are built, those in view first, a few milliseconds of
/// building per turn of the event loop. In edit mode the slots are outlined and a card
/// is moved by dragging it, or resized by dragging within 20 px of an edge; every drop is
/// written to the widget's layout. The grid publishes its column count to the controller
/// while it is shown.
class DashboardGridWidget final : public QWidget
{
    Q_OBJECT

public:
    explicit DashboardGridWidget(DashboardGridInputs inputs, QWidget *parent = nullptr);
    ~DashboardGridWidget() override;

    [[nodiscard]] const GridEngine &engine() const { return m_engine; }

    /// The band kept free at the bottom (the docked composer's height): the scroll area ends
    /// above it, so that no card stands under the composer.
    void setBottomInset(double inset);

    [[nodiscard]] const GridGeometry &geometryNow() const { return m_geometry; }

    [[nodiscard]] QScrollArea *scrollArea() const { return m_scroll; }

    /// The built card of a widget; none when it is out of reach or absent.
    [[nodiscard]] DashboardWidgetWithActionButtons *cardOf(const QString &widgetId) const;

    /// The area that takes drags over a card in edit mode; none outside edit mode.
    [[nodiscard]] QWidget *dragHandleOf(const QString &widgetId) const;

    /// One step of a drag (the pointer's travel from the press): the placement it would land
    /// on, which is drawn as the drop highlight.
    std::optional<GridPlacement>
    previewDrag(const QString &widgetId, GridDragMode mode, QPointF travel);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Tile;

    void rebuild();
    void layoutItems(bool animate);
    /// Places the built cards and builds the missing ones near the view, within the turn's
    /// budget. Outside a build turn, a grid not yet shown (its own show lays it out) builds
    /// none: its first frame goes without cards, which follow a turn later.
    void placeTiles(bool animate, bool inBuildTurn = false);
    void syncEditing();
    /// Hides the cards of the dashboard left and leaves their destruction for later turns.
    void retireTiles();
    void destroyRetired();
    void beginDrag(const QString &widgetId, QPointF pressGlobal, QPointF pressInCanvas);
    void finishDrag(const QString &widgetId, std::optional<GridPlacement> landed);
    [[nodiscard]] QWidget *buildCard(const widget_spec::TavroloWidgetSpecV2 &widget);
    [[nodiscard]] std::optional<widget_spec::TavroloWidgetSpecV2> widgetOf(const QString &id) const;

    DashboardGridInputs m_inputs;
    GridEngine m_engine;
    GridGeometry m_geometry;
    /// Holds the stack above the band kept for the docked composer.
    QVBoxLayout *m_frame;
    QStackedLayout *m_stack;
    QWidget *m_loading;
    QWidget *m_empty = nullptr;
    QScrollArea *m_scroll;
    DashboardGridCanvas *m_canvas;
    std::unique_ptr<GridScrollView> m_scrollView;
    std::map<QString, std::unique_ptr<Tile>> m_tiles;
    QString m_dashboardName;
    /// Builds the cards left for a later turn of the event loop.
    runtime::QueuedCall m_buildTurn;
    /// Hidden cards of the dashboard shown before, destroyed a few at a time.
    std::vector<std::unique_ptr<Tile>> m_retired;
    runtime::QueuedCall m_retireTurn;

    struct Drag
    {
        QString widgetId;
        GridPlacement start;
        GridDragMode mode;
        QPointF pressInCanvas;
    };

    std::optional<Drag> m_drag;
};

} // namespace tavrolo::home
