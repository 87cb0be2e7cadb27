/*
 * Turns the dashboard state into lanes on a scrolling page and keeps them fitted to the width.
 * setState runs rebuild, which derives lanes and plan, makes new lane widgets and gives them a
 * provider that ends in placeFor, where a slot gets its card. A resize of the viewport runs
 * relayout, which only rearranges the page unless the shape has changed. Cards are kept by widget
 * id and places by position, so both outlive the lane widgets: rebuild parks the places on a
 * hidden shelf while the old lanes go, then drops whatever the new build left unused.
 */
#include "ui_kit/lanes/lane_dashboard_view.h"

#include "ui_kit/dashboard_cards/empty_dashboard_state.h"
#include "ui_kit/kit/cross_fade_switcher.h"
#include "ui_kit/kit/form_factor.h"
#include "ui_kit/kit/pull_to_refresh_area.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/window_metrics.h"
#include "ui_kit/lanes/dashboard_lane_widget.h"
#include "ui_kit/lanes/lane_dashboard_widget_wrapper.h"
#include "ui_kit/lanes/lane_page.h"

#include <QSet>
#include <QVBoxLayout>

#include <utility>

namespace tavrolo::lanes {

namespace {

// Names a spot on the page, not the widget in it: lane 2, section 0, position 1 gives "2/0/1". The
// slashes keep 1/11/0 and 11/1/0 apart.
QString placeKey(int laneIndex, int sectionIndex, int position)
{
    return QStringLiteral("%1/%2/%3").arg(laneIndex).arg(sectionIndex).arg(position);
}

} // namespace

// The callbacks sit behind a shared pointer so that button handlers can hold them without holding
// the view.
LaneDashboardView::LaneDashboardView(LaneDashboardCallbacks callbacks, QWidget *parent)
    : QWidget(parent)
    , m_callbacks(std::make_shared<const LaneDashboardCallbacks>(std::move(callbacks)))
    , m_widgets(std::make_shared<const Widgets>())
    , m_scroll(new kit::PullToRefreshArea(this))
    , m_shelf(new QWidget(this))
    , m_page(new LanePage)
{
    setObjectName(QStringLiteral("laneDashboardView"));
    // Places parked on the shelf during a rebuild stay invisible because their parent is hidden.
    m_shelf->hide();
    m_scroll->viewport()->setAutoFillBackground(false);
    // The viewport is watched rather than the view, since a scroll bar that comes or goes changes
    // the lanes' width without resizing the view.
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->setWidget(m_page);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
}

LaneDashboardView::~LaneDashboardView() = default;

void LaneDashboardView::setState(LaneDashboardState state)
{
    m_state = std::move(state);
    // A new list each time, never a change in place: contexts given out by earlier builds go on
    // pointing at the list they were built from.
    m_widgets = std::make_shared<const Widgets>(m_state.widgets);
    rebuild();
}

LaneDashboardWidgetWrapper *LaneDashboardView::cardFor(const QString &widgetId) const
{
    return m_cards.value(widgetId, nullptr);
}

bool LaneDashboardView::isMobile() const
{
    return kit::isPhone(kit::WindowMetrics::of(const_cast<LaneDashboardView *>(this))->width());
}

LaneDashboardView::Shape LaneDashboardView::shapeOf(const LaneViewPlan &plan) const
{
    // The half-width test is the one fitToSlot uses to widen cards, so crossing it changes which
    // cards share a row and calls for new lane widgets, not just new widths.
    return {plan.stacked, halfSlotWidth(plan.laneWidth) < LaneMetrics::minHalfWidth, isMobile()};
}

double LaneDashboardView::availableWidth() const
{
    // The scroll bar, when shown, is not the lanes' to use.
    return m_scroll->viewport()->width();
}

bool LaneDashboardView::eventFilter(QObject *watched, QEvent *event)
{
    // Only observes: the event still goes on to the viewport through the base class.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        relayout();
    return QWidget::eventFilter(watched, event);
}

void LaneDashboardView::relayout()
{
    // The empty state does not depend on the width.
    if (!m_built || m_lanes.empty())
        return;
    const LaneViewPlan plan = planLaneView(m_lanes, *m_widgets, availableWidth());
    // Many resizes end here, for instance while the lane width stays clamped at its maximum and
    // the columns stay the same.
    if (plan == m_plan)
        return;
    // The new plan is not stored on this path because rebuild makes its own from the same width.
    if (shapeOf(plan) != m_shape) {
        rebuild();
        return;
    }
    // The same lanes take the new width, in new columns when their count or balance changed.
    m_plan = plan;
    arrangePage();
}

void LaneDashboardView::snapshotChangedPlaces()
{
    // Pictures of the cards that are about to leave their place, taken before any card moves.
    if (!isVisible())
        return;
    // m_lanes already holds the new build while m_placeShows still tells what the last one put
    // where, so this must run between the two being replaced. If 0/0/0 showed one widget and now
    // gets another, its picture is held; a place that is new or keeps its widget is skipped.
    for (const DashboardLaneRenderable &lane : m_lanes) {
        for (const DashboardSection &section : lane.sections) {
            int position = 0;
            for (const DashboardSectionWidget &slot : section.widgets) {
                const QString key = placeKey(lane.laneIndex, section.index, position++);
                const auto place = m_places.constFind(key);
                if (place != m_places.cend() && m_placeShows.value(key) != slot.widgetId)
                    (*place)->holdSnapshot();
            }
        }
    }
}

QWidget *LaneDashboardView::placeFor(const DashboardSectionWidget &shown,
                                     const LaneBuildContext &context,
                                     int laneIndex,
                                     int sectionIndex,
                                     int position)
{
    // The lookup inserts a null entry for a new id, so the reference serves both as the test and
    // as the slot to fill. An id that appears in two slots gets the same card for both.
    LaneDashboardWidgetWrapper *&card = m_cards[shown.widgetId];
    if (!card) {
        card = new LaneDashboardWidgetWrapper(shown.widgetId);
        ++m_cardsMade;
    }
    card->update({shown, laneIndex, sectionIndex}, context);

    const QString key = placeKey(laneIndex, sectionIndex, position);
    kit::CrossFadeSwitcher *&place = m_places[key];
    if (!place)
        place = new kit::CrossFadeSwitcher;
    place->setChild(card);
    // Read at the end of this build to find what is in use, and at the start of the next to find
    // which places change.
    m_placeShows.insert(key, shown.widgetId);

    const auto *spec = findWidget(*context.widgets, shown.widgetId);
    if (!spec) {
        place->setFixedHeight(LaneDashboardWidgetWrapper::missingHeight);
    } else if (const auto height = fixedCardHeight(spec->view())) {
        place->setFixedHeight(static_cast<int>(*height));
    } else {
        // Places are reused by position, so this one may have had a fixed height for its last
        // widget. Setting both limits undoes that and lets the card grow.
        place->setMinimumHeight(static_cast<int>(LaneMetrics::minGrowingHeight));
        place->setMaximumHeight(QWIDGETSIZE_MAX);
    }
    return place;
}

QWidget *LaneDashboardView::buildEmptyState(QWidget *page)
{
    // The handlers capture the shared callbacks, not the view, and test each one when pressed, as
    // the owner may leave any of them unset.
    const auto callbacks = m_callbacks;
    dashboard_cards::EmptyDashboardStateInputs inputs{
        .onAddWidget =
            [callbacks] {
                if (callbacks->onAddWidget)
                    callbacks->onAddWidget(0, 0, false);
            },
        .onAddLane =
            [callbacks] {
                if (callbacks->onAddEmptyLane)
                    callbacks->onAddEmptyLane(std::nullopt);
            },
        .title = QStringLiteral("No lanes yet"),
    };
    // The creator builder stays unset when the owner has none. The widget it returns may be null;
    // otherwise it is handed to the given parent, which then owns it.
    if (callbacks->aiWidgetCreatorBuilder)
        inputs.creatorBuilder = [callbacks](QWidget *parent) {
            QWidget *creator = callbacks->aiWidgetCreatorBuilder(0, 0, false);
            if (creator)
                creator->setParent(parent);
            return creator;
        };
    return new dashboard_cards::EmptyDashboardState(std::move(inputs), page);
}

QWidget *LaneDashboardView::buildLaneWidget(const DashboardLaneRenderable &lane,
                                            const LaneBuildContext &context,
                                            QWidget *parent)
{
    // The provider holds the context by reference, and that context is a local of rebuild, so it
    // may only be called while the lane widget is being constructed.
    const SlotPlaceProvider places = [this, &context](const DashboardSectionWidget &shown,
                                                      int laneIndex,
                                                      int sectionIndex,
                                                      int position) {
        return placeFor(shown, context, laneIndex, sectionIndex, position);
    };
    return new DashboardLaneWidget(lane, context, places, parent);
}

// The order of the steps matters: pictures before any card moves, places to the shelf before the
// old lanes are deleted, new lanes before the unused cards and places are found.
void LaneDashboardView::rebuild()
{
    m_built = true;
    m_lanes = buildLanes(*m_widgets, m_state.emptyLaneIndices, m_state.emptySectionsByLane);
    m_plan = planLaneView(m_lanes, *m_widgets, availableWidth());
    m_shape = shapeOf(m_plan);
    const LaneBuildContext context{m_callbacks,
                                   m_widgets,
                                   m_state.isEditing,
                                   m_plan.stacked,
                                   m_shape.isMobile,
                                   m_plan.laneWidth};
    snapshotChangedPlaces();
    // Without the move, the places and the cards inside them would be deleted along with the old
    // lanes that are their parents.
    for (kit::CrossFadeSwitcher *place : std::as_const(m_places))
        place->setParent(m_shelf);
    std::vector<QWidget *> old = std::move(m_laneWidgets);
    old.push_back(m_addLane);
    old.push_back(m_emptyState);
    for (QWidget *widget : old) {
        // A button of the old build may be what asked for this one.
        if (widget) {
            // Deletion waits for the event loop, so the old widget is hidden now to keep it from
            // showing beside its successor.
            widget->hide();
            widget->deleteLater();
        }
    }
    m_laneWidgets.clear();
    m_addLane = nullptr;
    m_emptyState = nullptr;
    // Filled again by placeFor as the lanes below are built, so afterwards it lists exactly the
    // places of this build.
    m_placeShows.clear();

    for (const DashboardLaneRenderable &lane : m_lanes)
        m_laneWidgets.push_back(buildLaneWidget(lane, context, m_page));
    if (m_lanes.empty())
        m_emptyState = buildEmptyState(m_page);
    if (!m_lanes.empty() && !m_plan.stacked && m_state.isEditing) {
        const auto callbacks = m_callbacks;
        m_addLane = new kit::TavroloOutlinedButton(
            QStringLiteral("+ Add Lane"),
            [callbacks] {
                if (callbacks->onAddEmptyLane)
                    callbacks->onAddEmptyLane(std::nullopt);
            },
            m_page);
        m_addLane->setObjectName(QStringLiteral("addLane"));
    }
    // Pulling to refresh belongs to the stacked layout; side by side, an empty function replaces
    // the handler an earlier stacked build may have set.
    m_scroll->setOnRefresh(m_plan.stacked ? m_callbacks->onRefresh
                                          : std::function<QCoro::Task<void>()>{});
    arrangePage();
    // Children added to a parent that is already visible stay hidden until shown. They are shown
    // after arranging so that they appear in their final position.
    for (QWidget *lane : m_laneWidgets)
        lane->show();
    for (QWidget *widget : {m_addLane, m_emptyState}) {
        if (widget)
            widget->show();
    }

    QSet<QString> usedCards;
    QSet<QString> usedPlaces;
    for (auto shown = m_placeShows.cbegin(); shown != m_placeShows.cend(); ++shown) {
        usedCards.insert(shown.value());
        usedPlaces.insert(shown.key());
    }
    dropUnused(usedCards, usedPlaces);
}

void LaneDashboardView::arrangePage()
{
    std::vector<std::vector<QWidget *>> columns;
    // The plan's columns hold indexes into m_lanes, and m_laneWidgets has one widget per lane in
    // the same order, so plan and widgets must come from the same lanes.
    for (const std::vector<int> &lanes : m_plan.columns) {
        std::vector<QWidget *> column;
        for (const int at : lanes)
            column.push_back(m_laneWidgets[static_cast<std::size_t>(at)]);
        columns.push_back(std::move(column));
    }
    m_page->arrange(static_cast<int>(m_plan.laneWidth),
                    std::move(columns),
                    m_addLane,
                    m_emptyState,
                    static_cast<int>(m_state.bottomPadding));
}

// Cards go before places, because a place that is dropped may still hold a card that is dropped
// too.
void LaneDashboardView::dropUnused(const QSet<QString> &usedCards, const QSet<QString> &usedPlaces)
{
    for (auto card = m_cards.begin(); card != m_cards.end();) {
        if (usedCards.contains(card.key())) {
            ++card;
            continue;
        }
        (*card)->hide();
        (*card)->deleteLater();
        // Erasing returns the next entry, which is why both loops advance by hand. An id that
        // returns in a later build gets a new card.
        card = m_cards.erase(card);
    }
    for (auto place = m_places.begin(); place != m_places.end();) {
        if (usedPlaces.contains(place.key())) {
            // Back from the shelf: shown now rather than on the next turn of the event loop.
            (*place)->show();
            ++place;
            continue;
        }
        // Its card, if still inside, has just been dropped above.
        (*place)->takeChild();
        (*place)->deleteLater();
        place = m_places.erase(place);
    }
}

} // namespace tavrolo::lanes
