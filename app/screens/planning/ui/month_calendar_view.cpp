/*
 * Shows one month as a grid of day cells under weekday names, with an optional column of week
 * buttons. The view listens to the changed signals of the planning and calendar states: a new
 * month gives the cells new dates, otherwise they reload the day they have. A reload copies the
 * day's strips, planned ids and done ratio into the cell, and painting, tooltips and the menu work
 * from those copies. Clicks, menu entries and drops start dialogs without waiting for them, or
 * switch the calendar to its week view.
 */
#include "screens/planning/ui/month_calendar_view.h"

#include "features/planning/state/calendar_state.h"
#include "features/planning/state/planning_page_hover_state.h"
#include "features/planning/state/planning_state.h"
#include "runtime/clock.h"
#include "runtime/tasks.h"
#include "screens/planning/ui/day_detail_dialog.h"
#include "screens/planning/ui/planning_drag_data.h"
#include "screens/planning/ui/template_assignment_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/overlay/placement.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/tavrolo_text_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QDragEnterEvent>
#include <QGridLayout>
#include <QHelpEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>

#include <algorithm>
#include <chrono>

namespace tavrolo::planning {
namespace {

constexpr auto monthStripTipDelay = std::chrono::milliseconds(400);
constexpr int monthWeekColumnWidth = 44;
constexpr int monthHeaderHeight = 24;
constexpr kit::Icon monthWeekIcon{0xE063}; // calendar
// A dropped template goes to the assignment dialog with 9:00 on that day, while "Plan Session" in
// the menu passes midnight.
constexpr int monthDropHour = 9;

QString monthCellHint()
{
    return QStringLiteral("Left-click: Open day • Right-click: Context menu • Drag template here");
}

common::DateTime monthLocalDay(QDate date, QTime time = {0, 0})
{
    return common::DateTime::local(
        date.year(), date.month(), date.day(), time.hour(), time.minute());
}

QDate monthToday()
{
    // Read from the shared clock on each call and not stored, so a cell painted after midnight
    // sees the new day.
    return runtime::Clock::shared()->now().toLocalTime().date();
}

std::function<void()> monthReload(QPointer<CalendarState> calendar)
{
    // The dialog may call this long after it was opened, so the guarded pointer is checked at that
    // time; with the calendar gone the call does nothing.
    return [calendar] {
        if (calendar)
            runtime::fireAndForget(calendar->reloadCurrentView(),
                                   QStringLiteral("month view reload"));
    };
}

// The common end of the menu's "Plan Session" and of a drop. It returns before the dialog closes,
// and does nothing when the window or the planning state is already gone.
void monthAssignTemplate(QWidget *context,
                         const QPointer<PlanningState> &planning,
                         const QPointer<CalendarState> &calendar,
                         common::DateTime when,
                         std::optional<TrainingSessionTemplate> preselected)
{
    if (!context || !planning)
        return;
    runtime::fireAndForget(
        showTemplateAssignmentDialog(
            context, monthReload(calendar), planning, when, std::nullopt, std::move(preselected)),
        QStringLiteral("month view template assignment"));
}

/// Week mode first, then the date: the week shown is the one that holds `day`.
void monthShowWeek(const QPointer<CalendarState> &calendar, QDate day)
{
    if (!calendar)
        return;
    calendar->setViewMode(CalendarViewMode::week);
    // Another week than the one shown loads its own sessions.
    calendar->setCurrentDate(monthLocalDay(day));
}

/// Shows a fixed tooltip for a kit button, whose own look decides about the tooltips it was
/// given at construction.
class MonthFixedTooltip final : public QObject
{
public:
    MonthFixedTooltip(QString text, QWidget *target)
        : QObject(target)
        , m_text(std::move(text))
    {
        // The target is also the parent, so the filter lives exactly as long as the button needs
        // it and nobody has to keep a pointer to it.
        target->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::ToolTip)
            return false;
        auto *target = static_cast<QWidget *>(watched);
        QToolTip::showText(static_cast<QHelpEvent *>(event)->globalPos(), m_text, target);
        // Stops the event here; passed on, the button would handle the same tooltip request
        // itself.
        return true;
    }

private:
    QString m_text;
};

/// A weekday name above a column, in the dimmed text colour.
class MonthWeekdayName final : public QWidget
{
public:
    MonthWeekdayName(QString name, QWidget *parent)
        : QWidget(parent)
        , m_name(std::move(name))
    {
        setFixedHeight(monthHeaderHeight);
        // The name's width has no say in the layout, so that the equal column stretches alone set
        // the width and the names stay above their cells.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setAccessibleName(m_name);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const kit::ThemeTokens &tokens = kit::ThemeService::current();
        QPainter painter(this);
        QFont font = tokens.app.text.labelMedium.withWeight(600).font();
        font.setPixelSize(12);
        painter.setFont(font);
        painter.setPen(tokens.app.scheme.onSurfaceVariant);
        painter.drawText(rect(), Qt::AlignCenter, m_name);
    }

private:
    QString m_name;
};

} // namespace

