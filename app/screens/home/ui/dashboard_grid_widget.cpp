#include "screens/home/ui/dashboard_grid_widget.h"

#include "features/home/home_page_controller.h"
#include "runtime/tasks.h"
#include "screens/home/ui/dashboard_grid_canvas.h"
#include "screens/home/ui/home_dashboard_card.h"
#include "ui_kit/dashboard_cards/dashboard_widget_with_action_buttons.h"
#include "ui_kit/dashboard_cards/empty_dashboard_state.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/motion.h"
#include "ui_kit/kit/overlay/overlay_drag_controller.h"
#include "ui_kit/kit/overlay/overlay_host.h"

#include <QElapsedTimer>
#include <QGraphicsOpacityEffect>
#include <QMouseEvent>
#include <QPropertyAnimation>
#include <QRegion>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QTimer>
#include <QVBoxLayout>
#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <cmath>

namespace tavrolo::home {

namespace {

using widget_spec::TavroloWidgetSpecV2;

/// The card's "Widget actions" corner stays clickable above the drag handle.
constexpr int actionCorner = 44;
constexpr int extraEditRows = 2;
constexpr double dimmedWhileDragged = 0.35;
/// Cards are built on the window's thread (their tiles' widgets and charts): past this much
/// building in one turn of the event loop the rest wait for the next turn, so that a dashboard
/// of heavy tiles appears without freezing the window. The turn also lays out and paints what
/// it built, and its first card may run past the budget: a quarter of a frame keeps the whole
/// turn within one (at 8 ms a dashboard switch held the window for 16 to 23 ms).
constexpr qint64 cardBuildBudgetMs = 4;

bool sameButLayout(const TavroloWidgetSpecV2 &a, const TavroloWidgetSpecV2 &b)
{
    return a.copyWithLayout([&b](widget_spec::WidgetLayout &layout) { layout = b.layout(); }) == b;
}

/// Catches presses over a card in edit mode, except over its actions corner.
class DragHandle final : public QWidget
{
public:
    explicit DragHandle(QWidget *parent)
        : QWidget(parent)
    {
        setObjectName(QStringLiteral("gridDragHandle"));
        setCursor(Qt::SizeAllCursor);
        setMouseTracking(true);
    }

protected:
    void resizeEvent(QResizeEvent * /*event*/) override
    {
        QRegion area(rect());
        area -= QRegion(width() - actionCorner, 0, actionCorner, actionCorner);
        setMask(area);
    }
};

} // namespace

/// The grid's scroll area as the controller scrolls it to a widget.
class GridScrollView final : public DashboardScrollView
{
public:
    explicit GridScrollView(QScrollArea *scroll)
        : m_scroll(scroll)
    {}

    [[nodiscard]] std::optional<double> viewportHeight() const override
    {
        if (!m_scroll || !m_scroll->viewport()->isVisible())
            return std::nullopt;
        return m_scroll->viewport()->height();
    }

    [[nodiscard]] std::optional<double> minScrollExtent() const override
    {
        return m_scroll ? std::optional<double>(m_scroll->verticalScrollBar()->minimum())
                        : std::nullopt;
    }

    [[nodiscard]] std::optional<double> maxScrollExtent() const override
    {
        return m_scroll ? std::optional<double>(m_scroll->verticalScrollBar()->maximum())
                        : std::nullopt;
    }

    [[nodiscard]] double offset() const override
    {
        return m_scroll ? m_scroll->verticalScrollBar()->value() : 0.0;
    }

    QCoro::Task<void> animateTo(double target) override
    {
        if (!m_scroll)
            co_return;
        QPointer<QScrollBar> bar = m_scroll->verticalScrollBar();
        auto *animation = new QPropertyAnimation(bar, "value", bar);
        animation->setDuration(400);
        animation->setEasingCurve(QEasingCurve::InOutCubic);
        animation->setEndValue(static_cast<int>(std::lround(target)));
        animation->start(QAbstractAnimation::DeleteWhenStopped);
        co_await qCoro(animation, &QAbstractAnimation::finished);
    }

