/*
 * Builds one day of the week grid as a stack of fixed-height slot cells, plus the matching column
 * of time labels. A cell holds at most one block, planned or completed, and reports drops, taps
 * and hovers through callbacks shared by the whole column. Planned blocks sit in a drag source
 * that watches their mouse events, starts a drag and remembers the modifiers for selection.
 * weekSlotActions supplies the drop and tap callbacks: they open the assignment dialog, or store a
 * moved session and reload the calendar. Since a reload can replace these widgets, deferred work
 * holds guarded pointers and checks them before use.
 */
#include "screens/planning/ui/week_day_column.h"

#include "features/planning/state/planning_state.h"
#include "navigation/session_openers.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/common_components/query_widgets/calendar/training_session_calendar_widget.h"
#include "screens/planning/ui/hoverable_session_widget.h"
#include "screens/planning/ui/in_window_drag.h"
#include "screens/planning/ui/planning_drag_data.h"
#include "screens/planning/ui/template_assignment_dialog.h"
#include "screens/planning/ui/template_editor_rules.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFontMetricsF>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include <chrono>
#include <cmath>
#include <memory>
#include <utility>

namespace tavrolo::planning {

namespace {

constexpr int weekCellPadding = 2;
constexpr double weekBlockSpacing = 4.0;
// Blocks use the smaller text only below this height; the day detail grid's 40 px slots still get
// the 12 px text.
constexpr double weekSmallTextSlotHeight = 40.0;
constexpr double weekSmallLabelSlotHeight = 30.0;
constexpr QRgb weekLinkedStatusColour = 0xFF43A047;
constexpr QRgb weekOpenStatusColour = 0xFFFB8C00;

const kit::AppColorScheme &weekScheme()
{
    return kit::ThemeService::current().app.scheme;
}

// Cells and time labels both round their height through this, so a label stays level with its slot
// however many rows lie above it.
int weekPixels(double length)
{
    return static_cast<int>(std::lround(length));
}

// Gives each cell a name that can be looked up by its start, such as
// "planning-week-slot-2026-01-05-07-30".
QString weekSlotName(const common::DateTime &slot)
{
    return QStringLiteral("planning-week-slot-")
           + slot.toQDateTime().toString(QStringLiteral("yyyy-MM-dd-HH-mm"));
}

TrainingSessionTemplate weekTemplateFor(const PlanningState *planning, const QString &templateId)
{
    if (planning) {
        for (const auto &candidate : planning->templates()) {
            if (candidate.id == templateId)
                return candidate;
        }
    }
    TrainingSessionTemplate unknown;
    unknown.id = templateId;
    unknown.title = QStringLiteral("Unknown");
    unknown.workoutType = WorkoutType::other;
    return unknown;
}

/// The stored session, or one rebuilt from what the calendar or the drag carried when the
/// planning state no longer holds it.
PlannedTrainingSession weekSessionFor(const PlanningState *planning,
                                      const QString &id,
                                      const QString &templateId,
                                      const common::DateTime &scheduled)
{
    if (planning) {
        for (const auto &candidate : planning->plannedSessions()) {
            if (candidate.id == id)
                return candidate;
        }
    }
    PlannedTrainingSession rebuilt;
    rebuilt.id = id;
    rebuilt.templateId = templateId;
    rebuilt.scheduledDate = scheduled;
    // The arguments carry no creation time, so the moment of rebuilding takes its place.
    rebuilt.createdDate = common::DateTime::now();
    return rebuilt;
}

QFont weekCardFont(double pixelSize)
{
    QFont font = kit::ThemeService::current().app.text.labelMedium.withWeight(500).font();
    // QFont rejects pixel sizes of zero or less, hence the floor of 1.
    font.setPixelSize(std::max(1, weekPixels(pixelSize)));
    return font;
}

/// The title in one line inside a frame of the status colour: the drag card and, faded, the
/// placeholder left in the slot.
void paintWeekSessionCard(QPainter &painter,
                          const QRectF &box,
                          const QString &title,
                          const QColor &status,
                          double fontSize)
{
    const auto &scheme = weekScheme();
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so the inset draws the stroke in towards the box, where
    // less of it is clipped at the widget's or pixmap's edge.
    const QRectF frame = box.adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(status, 1.5));
    painter.setBrush(scheme.surfaceContainerHigh);
    painter.drawRoundedRect(frame, 4, 4);
    painter.setPen(scheme.onSurface);
    const QFont font = weekCardFont(fontSize);
    painter.setFont(font);
    const QRectF text = frame.adjusted(weekBlockSpacing, 0, -weekBlockSpacing, 0);
    // The title is shortened with the same font and width it is drawn with, so a long one ends in
    // an ellipsis before it reaches the frame.
    painter.drawText(text,
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QFontMetricsF(font).elidedText(title, Qt::ElideRight, text.width()));
}

/// A planned block that can be dragged to another slot; it keeps the modifiers of the last
/// click so the block's tap knows whether to add to the selection.
class WeekSessionDragSource final : public QWidget
{
public:
    WeekSessionDragSource(DraggedPlannedSession payload,
                          QString title,
                          QColor status,
                          double fontSize,
                          QWidget *parent)
        : QWidget(parent)
        , m_payload(std::move(payload))
        , m_title(std::move(title))
        , m_status(std::move(status))
        , m_fontSize(fontSize)
    {
        setObjectName(QStringLiteral("planning-week-block"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
    }

    // Separate from the constructor because the two need each other: the block is created as a
    // child of this source, and its tap handler asks the source for the modifiers.
    void setBlock(HoverableSessionWidget *block)
    {
        m_block = block;
        block->installEventFilter(this);
        static_cast<QVBoxLayout *>(layout())->addWidget(block);
    }

    [[nodiscard]] Qt::KeyboardModifiers lastModifiers() const { return m_modifiers; }

    [[nodiscard]] bool isDragging() const { return m_dragging; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Watching the block from outside lets it keep its own hover and click handling. Apart
        // from the move that starts a drag, events go on to the block untouched.
        if (watched != m_block)
            return QWidget::eventFilter(watched, event);
        switch (event->type()) {
        case QEvent::MouseButtonPress: {
            const auto *press = static_cast<QMouseEvent *>(event);
            m_modifiers = press->modifiers();
            // Only a left press arms a drag. The position is in the block's coordinates and later
            // becomes the point by which the card is held.
            if (press->button() == Qt::LeftButton)
                m_pressAt = press->position().toPoint();
            break;
        }
        case QEvent::MouseButtonRelease:
            // The filter runs before the block sees the release, so a tap fired on release already
            // finds these modifiers. Disarming here stops later moves from starting a drag.
            m_modifiers = static_cast<QMouseEvent *>(event)->modifiers();
            m_pressAt.reset();
            break;
        case QEvent::MouseMove: {
            const auto *move = static_cast<QMouseEvent *>(event);
            // The distance is the sum of both axes: with a start distance of 10, a move of 6
            // across and 4 down is enough. Smaller movements still count as a click.
            if (m_pressAt && (move->buttons() & Qt::LeftButton)
                && (move->position().toPoint() - *m_pressAt).manhattanLength()
                       >= QApplication::startDragDistance()) {
                const QPoint grabbed = *m_pressAt;
                // Cleared before the drag begins, so further moves of the same press cannot start
                // a second one.
                m_pressAt.reset();
                startDrag(grabbed);
                return true;
            }
            break;
        }
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent * /*event*/) override
    {
        // Outside a drag the block covers this widget and draws itself, so nothing is needed
        // behind it.
        if (!m_dragging)
            return;
        QPainter painter(this);
        painter.setOpacity(0.4);
        paintWeekSessionCard(painter, QRectF(rect()), m_title, m_status, m_fontSize);
    }

private:
    void startDrag(QPoint grabbed)
    {
        // The card is at least 60 px wide, so a narrow column still gives something readable, and
        // at most two text lines plus padding high: 32 px for 12 px text, or less when the block
        // itself is lower.
        const QSize cardSize(std::max(60, width()),
                             std::min(height(), weekPixels(2 * weekBlockSpacing + 2 * m_fontSize)));
        const qreal ratio = devicePixelRatioF();
        // Allocated in device pixels and then marked with the ratio, so the painting below works
        // in logical sizes and the card stays sharp on scaled screens.
        QPixmap card(cardSize * ratio);
        card.setDevicePixelRatio(ratio);
        card.fill(Qt::transparent);
        {
            // The inner scope ends the painter before the pixmap is handed to the drag.
            QPainter painter(&card);
            paintWeekSessionCard(
                painter, QRectF(QPointF(), cardSize), m_title, m_status, m_fontSize);
        }
        // The card can be smaller than the block, so a grab near the block's lower edge is pulled
        // back onto the card. With a 32 px card, a press at y 50 holds it at y 31.
        const QPointF hotSpot(std::clamp(grabbed.x(), 0, cardSize.width() - 1),
                              std::clamp(grabbed.y(), 0, cardSize.height() - 1));
        m_dragging = true;
        // The block keeps the press (and with it the moves) while it is not seen: the slot
        // paints the faded card in its place.
        auto *invisible = new QGraphicsOpacityEffect(m_block);
        invisible->setOpacity(0.0);
        m_block->setGraphicsEffect(invisible);
        update();
        // The drop may rebuild the calendar, this source with it.
        const QPointer<WeekSessionDragSource> self(this);
        beginInWindowDrag(m_block,
                          QPointF(m_block->mapToGlobal(grabbed)),
                          std::unique_ptr<QMimeData>(plannedSessionDragData(m_payload)),
                          Qt::MoveAction,
                          {.picture = card, .hotSpot = hotSpot},
                          [self] {
                              if (!self)
                                  return;
                              self->m_dragging = false;
                              // The widget owns its effect, so setting null deletes it and the
                              // block is seen again. This also covers a drag that ends without a
                              // move, where no rebuild would replace the block.
                              if (self->m_block)
                                  self->m_block->setGraphicsEffect(nullptr);
                              self->update();
                          });
    }

    DraggedPlannedSession m_payload;
    QString m_title;
    QColor m_status;
    double m_fontSize;
    QPointer<HoverableSessionWidget> m_block;
    std::optional<QPoint> m_pressAt;
    Qt::KeyboardModifiers m_modifiers;
    bool m_dragging = false;
};

/// One time slot: a drop target, a tap target when empty, and the frame of its occupant.
class WeekSlotCell final : public QWidget
{
public:
    WeekSlotCell(common::DateTime slot,
                 common::DateTime day,
                 QPointer<PlanningState> planning,
                 std::shared_ptr<const WeekDayColumnCallbacks> callbacks,
                 QWidget *parent)
        : QWidget(parent)
        , m_slot(std::move(slot))
        , m_day(std::move(day))
        , m_planning(std::move(planning))
        , m_callbacks(std::move(callbacks))
    {
        setObjectName(weekSlotName(m_slot));
        setAcceptDrops(true);
        setCursor(Qt::PointingHandCursor);
        auto *layout = new QVBoxLayout(this);
        // The extra pixel on the left and at the bottom leaves room for the two grid lines painted
        // there, which the block would otherwise cover.
        layout->setContentsMargins(
            weekCellPadding + 1, weekCellPadding, weekCellPadding, weekCellPadding + 1);
    }

    void setOccupant(QWidget *block, const QColor &colour)
    {
        m_block = block;
        m_tint = colour;
        static_cast<QVBoxLayout *>(layout())->addWidget(block);
        // An occupied cell no longer invites a click to add something, so the pointing hand set in
        // the constructor goes.
        setCursor(Qt::ArrowCursor);
    }

protected:
    void dragEnterEvent(QDragEnterEvent *event) override
    {
        const QMimeData *data = event->mimeData();
        // Data that is neither a template nor a planned session leaves the event unaccepted, so
        // the cell neither lights up nor offers itself as a target.
        if (!draggedTemplateId(data) && !draggedPlannedSession(data))
            return;
        event->acceptProposedAction();
        m_dragOver = true;
        update();
    }

    void dragMoveEvent(QDragMoveEvent *event) override { event->acceptProposedAction(); }

    void dragLeaveEvent(QDragLeaveEvent * /*event*/) override
    {
        m_dragOver = false;
        update();
    }

    void dropEvent(QDropEvent *event) override
    {
        m_dragOver = false;
        update();
        const QMimeData *data = event->mimeData();
        // The drag carries just the template's id, so the template is looked up at the drop. If it
        // has been removed meanwhile, the drop is accepted but nothing follows.
        if (const auto templateId = draggedTemplateId(data)) {
            event->acceptProposedAction();
            if (!m_planning || !m_callbacks->onTemplateDropped)
                return;
            for (const auto &candidate : m_planning->templates()) {
                if (candidate.id == *templateId) {
                    m_callbacks->onTemplateDropped(this, candidate, m_slot);
                    return;
                }
            }
            return;
        }
        // The payload's template and date serve only as a fallback for a session the planning
        // state no longer holds; see weekSessionFor.
        if (const auto moved = draggedPlannedSession(data)) {
            event->acceptProposedAction();
            if (m_callbacks->onSessionDropped)
                m_callbacks->onSessionDropped(
                    this,
                    weekSessionFor(m_planning, moved->id, moved->templateId, moved->scheduledDate),
                    m_slot);
        }
    }

    // QWidget's own handler would pass the press on to the parent; the tap is decided in
    // mouseReleaseEvent.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            event->accept();
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        const QPoint at = event->position().toPoint();
        // Releasing outside the cell cancels the tap, so a press can be taken back by moving away.
        if (event->button() != Qt::LeftButton || !rect().contains(at))
            return;
        // A release over the block belongs to the block, which has its own tap.
        if (m_block && m_block->geometry().contains(at))
            return;
        if (m_callbacks->onEmptySlotTap)
            m_callbacks->onEmptySlotTap(this, m_slot);
    }

    void enterEvent(QEnterEvent * /*event*/) override
    {
        // Reports the day rather than the slot, since the hover concerns the whole date. Moving
        // between two cells of one column gives a leave and then an enter for the same day.
        if (m_callbacks->onHover)
            m_callbacks->onHover(this, m_day, true);
    }

    void leaveEvent(QEvent * /*event*/) override
    {
        if (m_callbacks->onHover)
            m_callbacks->onHover(this, m_day, false);
    }

    void paintEvent(QPaintEvent * /*event*/) override
    {
        const auto &scheme = weekScheme();
        QPainter painter(this);
        const QRectF box(rect());
        // The drop highlight wins over the occupant's tint, so a target under the drag stays
        // recognisable even when it is taken.
        if (m_dragOver)
            painter.fillRect(box, kit::withOpacity(scheme.primary, 0.16));
        else if (m_tint)
            painter.fillRect(box, kit::withOpacity(*m_tint, 0.08));
        // The integer rectangle: its bottom row is still inside the cell.
        const QRect edge = rect();
        painter.setPen(kit::withOpacity(scheme.outlineVariant, 0.6));
        painter.drawLine(edge.bottomLeft(), edge.bottomRight());
        // Each cell draws only its bottom and left lines; the cell above and the column to the
        // right supply the other two, so shared borders are not painted twice.
        painter.drawLine(edge.topLeft(), edge.bottomLeft());
        // The plus appears only in a cell without a block, where it would not lie behind one.
        if (m_dragOver && !m_block)
            kit::paintIcon(painter, kit::icons::plus, box, 18, scheme.primary);
    }

private:
    common::DateTime m_slot;
    common::DateTime m_day;
    QPointer<PlanningState> m_planning;
    std::shared_ptr<const WeekDayColumnCallbacks> m_callbacks;
    QPointer<QWidget> m_block;
    std::optional<QColor> m_tint;
    bool m_dragOver = false;
};

QWidget *weekCompletedBlock(const CalendarTrainingSessionItem &item, QWidget *parent)
{
    const auto duration = std::chrono::duration_cast<common::Microseconds>(item.duration);
    training::TrainingSession session(
        item.id, item.type, QString(), item.startTime, item.startTime, item.endTime, duration);
    // Opens the session page as the calendars do; without that page the block is not pressable.
    std::function<void()> open;
    auto &registry = runtime::ServiceRegistry::instance();
    // Without an id there is nothing to open, so such a session is also left with an empty
    // handler.
    if (navigation::canOpenTrainingSessionDetailsById(registry) && !item.id.isEmpty())
        open = [services = &registry, id = item.id] {
            navigation::openTrainingSessionDetailsById(*services, id);
        };
    return new query_widgets::TrainingSessionCalendarWidget({.session = std::move(session),
                                                             .onTap = std::move(open),
                                                             .heartRate = item.hrAverage,
                                                             .metricValue = item.distance,
                                                             .metricUnit = QStringLiteral("km"),
                                                             .isRace = item.isRace},
                                                            parent);
}

QWidget *weekPlannedBlock(const CalendarPlannedSessionItem &item,
                          const WeekDayColumn::Setup &setup,
                          QWidget *parent)
{
    // Feeds both the drag payload and the block. Every field needed later must be copied out
    // before the block's setup moves the session and the template away.
    PlannedTrainingSession session =
        weekSessionFor(setup.planningState, item.id, item.templateId, item.scheduledDate);
    TrainingSessionTemplate workout = weekTemplateFor(setup.planningState, item.templateId);
    const QColor status =
        QColor::fromRgba(item.isLinked ? weekLinkedStatusColour : weekOpenStatusColour);
    const double fontSize = setup.slotInfo.slotHeight < weekSmallTextSlotHeight ? 10.0 : 12.0;

    auto *source = new WeekSessionDragSource({.id = session.id,
                                              .templateId = session.templateId,
                                              .scheduledDate = session.scheduledDate},
                                             workout.title,
                                             status,
                                             fontSize,
                                             parent);
    // The tap handler lives in the block, which the source owns, so it holds the source weakly and
    // falls back to no modifiers if that is gone.
    const QPointer<WeekSessionDragSource> sourceRef(source);
    const QPointer<CalendarState> calendar = setup.calendarState;
    // Copied here because the tap handler still needs the id after the session has been moved into
    // the block.
    const QString id = session.id;
    const bool selected = calendar && calendar->isPlannedSessionSelected(id);
    // Read before the initializer below, which moves the workout ahead of the colour.
    const QColor typeColour = planning_ui::workoutTypeColor(workout.workoutType);
    HoverableSessionWidget::Setup block{
        .plannedSession = std::move(session),
        .workoutTemplate = std::move(workout),
        .spacing = weekBlockSpacing,
        .color = typeColour,
        .fontSize = fontSize,
        .slotHeight = setup.slotInfo.slotHeight,
        .planningState = setup.planningState,
        .calendarState = calendar,
        .selected = selected,
        .onTap =
            [sourceRef, calendar, id] {
                if (!calendar)
                    return;
                const Qt::KeyboardModifiers held =
                    sourceRef ? sourceRef->lastModifiers() : Qt::KeyboardModifiers();
                // Any one of the three keys adds to the selection or takes from it; a plain click
                // passes false.
                const bool additive =
                    held & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier);
                calendar->togglePlannedSessionSelection(id, additive);
            },
    };
    source->setBlock(new HoverableSessionWidget(std::move(block), source));
    return source;
}

} // namespace

WeekDayColumn::WeekDayColumn(Setup setup, QWidget *parent)
    : QWidget(parent)
    , m_setup(std::move(setup))
{
    setObjectName(QStringLiteral("planning-week-day-column"));
    auto *cells = new QVBoxLayout(this);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setSpacing(0);
    // One immutable copy serves all cells, so 48 slots do not each carry their own set of
    // functions.
    const auto callbacks = std::make_shared<const WeekDayColumnCallbacks>(m_setup.callbacks);
    const int cellHeight = weekPixels(m_setup.slotInfo.slotHeight);
    for (int slot = 0; slot < m_setup.slotInfo.slotCount; ++slot) {
        auto *cell = new WeekSlotCell(slotDateTime(m_setup.date, m_setup.slotInfo, slot),
                                      m_setup.date,
                                      m_setup.planningState,
                                      callbacks,
                                      this);
        cell->setFixedHeight(cellHeight);
        // The indexes refer to the lists in m_setup, which must not change between this call and
        // the lookups below.
        const SlotOccupant occupant =
            slotOccupant(m_setup.planned, m_setup.completed, m_setup.slotInfo, slot);
        // A planned session takes the slot even if a completed one falls into it too. The cell is
        // tinted by workout type here and by sport name for a completed session.
        if (occupant.planned) {
            const auto &item = m_setup.planned[*occupant.planned];
            const TrainingSessionTemplate workout =
                weekTemplateFor(m_setup.planningState, item.templateId);
            cell->setOccupant(weekPlannedBlock(item, m_setup, cell),
                              planning_ui::workoutTypeColor(workout.workoutType));
        } else if (occupant.completed) {
            const auto &item = m_setup.completed[*occupant.completed];
            cell->setOccupant(weekCompletedBlock(item, cell), completedSessionColor(item.type));
        }
        cells->addWidget(cell);
    }
}

QSize WeekDayColumn::sizeHint() const
{
    // The height is that of all slots together, 1440 px for 24 hours of 60 px; the width is only a
    // wish, as the week's row stretches the columns.
    return {120, weekPixels(m_setup.slotInfo.totalHeight())};
}

WeekTimeLabelsColumn::WeekTimeLabelsColumn(const TimeSlotInfo &info, int width, QWidget *parent)
    : QWidget(parent)
    , m_info(info)
{
    setObjectName(QStringLiteral("planning-time-labels"));
    setFixedWidth(width);
    auto *rows = new QVBoxLayout(this);
    rows->setContentsMargins(0, 0, 6, 0);
    // No spacing and the same rounded height as the cells keep each time level with the top of its
    // slot.
    rows->setSpacing(0);
    const auto &theme = kit::ThemeService::current().app;
    QFont font = theme.text.labelSmall.font();
    // Labels shrink only when slots are lower than 30 px, where the larger text would hardly fit
    // below its top padding.
    font.setPixelSize(info.slotHeight < weekSmallLabelSlotHeight ? 9 : 11);
    for (int slot = 0; slot < info.slotCount; ++slot) {
        auto *label = new QLabel(slotTimeLabel(info, slot), this);
        label->setObjectName(QStringLiteral("planning-time-label"));
        label->setFont(font);
        label->setAlignment(Qt::AlignRight | Qt::AlignTop);
        label->setStyleSheet(QStringLiteral("QLabel { color: %1; padding-top: 2px; }")
                                 .arg(theme.scheme.onSurfaceVariant.name(QColor::HexArgb)));
        label->setFixedHeight(weekPixels(info.slotHeight));
        rows->addWidget(label);
    }
}

// Computes the texts again from the slot info instead of reading them from the label widgets; both
// go through slotTimeLabel, so they agree.
QStringList WeekTimeLabelsColumn::labels() const
{
    QStringList texts;
    for (int slot = 0; slot < m_info.slotCount; ++slot)
        texts << slotTimeLabel(m_info, slot);
    return texts;
}

// Runs in four steps: read the stored session, write it with the new time, reload the calendar,
// tell the user. The parameters are taken by value because the coroutine outlives the drop that
// started it, and each guarded pointer is tested again after a wait, during which its object may
// have gone.
QCoro::Task<void> movePlannedSessionToSlot(QPointer<QWidget> owner,
                                           QPointer<PlanningState> planning,
                                           QPointer<CalendarState> calendar,
                                           PlannedTrainingSession session,
                                           common::DateTime slot)
{
    if (!planning)
        co_return;
    QString reported;
    // The session as stored when it lands: one deleted meanwhile is not written back.
    auto looking = planning->readStoredPlannedSession(session.id);
    std::optional<PlannedTrainingSession> stored = co_await std::move(looking);
    bool updated = false;
    // If the session was deleted or the planning state went away during the read, updated stays
    // false and the user gets the error message.
    if (stored && planning) {
        // The title has to be found before the update, which moves the stored session away.
        const QString title =
            planning_ui::movedTemplateTitle(planning->templates(), stored->templateId);
        stored->scheduledDate = slot;
        stored->modifiedDate = common::DateTime::now();
        auto updating = planning->updatePlannedSession(std::move(*stored));
        updated = co_await std::move(updating);
        if (updated)
            reported = planning_ui::sessionMovedMessage(title, slot.toQDateTime());
    }
    // A calendar that has gone skips only the reload; the move itself is already stored and still
    // reported as a success.
    if (updated && calendar) {
        auto reloading = calendar->reloadCurrentView();
        co_await std::move(reloading);
    }
    // Tested last because the view may have closed during any of the waits; there is then nowhere
    // to show a message.
    if (!owner)
        co_return;
    if (updated)
        kit::showTavroloSuccessSnackbar(owner, reported);
    else
        kit::showTavroloErrorSnackbar(owner, QStringLiteral("Failed to move session"));
}

namespace {

// Shared by a dropped template and a tap on an empty slot. The first passes its template as the
// preselected one, the second passes none, so the choice is left to the dialog.
void weekAssignAtSlot(const QPointer<QWidget> &owner,
                      const QPointer<PlanningState> &planning,
                      const QPointer<CalendarState> &calendar,
                      const common::DateTime &slot,
                      std::optional<TrainingSessionTemplate> preselected)
{
    if (!owner || !planning)
        return;
    // Given to the dialog as its way to refresh the calendar. It holds the calendar weakly,
    // because the dialog may stay open longer than the calendar state exists.
    const auto reload = [calendar] {
        if (calendar)
            runtime::fireAndForget(calendar->reloadCurrentView(),
                                   QStringLiteral("reload the calendar"));
    };
    runtime::fireAndForget(
        showTemplateAssignmentDialog(owner, reload, planning, slot, {}, std::move(preselected)),
        QStringLiteral("schedule a template at a time slot"));
}

} // namespace

// The actions ignore the cell they are called with and work through the owner, since a rebuild can
// delete the cell while a dialog or a move is still running. onHover stays unset, and the cells
// test for that; the week view fills it in itself.
WeekDayColumnCallbacks weekSlotActions(QPointer<QWidget> owner,
                                       QPointer<PlanningState> planning,
                                       QPointer<CalendarState> calendar)
{
    WeekDayColumnCallbacks actions;
    actions.onTemplateDropped = [owner, planning, calendar](QWidget *,
                                                            const TrainingSessionTemplate &dropped,
                                                            const common::DateTime &slot) {
        // The template is copied into the optional here, so the dialog does not depend on the
        // reference into the planning state's list.
        weekAssignAtSlot(owner, planning, calendar, slot, dropped);
    };
    actions.onSessionDropped = [owner, planning, calendar](QWidget *,
                                                           const PlannedTrainingSession &dropped,
                                                           const common::DateTime &slot) {
        // The drop handler returns without waiting for the storage; the coroutine reports success
        // or failure itself.
        runtime::fireAndForget(movePlannedSessionToSlot(owner, planning, calendar, dropped, slot),
                               QStringLiteral("move a planned session"));
    };
    actions.onEmptySlotTap = [owner, planning, calendar](QWidget *, const common::DateTime &slot) {
        weekAssignAtSlot(owner, planning, calendar, slot, std::nullopt);
    };
    return actions;
}

} // namespace tavrolo::planning