MonthDayCell::MonthDayCell(PlanningState *planning, CalendarState *calendar, QWidget *parent)
    : QWidget(parent)
    , m_planning(planning)
    , m_calendar(calendar)
{
    // Ignored in both directions: what a cell shows can't widen or heighten its row or column, and
    // the grid's stretches share out the space evenly.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Ignored);
    // Without tracking, move events come only while a button is held, and the strip tooltips would
    // not appear on plain hovering.
    setMouseTracking(true);
    m_stripTip = new QTimer(this);
    m_stripTip->setSingleShot(true);
    m_stripTip->setInterval(monthStripTipDelay);
    connect(m_stripTip, &QTimer::timeout, this, [this] {
        // Leaving the cell or the strip forgets it and stops the timer.
        if (!m_tipStrip || *m_tipStrip >= static_cast<int>(m_strips.size()))
            return;
        const auto index = static_cast<std::size_t>(*m_tipStrip);
        // The tooltip hides once the mouse leaves the given rectangle. toAlignedRect rounds
        // outwards, so a strip from 23 to 28.33 is covered as 23 to 29.
        QToolTip::showText(
            m_tipAt, m_strips[index].label, this, stripRects()[index].toAlignedRect());
    });
}

// Cells are reused: the view hands the same widget another date when the month changes. Each
// property set here must therefore be set for both cases, or a blank cell would keep the tooltip,
// cursor or drop setting of its former day.
void MonthDayCell::showDay(QDate date, bool inShownMonth)
{
    m_date = date;
    m_inShownMonth = inShownMonth;
    setObjectName(inShownMonth ? QStringLiteral("planning-month-day-") + date.toString(Qt::ISODate)
                               : QStringLiteral("planning-month-blank"));
    setAcceptDrops(inShownMonth);
    setToolTip(inShownMonth ? monthCellHint() : QString());
    setAccessibleName(inShownMonth ? date.toString(Qt::ISODate) : QString());
    setCursor(inShownMonth ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // The mouse may still be over a cell that turns blank. leaveEvent skips blank cells before it
    // clears the hover, so it has to be cleared here.
    if (!inShownMonth) {
        setHovered(false);
        m_dragOver = false;
    }
    reload();
}

// Fetches the day's data anew from both states. With either state gone, or outside the month, the
// cell ends up empty, because the old data is dropped first.
void MonthDayCell::reload()
{
    m_strips.clear();
    m_plannedIds.clear();
    m_ratio.reset();
    // The index belongs to the old strips. A timer that is still running then finds no strip and
    // shows nothing.
    m_tipStrip.reset();
    if (m_inShownMonth && m_calendar && m_planning) {
        const common::DateTime day = monthLocalDay(m_date);
        const auto planned = m_calendar->getPlannedSessionsForDate(day);
        const auto completed = m_calendar->getTrainingSessionsForDate(day);
        m_strips = monthDayStrips(planned, completed, m_planning->templates());
        for (const CalendarPlannedSessionItem &item : planned)
            m_plannedIds.push_back(item.id);
        // Counts planned sessions that are linked, not recorded ones: with 3 planned, 2 of them
        // linked and one more session recorded without a link, the past day reads "2/3" but has 4
        // strips or more.
        const auto done = std::ranges::count_if(planned, &CalendarPlannedSessionItem::isLinked);
        m_ratio =
            monthDoneRatio(dayKind(), static_cast<int>(done), static_cast<int>(planned.size()));
    }
    update();
}

MonthDayKind MonthDayCell::dayKind() const
{
    return monthDayKind(m_date, monthToday());
}

// Computed from the current size on each call, so that painting, hit testing and the tooltip agree
// after a resize. Rectangle i belongs to m_strips[i].
std::vector<QRectF> MonthDayCell::stripRects() const
{
    return monthStripRects(static_cast<int>(m_strips.size()),
                           monthCellLayout(QRectF(rect())).strips);
}

QString MonthDayCell::toolTipAt(QPointF point) const
{
    if (!m_inShownMonth)
        return {};
    if (const auto strip = monthStripAt(stripRects(), point))
        return m_strips[static_cast<std::size_t>(*strip)].label;
    return monthCellHint();
}

std::vector<kit::TavroloMenuItem> MonthDayCell::contextMenuItems() const
{
    if (!m_inShownMonth)
        return {};
    // The actions run later, when this cell may show another day or be deleted. They therefore
    // capture guarded pointers and copies of the date and the ids, and not the cell itself.
    const QPointer<QWidget> screen = window();
    const QPointer<PlanningState> planning = m_planning;
    const QPointer<CalendarState> calendar = m_calendar;
    const QDate day = m_date;

    std::vector<kit::TavroloMenuItem> items;
    // With nothing planned the entry is left out altogether, while a missing state only disables
    // an entry.
    if (!m_plannedIds.empty())
        items.push_back({.icon = kit::icons::check,
                         .label = QStringLiteral("Select Day Sessions"),
                         .action =
                             [calendar, ids = m_plannedIds] {
                                 if (calendar)
                                     calendar->selectPlannedSessions(ids);
                             },
                         .enabled = static_cast<bool>(calendar)});
    items.push_back({.icon = kit::icons::plus,
                     .label = QStringLiteral("Plan Session"),
                     .action =
                         [screen, planning, calendar, day] {
                             monthAssignTemplate(
                                 screen, planning, calendar, monthLocalDay(day), std::nullopt);
                         },
                     .enabled = static_cast<bool>(planning)});
    items.push_back({.icon = monthWeekIcon,
                     .label = QStringLiteral("Go to Week View"),
                     .action = [calendar, day] { monthShowWeek(calendar, day); },
                     .enabled = static_cast<bool>(calendar)});
    return items;
}

// Asks only whether the data carries a template id, which is enough while dragging. Whether that
// template exists is checked in dropTemplate.
bool MonthDayCell::acceptsDrop(const QMimeData *data) const
{
    return m_inShownMonth && draggedTemplateId(data).has_value();
}

bool MonthDayCell::dropTemplate(const QMimeData *data)
{
    // acceptsDrop has to come first, as the id is dereferenced below without a further check.
    if (!acceptsDrop(data) || !m_planning)
        return false;
    const QString id = *draggedTemplateId(data);
    const auto &templates = m_planning->templates();
    const auto found = std::ranges::find(templates, id, &TrainingSessionTemplate::id);
    if (found == templates.end())
        return false;
    // The template is passed as a copy, so the dialog doesn't depend on the list staying
    // unchanged. The result true means that the dialog was asked for, not that a session was
    // planned.
    monthAssignTemplate(
        window(), m_planning, m_calendar, monthLocalDay(m_date, QTime(monthDropHour, 0)), *found);
    return true;
}

void MonthDayCell::openDayDetail()
{
    if (!m_inShownMonth)
        return;
    runtime::fireAndForget(
        showDayDetailDialog(window(), monthLocalDay(m_date), m_planning.data(), m_calendar.data()),
        QStringLiteral("month view day detail"));
}

void MonthDayCell::openContextMenu(QPoint globalAt)
{
    if (!m_inShownMonth)
        return;
    QWidget *screen = window();
    // The entries are built at this moment, from the ids of the latest reload.
    runtime::fireAndForget(
        kit::showTavroloContextMenu(screen,
                                    contextMenuItems(),
                                    {.position = kit::pointTavroloMenuPosition(globalAt, screen)}),
        QStringLiteral("month day menu"));
}

void MonthDayCell::reportHover(bool entering)
{
    PlanningPageHoverState *hover = PlanningPageHoverState::above(this);
    if (!hover)
        return;
    // Leaving reports an empty day, which tells the page that this cell's day is no longer
    // hovered.
    hover->onCalendarDayHover(entering ? std::optional(monthLocalDay(m_date)) : std::nullopt);
}

void MonthDayCell::setHovered(bool hovered)
{
    // Skips the repaint when nothing changes, as showDay calls this for each blank cell.
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    update();
}

bool MonthDayCell::event(QEvent *event)
{
    // Over a strip its own tooltip shows after a shorter wait, from the strip timer.
    if (event->type() == QEvent::ToolTip && m_inShownMonth) {
        const auto *help = static_cast<QHelpEvent *>(event);
        // Returning true swallows the request, so the cell's general hint doesn't cover the
        // strip's label. On the day number or between strips the event goes on and Qt shows the
        // hint set in showDay.
        if (monthStripAt(stripRects(), help->pos()))
            return true;
    }
    return QWidget::event(event);
}

void MonthDayCell::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    if (!m_inShownMonth)
        return;
    setHovered(true);
    reportHover(true);
}