    void jumpTo(double target) override
    {
        if (m_scroll)
            m_scroll->verticalScrollBar()->setValue(static_cast<int>(std::lround(target)));
    }

private:
    QPointer<QScrollArea> m_scroll;
};

struct DashboardGridWidget::Tile
{
    TavroloWidgetSpecV2 widget;
    QWidget *frame = nullptr;
    DashboardWidgetWithActionButtons *card = nullptr;
    DragHandle *handle = nullptr;
    QPointer<QPropertyAnimation> motion;

    ~Tile() { delete frame; }
};

DashboardGridWidget::DashboardGridWidget(DashboardGridInputs inputs, QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_frame(new QVBoxLayout(this))
    , m_stack(new QStackedLayout)
    , m_loading(new QWidget(this))
    , m_scroll(new QScrollArea(this))
    , m_canvas(new DashboardGridCanvas)
    , m_scrollView(std::make_unique<GridScrollView>(m_scroll))
    // The slices of building and destroying cards take turns of the queue the tiles' rows take:
    // each slice, and each tile's rows, then runs in a pass of the loop of its own with its
    // paint, where zero timers of their own all ran in one pass, one frame, together.
    , m_buildTurn(runtime::ServiceRegistry::instance().tryFind<runtime::TurnQueue>(),
                  [this] { placeTiles(false, true); })
    , m_retireTurn(runtime::ServiceRegistry::instance().tryFind<runtime::TurnQueue>(),
                   [this] { destroyRetired(); })
{
    setObjectName(QStringLiteral("dashboardGrid"));
    auto *spinnerLayout = new QVBoxLayout(m_loading);
    auto *spinner =
        new kit::TavroloIconSvgBouncySpinAnimated(kit::TavroloSvgVariant::Bike, m_loading);
    spinner->setObjectName(QStringLiteral("dashboardGridLoading"));
    spinnerLayout->addWidget(spinner, 0, Qt::AlignCenter);
    m_scroll->setObjectName(QStringLiteral("dashboardGridScroll"));
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setWidget(m_canvas);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_canvas->setAutoFillBackground(false);
    m_scroll->viewport()->installEventFilter(this);
    m_stack->addWidget(m_loading);
    m_stack->addWidget(m_scroll);
    m_frame->setSpacing(0);
    m_frame->addLayout(m_stack);
    m_frame->setContentsMargins(0, 0, 0, static_cast<int>(std::ceil(m_inputs.bottomInset)));
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        placeTiles(false);
    });
    HomePageController &home = *m_inputs.controller;
    connect(&home.selectedDashboard, &runtime::RxNotifier::changed, this, [this] { rebuild(); });
    connect(&home.isLoading, &runtime::RxNotifier::changed, this, [this] { rebuild(); });
    connect(&home.isEditing, &runtime::RxNotifier::changed, this, [this] { syncEditing(); });
    rebuild();
}

DashboardGridWidget::~DashboardGridWidget()
{
    m_inputs.controller->gridScrollController.detach(m_scrollView.get());
    m_inputs.controller->shownGridColumns.set(std::nullopt);
    m_tiles.clear();
    m_retired.clear();
}

DashboardWidgetWithActionButtons *DashboardGridWidget::cardOf(const QString &widgetId) const
{
    const auto found = m_tiles.find(widgetId);
    return found == m_tiles.end() ? nullptr : found->second->card;
}

QWidget *DashboardGridWidget::dragHandleOf(const QString &widgetId) const
{
    const auto found = m_tiles.find(widgetId);
    if (found == m_tiles.end() || !found->second->handle->isVisibleTo(found->second->frame))
        return nullptr;
    return found->second->handle;
}

std::optional<TavroloWidgetSpecV2> DashboardGridWidget::widgetOf(const QString &id) const
{
    for (const TavroloWidgetSpecV2 &widget : m_inputs.controller->currentDashboardWidgets()) {
        if (widget.id() == id)
            return widget;
    }
    return std::nullopt;
}

void DashboardGridWidget::rebuild()
{
    HomePageController &home = *m_inputs.controller;
    const QString name = home.selectedDashboardName();
    if (name != m_dashboardName) {
        // Another dashboard: fresh cards, while remembered positions of the widgets it shares
        // stay. The old cards are hidden now and destroyed over the next turns, after the new
        // ones are built.
        retireTiles();
        m_drag.reset();
        m_dashboardName = name;
    }
    if (home.isLoading.value()) {
        m_stack->setCurrentWidget(m_loading);
        return;
    }
    if (home.currentDashboardWidgets().empty()) {
        m_tiles.clear();
        if (!m_empty) {
            m_empty = new dashboard_cards::EmptyDashboardState(
                {.creatorBuilder = m_inputs.emptyStateBuilder,
                 .onAddWidget = m_inputs.onAddWidget,
                 .title = QStringLiteral("No widgets yet"),
                 .addWidgetLabel = QStringLiteral("Add widget"),
                 .addLaneLabel = QStringLiteral("+ Add Lane")},
                this);
            m_empty->setObjectName(QStringLiteral("emptyDashboardState"));
            m_stack->addWidget(m_empty);
        }
        m_stack->setCurrentWidget(m_empty);
        return;
    }
    m_stack->setCurrentWidget(m_scroll);
    layoutItems(true);
}

void DashboardGridWidget::setBottomInset(double inset)
{
    if (inset == m_inputs.bottomInset)
        return;
    m_inputs.bottomInset = inset;
    // The band under the docked composer is no part of the scroll area: a card never stands
    // under the composer, scrolled or not.
    m_frame->setContentsMargins(0, 0, 0, static_cast<int>(std::ceil(inset)));
    layoutItems(false);
}

void DashboardGridWidget::layoutItems(bool animate)
{
    HomePageController &home = *m_inputs.controller;
    const double width = m_scroll->viewport()->width();
    if (width <= 0)
        return;
    const int columns = m_engine.columnsForWidth(width);
    home.shownGridColumns.set(columns);
    const auto widgets = home.currentDashboardWidgets();
    m_engine.syncItems(widgets, columns);
    m_geometry = GridGeometry{.width = width,
                              .columns = columns,
                              .slotHeight = GridEngine::calculateSlotHeight(widgets, width)};
    const double extra =
        home.isEditing.value() ? extraEditRows * (m_geometry.slotHeight + GridGeometry::gap) : 0;
    const double content = m_geometry.contentHeight(m_engine.items()) + extra;
    m_canvas->setGeometryRules(m_geometry, m_engine.items());
    m_canvas->setEditing(home.isEditing.value());
    m_canvas->resize(static_cast<int>(width),
                     static_cast<int>(std::max<double>(content, m_scroll->viewport()->height())));
    placeTiles(animate);
}

void DashboardGridWidget::placeTiles(bool animate, bool inBuildTurn)
{
    if (m_stack->currentWidget() != m_scroll)
        return;
    const double top = m_scroll->verticalScrollBar()->value();
    const auto near = m_engine.itemsNear(m_geometry, top, m_scroll->viewport()->height());
    // Cards far from the view are let go, except the one being dragged.
    for (auto it = m_tiles.begin(); it != m_tiles.end();) {
        const bool keep = (m_drag && m_drag->widgetId == it->first)
                          || std::any_of(near.begin(), near.end(), [&](const GridItem &item) {
                                 return item.id == it->first;
                             });
        it = keep ? std::next(it) : m_tiles.erase(it);
    }
    const kit::Motion motion = kit::Motion::of(kit::MotionKind::GridPlacement);
    // The cards in view are built first.
    const double viewBottom = top + m_scroll->viewport()->height();
    std::vector<GridItem> order = near;
    std::stable_partition(order.begin(), order.end(), [&](const GridItem &item) {
        const QRectF rect = m_geometry.rectOf(item.place);
        return rect.bottom() >= top && rect.top() <= viewBottom;
    });
    QElapsedTimer building;
    building.start();
    // A turn whose building was cut short builds no more, however often it places the cards.
    // Nor does the show that first lays the grid out (its view not visible yet): that pass also
    // paints the whole window for the first time, and the cards follow in a turn of their own.
    const bool turnSpent =
        m_buildTurn.isActive() || (!inBuildTurn && !m_scroll->viewport()->isVisible());
    bool builtOne = false;
    bool deferred = false;
    // The next card is taken to cost what the dearest one of this turn did: it is built only
    // when that still fits the budget, so a turn ends before its budget instead of a card past it.
    qint64 dearestCardNs = 0;
    for (const GridItem &item : order) {
        const auto widget = widgetOf(item.id);
        if (!widget)
            continue;
        auto found = m_tiles.find(item.id);
        // A widget changed beyond its place gets a new card; a moved one keeps its card.
        if (found != m_tiles.end() && !sameButLayout(found->second->widget, *widget)) {
            m_tiles.erase(found);
            found = m_tiles.end();
        }
        const QRect target = m_geometry.rectOf(item.place).toAlignedRect();
        if (found == m_tiles.end()) {
            const qint64 spentNs = building.nsecsElapsed();
            if (turnSpent
                || (builtOne && spentNs + dearestCardNs > cardBuildBudgetMs * 1'000'000)) {
                deferred = true;
                continue;
            }
            (void)buildCard(*widget);
            dearestCardNs = std::max(dearestCardNs, building.nsecsElapsed() - spentNs);
            builtOne = true;
            m_tiles.at(item.id)->frame->setGeometry(target);
            continue;
        }
        Tile &tile = *found->second;
        tile.widget = *widget;
        if (tile.frame->geometry() == target)
            continue;
        if (tile.motion)
            tile.motion->stop();
        if (!animate || motion.duration.count() == 0) {
            tile.frame->setGeometry(target);
            continue;
        }
        auto *move = new QPropertyAnimation(tile.frame, "geometry", tile.frame);
        move->setDuration(static_cast<int>(motion.duration.count()));
        move->setEasingCurve(motion.easing);
        move->setEndValue(target);
        move->start(QAbstractAnimation::DeleteWhenStopped);
        tile.motion = move;
    }
    if (deferred && !m_buildTurn.isActive())
        m_buildTurn.start();
}