void MonthDayCell::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // Done before the check for a blank cell, so that a timer started before the cell turned blank
    // is stopped as well.
    m_stripTip->stop();
    m_tipStrip.reset();
    if (!m_inShownMonth)
        return;
    setHovered(false);
    reportHover(false);
}

void MonthDayCell::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
    if (!m_inShownMonth)
        return;
    const std::optional<int> strip = monthStripAt(stripRects(), event->position());
    // Moves within one strip don't restart the timer, so the label appears 400 ms after the strip
    // was entered, at the point of entry. The gap between strips counts as no strip: going from
    // one to the next hides the old label and then starts a new wait.
    if (strip == m_tipStrip)
        return;
    m_tipStrip = strip;
    m_tipAt = event->globalPosition().toPoint();
    m_stripTip->stop();
    if (strip)
        m_stripTip->start();
    else
        QToolTip::hideText();
}

void MonthDayCell::mousePressEvent(QMouseEvent *event)
{
    if (!m_inShownMonth) {
        // An ignored press goes on to the parent widget, as if the blank cell were not there.
        event->ignore();
        return;
    }
    // Accepting the press, also for the left button, makes Qt send the matching release to this
    // cell.
    event->accept();
    m_stripTip->stop();
    // The menu opens on the press, the day detail only on the release.
    if (event->button() == Qt::RightButton)
        openContextMenu(event->globalPosition().toPoint());
}