void DashboardGridWidget::retireTiles()
{
    for (auto &[id, tile] : m_tiles) {
        if (tile->motion)
            tile->motion->stop();
        tile->frame->hide();
        m_retired.push_back(std::move(tile));
    }
    m_tiles.clear();
    if (!m_retired.empty() && !m_retireTurn.isActive())
        m_retireTurn.start();
}

void DashboardGridWidget::destroyRetired()
{
    // Cards still to be built go first: they are what the user waits for.
    if (m_buildTurn.isActive()) {
        m_retireTurn.start();
        return;
    }
    QElapsedTimer destroying;
    destroying.start();
    while (!m_retired.empty() && destroying.elapsed() < cardBuildBudgetMs)
        m_retired.pop_back();
    if (!m_retired.empty())
        m_retireTurn.start();
}

QWidget *DashboardGridWidget::buildCard(const TavroloWidgetSpecV2 &widget)
{
    auto tile = std::make_unique<Tile>();
    tile->widget = widget;
    tile->frame = new QWidget(m_canvas);
    tile->frame->setObjectName(QStringLiteral("gridItem-") + widget.id());
    const HomeDashboardActions &actions = m_inputs.actions;
    HomeCardActions cardActions = homeCardActions(m_inputs.controller, actions);
    tile->card =
        new DashboardWidgetWithActionButtons({.widget = widget,
                                              .tileBuilder = m_inputs.tileBuilder,
                                              .actions = std::move(cardActions),
                                              .onShowFullScreen = actions.onShowFullScreen,
                                              .isEditing = m_inputs.controller->isEditing.value()},
                                             tile->frame);
    tile->handle = new DragHandle(tile->frame);
    tile->handle->installEventFilter(this);
    tile->handle->setVisible(m_inputs.controller->isEditing.value());
    tile->handle->raise();
    QWidget *frame = tile->frame;
    frame->installEventFilter(this);
    frame->show();
    m_tiles[widget.id()] = std::move(tile);
    return frame;
}

void DashboardGridWidget::syncEditing()
{
    const bool editing = m_inputs.controller->isEditing.value();
    if (!editing && m_drag)
        kit::OverlayDragController::of(this)->cancel();
    for (auto &[id, tile] : m_tiles) {
        tile->card->setEditing(editing);
        tile->handle->setVisible(editing);
        tile->handle->raise();
    }
    layoutItems(false);
}