void MonthDayCell::mouseReleaseEvent(QMouseEvent *event)
{
    if (!m_inShownMonth) {
        event->ignore();
        return;
    }
    event->accept();
    // The release arrives here even when the mouse has left the cell meanwhile, so the check lets
    // the user cancel a click by moving off.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        openDayDetail();
}

void MonthDayCell::dragEnterEvent(QDragEnterEvent *event)
{
    // Once the enter event is refused, Qt sends this cell no drop for that drag, and the highlight
    // stays off.
    if (!acceptsDrop(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    m_dragOver = true;
    update();
}

void MonthDayCell::dragLeaveEvent(QDragLeaveEvent *event)
{
    QWidget::dragLeaveEvent(event);
    m_dragOver = false;
    update();
}

void MonthDayCell::dropEvent(QDropEvent *event)
{
    // Qt sends no leave event after a drop, so the highlight has to end here as well.
    m_dragOver = false;
    update();
    if (dropTemplate(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

// Draws the parts that rarely change: fill, border and hover tint. background() keeps the result,
// so whatever else this method comes to read must also go into BackgroundLook, or the cell would
// show an outdated picture.
void MonthDayCell::paintBackground(QPainter &painter, const QRectF &box) const
{
    const kit::AppColorScheme &scheme = kit::ThemeService::current().app.scheme;
    const QColor primary = scheme.primary;
    if (!m_inShownMonth) {
        painter.fillRect(box, kit::withOpacity(scheme.onSurface, 0.05));
        return;
    }
    const MonthDayKind kind = dayKind();
    QColor fill = Qt::transparent;
    // The first match wins: a drag covers today's tint, which comes before the faint one of future
    // days. Past days stay transparent.
    if (m_dragOver)
        fill = kit::withOpacity(primary, 0.22);
    else if (kind == MonthDayKind::today)
        fill = kit::withOpacity(primary, 0.10);
    else if (kind == MonthDayKind::future)
        fill = kit::withOpacity(scheme.onSurface, 0.02);
    painter.setPen(kind == MonthDayKind::today || m_dragOver
                       ? QPen(primary, 1.5)
                       : QPen(kit::withOpacity(scheme.outlineVariant, 0.8), 1));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, 4, 4);
    // Laid over the fill as a second layer, so today's tint still shows through. During a drag it
    // is left out to keep the drop colour clear.
    if (m_hovered && !m_dragOver) {
        painter.setPen(Qt::NoPen);
        // Lighter than the app's hover colour: it must not pass for today's tint.
        painter.setBrush(kit::withOpacity(scheme.onSurface, 0.05));
        painter.drawRoundedRect(box, 4, 4);
    }
}

// Returns the kept picture and draws it again only when the look differs from the one it was drawn
// for. The reference is to the member, so a later call may change what it shows.
const QPixmap &MonthDayCell::background()
{
    const kit::AppColorScheme &scheme = kit::ThemeService::current().app.scheme;
    const qreal ratio = devicePixelRatioF();
    // Everything the look depends on; the day only through its kind, which changes at midnight.
    const BackgroundLook look{
        .size = size(),
        .pixelRatio = ratio,
        .inShownMonth = m_inShownMonth,
        .kind = dayKind(),
        .dragOver = m_dragOver,
        .hovered = m_hovered,
        .colours = {scheme.primary.rgba(), scheme.onSurface.rgba(), scheme.outlineVariant.rgba()}};
    if (look == m_backgroundLook && !m_background.isNull())
        return m_background;
    m_backgroundLook = look;
    // Sized in device pixels: a cell of 100 x 60 at a ratio of 2 needs 200 x 120. Setting the
    // ratio on the pixmap lets the painter go on in the cell's own coordinates.
    m_background = QPixmap(size() * ratio);
    m_background.setDevicePixelRatio(ratio);
    // A new pixmap has undefined content, and the fills drawn on it are translucent.
    m_background.fill(Qt::transparent);
    QPainter painter(&m_background);
    painter.setRenderHint(QPainter::Antialiasing);
    // The inset leaves room for the border: a 1.5 px pen reaches 0.75 px outside its rectangle and
    // would be cut off at the cell's edge.
    paintBackground(painter, QRectF(rect()).adjusted(1, 1, -1, -1));
    return m_background;
}

void MonthDayCell::paintEvent(QPaintEvent *)
{
    // An empty cell would give a null pixmap, on which nothing can be painted.
    if (width() <= 0 || height() <= 0)
        return;
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    const kit::AppColorScheme &scheme = tokens.app.scheme;
    const QColor primary = scheme.primary;
    const QPixmap &frame = background();
    QPainter painter(this);
    painter.drawPixmap(0, 0, frame);
    if (!m_inShownMonth)
        return;
    painter.setRenderHint(QPainter::Antialiasing);

    const MonthDayKind kind = dayKind();
    const MonthCellLayout layout = monthCellLayout(QRectF(rect()));
    QFont font = tokens.app.text.labelMedium.font();
    font.setPixelSize(12);
    font.setBold(kind == MonthDayKind::today);
    painter.setFont(font);
    QColor numberColour = scheme.onSurface;
    if (kind == MonthDayKind::today)
        numberColour = primary;
    else if (kind == MonthDayKind::future)
        numberColour = scheme.onSurfaceVariant;
    painter.setPen(numberColour);
    painter.drawText(
        layout.topLine, Qt::AlignLeft | Qt::AlignVCenter, QString::number(m_date.day()));
    // Shares the top line with the day number, one at the right end and the other at the left.
    if (m_ratio) {
        QFont ratioFont = font;
        ratioFont.setPixelSize(11);
        ratioFont.setBold(true);
        painter.setFont(ratioFont);
        painter.setPen(QColor::fromRgba(m_ratio->color));
        painter.drawText(layout.topLine, Qt::AlignRight | Qt::AlignVCenter, m_ratio->text);
    }

    const std::vector<QRectF> rects = stripRects();
    painter.setPen(Qt::NoPen);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const MonthStrip &strip = m_strips[i];
        const QColor colour = QColor::fromRgba(strip.color);
        const QRectF &area = rects[i];
        // In a very low cell the strips have no height, and then not even the coloured edge is
        // drawn.
        if (area.height() <= 0)
            continue;
        if (strip.planned) {
            // Dark cells need a denser tint for the same contrast.
            const bool dark = tokens.brightness() == kit::Brightness::Dark;
            painter.fillRect(area, kit::withOpacity(colour, dark ? 0.42 : 0.28));
            // Drawn after the light fill, as it lies on top of the strip's first 3 px.
            painter.fillRect(QRectF(area.left(), area.top(), 3, area.height()), colour);
        } else {
            painter.fillRect(area, kit::withOpacity(colour, 0.85));
        }
    }
}

MonthCalendarView::MonthCalendarView(PlanningState &planning,
                                     CalendarState &calendar,
                                     bool showWeekNumbers,
                                     QWidget *parent)
    : QWidget(parent)
    , m_planning(&planning)
    , m_calendar(&calendar)
    , m_showWeekNumbers(showWeekNumbers)
{
    setObjectName(QStringLiteral("planning-month-view"));
    m_grid = new QGridLayout(this);
    m_grid->setContentsMargins(4, 0, 4, 4);
    m_grid->setHorizontalSpacing(2);
    m_grid->setVerticalSpacing(2);

    // Row 0 holds the weekday names and rows 1 to 6 the cells. The week buttons take column 0,
    // which moves the days one column to the right.
    const int firstDayColumn = showWeekNumbers ? 1 : 0;
    if (showWeekNumbers)
        m_grid->setColumnMinimumWidth(0, monthWeekColumnWidth);
    const auto &names = monthWeekdayNames();
    for (int column = 0; column < monthGridColumns; ++column) {
        m_grid->addWidget(new MonthWeekdayName(names[static_cast<std::size_t>(column)], this),
                          0,
                          firstDayColumn + column);
        m_grid->setColumnStretch(firstDayColumn + column, 1);
    }
    for (int row = 0; row < monthGridRows; ++row) {
        m_grid->setRowStretch(row + 1, 1);
        for (int column = 0; column < monthGridColumns; ++column) {
            auto *cell = new MonthDayCell(&planning, &calendar, this);
            // Added row by row, the same order as monthGridDates; rebuild and cellAt rely on cell
            // i showing date i.
            m_cells.push_back(cell);
            m_grid->addWidget(cell, row + 1, firstDayColumn + column);
        }
    }
    // With the view as context object, both connections end when it is destroyed.
    connect(&calendar, &CalendarState::changed, this, [this] { rebuild(); });
    connect(&planning, &PlanningState::changed, this, [this] { rebuild(); });
    rebuild();
}

MonthDayCell *MonthCalendarView::cellAt(int row, int column) const
{
    // Row 2, column 3 gives 2 * 7 + 3 = 17. A negative result turns into a huge unsigned number
    // and so fails the bounds check like one past the end.
    const auto index = static_cast<std::size_t>(row * monthGridColumns + column);
    return index < m_cells.size() ? m_cells[index] : nullptr;
}

void MonthCalendarView::rebuild()
{
    if (!m_calendar)
        return;
    const QDate month = m_calendar->currentMonth().toLocal().date();
    // Only another month moves the dates and the week buttons. Other changes, such as a new
    // session, take the cheaper way below and leave the buttons alone.
    if (month != m_month) {
        m_month = month;
        const std::vector<QDate> dates = monthGridDates(month);
        // Comparing the month number without the year is enough, as 42 days in a row can't reach
        // the same month of another year.
        for (std::size_t i = 0; i < m_cells.size(); ++i)
            m_cells[i]->showDay(dates[i], dates[i].month() == month.month());
        rebuildWeekButtons(dates);
        return;
    }
    for (MonthDayCell *cell : m_cells)
        cell->reload();
}

void MonthCalendarView::rebuildWeekButtons(const std::vector<QDate> &dates)
{
    if (!m_showWeekNumbers)
        return;
    // Later: the pressed button may be the one whose press changed the calendar.
    for (QWidget *old : m_weekButtons) {
        // Deletion waits for the event loop, so the old button must be hidden now or it would lie
        // under the new one until then.
        old->hide();
        old->deleteLater();
    }
    m_weekButtons.clear();
    for (int row = 0; row < monthGridRows; ++row) {
        // The first date of a row is its Monday: row 2 starts at dates[14].
        const QDate monday = dates[static_cast<std::size_t>(row * monthGridColumns)];
        const QPointer<CalendarState> calendar = m_calendar;
        auto *button = new kit::TavroloTextButton(
            monthWeekLabel(monday),
            {.onPressed = [calendar, monday] { monthShowWeek(calendar, monday); },
             .padding = QMarginsF(4, 2, 4, 2),
             .shrinkWrap = false},
            this);
        button->setObjectName(QStringLiteral("planning-month-week-")
                              + QString::number(monday.weekNumber()));
        // Not a leak: the button is the parent and deletes it.
        new MonthFixedTooltip(QStringLiteral("Go to week view"), button);
        button->setFixedWidth(monthWeekColumnWidth);
        m_grid->addWidget(button, row + 1, 0, Qt::AlignCenter);
        // At once, not on the layout's later turn: the new month shows with its week numbers.
        button->show();
        m_weekButtons.push_back(button);
    }
}

QWidget *makeMonthCalendarView(PlanningState &planning,
                               CalendarState &calendar,
                               bool showWeekNumbers,
                               QWidget *parent)
{
    return new MonthCalendarView(planning, calendar, showWeekNumbers, parent);
}

} // namespace tavrolo::planning