std::optional<GridPlacement>
DashboardGridWidget::previewDrag(const QString &widgetId, GridDragMode mode, QPointF travel)
{
    const auto item = std::find_if(m_engine.items().begin(),
                                   m_engine.items().end(),
                                   [&](const GridItem &each) { return each.id == widgetId; });
    if (item == m_engine.items().end())
        return std::nullopt;
    const GridPlacement start = m_drag ? m_drag->start : item->place;
    const auto landed =
        m_engine.fitPlacement(widgetId, draggedPlacement(start, mode, travel, m_geometry));
    m_canvas->setDropHighlight(landed ? std::optional(m_geometry.rectOf(*landed)) : std::nullopt);
    return landed;
}

void DashboardGridWidget::beginDrag(const QString &widgetId,
                                    QPointF pressGlobal,
                                    QPointF pressInCanvas)
{
    if (!m_inputs.controller->isEditing.value())
        return;
    const auto item = std::find_if(m_engine.items().begin(),
                                   m_engine.items().end(),
                                   [&](const GridItem &each) { return each.id == widgetId; });
    const auto tile = m_tiles.find(widgetId);
    if (item == m_engine.items().end() || tile == m_tiles.end())
        return;
    const GridDragMode mode =
        gridDragModeAt(QRectF(tile->second->frame->geometry()), pressInCanvas);
    m_drag = Drag{widgetId, item->place, mode, pressInCanvas};
    auto *fade = new QGraphicsOpacityEffect(tile->second->card);
    fade->setOpacity(dimmedWhileDragged);
    tile->second->card->setGraphicsEffect(fade);
    // The pointer's travel is measured in the overlay host, where the drag reports it.
    const QPointF pressHost = kit::OverlayHost::of(this)->mapFromGlobal(pressGlobal);
    kit::OverlayDragController::of(this)->begin(
        tile->second->handle,
        pressGlobal,
        {.moved = [this, widgetId, mode, pressHost](
                      QPointF at) { (void)previewDrag(widgetId, mode, at - pressHost); },
         .dropped =
             [this, widgetId, mode, pressHost](QPointF at) {
                 finishDrag(widgetId, previewDrag(widgetId, mode, at - pressHost));
             },
         .cancelled = [this, widgetId] { finishDrag(widgetId, std::nullopt); }},
        {.showPicture = mode.isMove()});
}

void DashboardGridWidget::finishDrag(const QString &widgetId, std::optional<GridPlacement> landed)
{
    m_drag.reset();
    m_canvas->setDropHighlight(std::nullopt);
    if (const auto tile = m_tiles.find(widgetId); tile != m_tiles.end())
        tile->second->card->setGraphicsEffect(nullptr);
    if (!landed)
        return;
    HomePageController &home = *m_inputs.controller;
    const auto placed = m_engine.drop(widgetId, *landed);
    if (!placed) {
        layoutItems(true);
        return;
    }
    const auto written = m_engine.positionChanged(
        widgetId, *placed, home.currentDashboardWidgets(), home.isEditing.value());
    if (written)
        home.updateWidget(*written, widgetId);
    else
        layoutItems(true);
}

void DashboardGridWidget::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_inputs.controller->gridScrollController.attach(m_scrollView.get());
}

void DashboardGridWidget::hideEvent(QHideEvent *event)
{
    m_inputs.controller->gridScrollController.detach(m_scrollView.get());
    QWidget::hideEvent(event);
}

bool DashboardGridWidget::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize) {
        layoutItems(false);
        return false;
    }
    if (event->type() == QEvent::Resize) {
        for (auto &[id, tile] : m_tiles) {
            if (watched != tile->frame)
                continue;
            tile->card->setGeometry(tile->frame->rect());
            tile->handle->setGeometry(tile->frame->rect());
        }
        return false;
    }
    if (event->type() != QEvent::MouseButtonPress)
        return false;
    const auto *press = static_cast<QMouseEvent *>(event);
    if (press->button() != Qt::LeftButton)
        return false;
    for (auto &[id, tile] : m_tiles) {
        if (watched != tile->handle)
            continue;
        beginDrag(id,
                  press->globalPosition(),
                  tile->handle->mapTo(m_canvas, press->position().toPoint()));
        return true;
    }
    return false;
}

} // namespace tavrolo::home
