/*
 * Paints a month of day cells in one widget and does its own hit testing, as the cells and session
 * markers are not child widgets. Painting and hit testing derive their rectangles from the same
 * helpers and constants, so a change to one must be made in the other. A left release toggles the
 * day's popup, which lives in the overlay host, and a double-click goes straight to a session.
 * Both the popup's entries and the double-click end in chooseSession, which closes the popup
 * before it runs the handler. The open flag and the popup pointer are changed together through
 * openPopup and closePopup.
 */
#include "ui_kit/calendars/basic_month_grid.h"

#include "ui_kit/calendars/calendar_chips.h"
#include "ui_kit/calendars/session_card_rules.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::calendars {

namespace {

using kit::withOpacity;

// Applied on each side, so the frames of adjacent cells stand 1 pixel apart. sessionAt uses the
// same margin and padding to find the body again.
constexpr double cellMargin = 0.5;
constexpr double cellPadding = 4.0;
// Compared with the body, not the cell: margin and padding take 4.5 pixels on each side, so the
// icon appears from a cell width of 43.
constexpr double expandIconMinWidth = 34.0;
constexpr char16_t expandGlyph = 0xE0B6;

// Keeps the alpha in the text ("#AARRGGBB"), which Qt style sheets accept; the plain RGB form
// would turn the faint tints made by withOpacity solid.
QString cssColor(const QColor &color)
{
    return color.name(QColor::HexArgb);
}

/// A session marker drawn in place: the sport glyph in a small box, filled when completed,
/// outlined when planned.
void paintMarker(QPainter &painter, const QRectF &box, const CalendarSession &session)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainterPath shape;
    // Half a pixel of inset keeps the 1-pixel outline of a planned session within its box.
    shape.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 3, 3);
    if (session.isCompleted)
        painter.fillPath(shape,
                         scheme.surfaceContainerHigh.isValid() ? scheme.surfaceContainerHigh
                                                               : scheme.surface);
    else
        painter.strokePath(shape, QPen(withOpacity(scheme.outlineVariant, 0.8), 1));
    // The glyph is 4 pixels smaller than its box but never below 6: a box of 16 gives 12, a box of
    // 8 gives 6.
    painter.setFont(kit::iconFont(static_cast<int>(std::max(6.0, box.height() - 4))));
    painter.setPen(scheme.onSurface);
    painter.drawText(box, Qt::AlignCenter, QString(QChar(sessionMarkerGlyph(session.sportType))));
}

/// A session's entry in the day's popup: a click chooses it.
class PopupSessionEntry final : public QLabel
{
public:
    PopupSessionEntry(const QString &text, std::function<void()> onClick)
        : QLabel(text)
        , m_onClick(std::move(onClick))
    {}

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // A press that is dragged off the entry before release chooses nothing. The callback comes
        // last because it can close the popup this entry belongs to.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())
            && m_onClick)
            m_onClick();
    }

private:
    std::function<void()> m_onClick;
};

/// The marker boxes a cell body draws, as paintCell lays them out.
std::vector<QRectF>
markerBoxes(const QRectF &body, int valueCount, const std::vector<CalendarSession> &sessions)
{
    // The same call as in paintCell, with the same arguments, decides whether the markers fit, so
    // a double-click cannot hit a marker that was not drawn.
    const MonthCellBody shown = monthCellBody(body.height(), valueCount, !sessions.empty());
    std::vector<QRectF> boxes;
    if (!shown.showMarkers)
        return boxes;
    const MarkerRow row = markerRow(body.width(), static_cast<int>(sessions.size()));
    // 16 pixels for the day number, 13 for each value line and a gap of 2: with two values shown
    // the markers start 44 pixels below the top of the body.
    const double y = body.top() + 16 + 13.0 * shown.valueLines + 2;
    double x = body.left();
    // Boxes stand 1 pixel apart. Callers use a box's index as the session's index, so row.markers
    // must not exceed the number of sessions.
    for (int i = 0; i < row.markers; ++i, x += row.size + 1)
        boxes.emplace_back(x, y, row.size, row.size);
    return boxes;
}

QLabel *popupLabel(const QString &text, int pixelSize, int weight)
{
    auto *label = new QLabel(text);
    label->setFont(kit::interFont(pixelSize, weight));
    return label;
}

} // namespace

BasicMonthGrid::BasicMonthGrid(const BasicCalendarConfiguration &configuration,
                               const QDate &focusedMonth,
                               SessionsByDay sessionsByDay,
                               MetricsByDay metricsByDay,
                               QWidget *parent)
    : QWidget(parent)
    , m_grid(
          monthViewGrid(focusedMonth, configuration.startOnMonday, configuration.showWeekDayLabels))
    , m_sessions(std::move(sessionsByDay))
    , m_metrics(std::move(metricsByDay))
{
    // Without tracking, move events arrive only while a button is held, and the hover cursor would
    // not change.
    setMouseTracking(true);
}

// The popup is handed to the overlay host rather than made a child of this grid, so it has to be
// closed explicitly.
BasicMonthGrid::~BasicMonthGrid()
{
    closePopup();
}

// A day without an entry yields a shared empty list, so callers need no null check. The reference
// points into m_sessions and must not outlive the grid.
const std::vector<CalendarSession> &BasicMonthGrid::sessionsOf(const QDate &day) const
{
    static const std::vector<CalendarSession> none;
    const auto found = m_sessions.find(day);
    return found == m_sessions.end() ? none : found->second;
}

void BasicMonthGrid::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const auto &scheme = kit::ThemeService::current().app.scheme;
    if (m_grid.showWeekDayLabels) {
        static const char *const fromMonday[] = {"M", "T", "W", "T", "F", "S", "S"};
        // The first day is read from the cells themselves, so the letters match the columns below;
        // an empty grid counts as starting on Monday.
        const bool monday = m_grid.days.empty() || m_grid.days.front().dayOfWeek() == 1;
        painter.setFont(kit::interFont(12, 500));
        painter.setPen(scheme.onSurface);
        const double width = this->width() / 7.0;
        // When weeks start on Sunday the index is shifted by 6: column 0 reads entry 6, the Sunday
        // "S", and column 1 reads entry 0, "M".
        for (int column = 0; column < 7; ++column)
            painter.drawText(QRectF(column * width, 0, width, monthWeekdayLabelHeight),
                             Qt::AlignCenter,
                             QString::fromLatin1(fromMonday[monday ? column : (column + 6) % 7]));
    }
    // Rectangles and days are paired by index, so cellRects must not return more entries than the
    // grid has days.
    const std::vector<QRectF> rects = m_grid.cellRects(size());
    for (std::size_t i = 0; i < rects.size(); ++i)
        paintCell(painter, rects[i], m_grid.days[i]);
}

void BasicMonthGrid::paintCell(QPainter &painter, const QRectF &rect, const QDate &day)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    const QDate today = QDate::currentDate();
    const QRectF frame = rect.adjusted(cellMargin, cellMargin, -cellMargin, -cellMargin);
    QPainterPath shape;
    shape.addRoundedRect(frame, 4, 4);
    // Today gets a tint and a strong outline. Later days get a weaker tint under the faint
    // outline, and past days the outline alone.
    if (day == today) {
        painter.fillPath(shape, withOpacity(scheme.primary, 0.1));
        painter.strokePath(shape, QPen(scheme.secondary, 1.5));
    } else {
        if (day > today)
            painter.fillPath(shape, withOpacity(scheme.onSurface, 0.05));
        painter.strokePath(shape, QPen(withOpacity(scheme.outlineVariant, 0.3), 0.5));
    }
    const QRectF body = frame.adjusted(cellPadding, cellPadding, -cellPadding, -cellPadding);
    // The clip stops long values and markers from running into the next cell; it has to be undone
    // at the end, or the following cells would be painted inside this one's body.
    painter.save();
    painter.setClipRect(body);
    QFont number = kit::interFont(12, day == today ? 700 : 400);
    painter.setFont(number);
    painter.setPen(day == today  ? scheme.primary
                   : day > today ? withOpacity(scheme.onSurface, 0.5)
                                 : scheme.onSurface);
    painter.drawText(QRectF(body.left(), body.top(), body.width(), 16),
                     Qt::AlignLeft | Qt::AlignVCenter,
                     QString::number(day.day()));
    if (body.width() >= expandIconMinWidth) {
        painter.setFont(kit::iconFont(12));
        painter.setPen(withOpacity(scheme.onSurface, 0.6));
        painter.drawText(QRectF(body.right() - 12, body.top() + 2, 12, 12),
                         Qt::AlignCenter,
                         QString(QChar(expandGlyph)));
    }
    const auto metrics = m_metrics.find(day);
    const QStringList values =
        metrics == m_metrics.end() ? QStringList() : monthCellValueTexts(metrics->second);
    const std::vector<CalendarSession> &sessions = sessionsOf(day);
    // The body height decides how many values fit. The loop below indexes the values by line, so
    // valueLines must stay within their count.
    const MonthCellBody shown =
        monthCellBody(body.height(), static_cast<int>(values.size()), !sessions.empty());
    QFont valueFont = kit::interFont(10);
    painter.setFont(valueFont);
    painter.setPen(scheme.onSurface);
    // Starts under the 16-pixel day number and moves 13 per line, so after the loop it stands
    // where the values end.
    double y = body.top() + 16;
    for (int line = 0; line < shown.valueLines; ++line, y += 13)
        painter.drawText(QRectF(body.left(), y, body.width(), 13),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         values[line]);
    if (shown.showMarkers) {
        const MarkerRow row = markerRow(body.width(), static_cast<int>(sessions.size()));
        const std::vector<QRectF> boxes =
            markerBoxes(body, static_cast<int>(values.size()), sessions);
        for (std::size_t i = 0; i < boxes.size(); ++i)
            paintMarker(painter, boxes[i], sessions[i]);
        // The same 2-pixel gap as in markerBoxes, which puts the overflow text level with the
        // markers.
        y += 2;
        // The text follows the last box: with the body at 5 and two boxes of 10, they cover 5 to
        // 15 and 16 to 26, and the text begins at 27. With no box it begins at the left edge.
        const double x = boxes.empty() ? body.left() : boxes.back().right() + 1;
        if (row.overflow > 0) {
            painter.setFont(kit::interFont(9, 600));
            painter.drawText(QRectF(x, y, body.right() - x, row.size),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             QStringLiteral("+%1").arg(row.overflow));
        }
    }
    painter.restore();
}

void BasicMonthGrid::mouseMoveEvent(QMouseEvent *event)
{
    const int hovered = m_grid.cellAt(event->position(), size());
    // The cursor is set only when the cell under the pointer changes, not on each move.
    if (hovered != m_hovered) {
        m_hovered = hovered;
        setCursor(hovered >= 0 ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
}

void BasicMonthGrid::leaveEvent(QEvent * /*event*/)
{
    // Coming back to a cell, even the same one, then counts as a change.
    m_hovered = -1;
}

void BasicMonthGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // Qt sends press, release, double-click, release. The first release has already toggled the
    // popup; this flag swallows the second, and is cleared so that the next click works normally.
    if (m_skipRelease) {
        m_skipRelease = false;
        return;
    }
    const int index = m_grid.cellAt(event->position(), size());
    if (index >= 0)
        toggleCell(index);
}

void BasicMonthGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    // With no handler the flag stays unset, so the closing release is treated as an ordinary
    // click. The same holds when no session is found below.
    if (event->button() != Qt::LeftButton || !m_onSessionTap)
        return;
    const CalendarSession *session = sessionAt(event->position());
    if (!session)
        return;
    // The first click of the pair opened the day's popup; the session's page replaces it.
    m_skipRelease = true;
    // The flag is set before this call because the handler may destroy the grid; no member may be
    // touched afterwards.
    chooseSession(*session);
}

// A marker under the point wins; failing that, the sole session of the day; otherwise null. The
// pointer refers into m_sessions, so it must be copied before anything that could destroy the
// grid.
const CalendarSession *BasicMonthGrid::sessionAt(QPointF point) const
{
    const int index = m_grid.cellAt(point, size());
    if (index < 0)
        return nullptr;
    const QDate &day = m_grid.days[static_cast<std::size_t>(index)];
    const std::vector<CalendarSession> &sessions = sessionsOf(day);
    if (sessions.empty())
        return nullptr;
    const QRectF cell = m_grid.cellRects(size())[static_cast<std::size_t>(index)];
    // Repeats in one step the two insets of paintCell, 0.5 and then 4 pixels on each side.
    const QRectF body = cell.adjusted(cellMargin + cellPadding,
                                      cellMargin + cellPadding,
                                      -cellMargin - cellPadding,
                                      -cellMargin - cellPadding);
    const auto metrics = m_metrics.find(day);
    // The values are counted as in paintCell, because each line shown moves the markers down by 13
    // pixels.
    const int valueCount = metrics == m_metrics.end()
                               ? 0
                               : static_cast<int>(monthCellValueTexts(metrics->second).size());
    const std::vector<QRectF> boxes = markerBoxes(body, valueCount, sessions);
    // Sessions summed up in the "+N" text have no box, so on a day with several sessions a
    // double-click there finds none.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        if (boxes[i].contains(point))
            return &sessions[i];
    }
    // A day with one session opens it from anywhere on its cell.
    return sessions.size() == 1 ? &sessions.front() : nullptr;
}

void BasicMonthGrid::chooseSession(const CalendarSession &session)
{
    // A copy: the popup and this grid may go when the session opens.
    const CalendarSession chosen = session;
    // The handler is copied too, since destroying a std::function while it runs is undefined. The
    // popup is closed first because this grid may be gone once the handler returns.
    const std::function<void(const CalendarSession &)> onSessionTap = m_onSessionTap;
    closePopup();
    if (onSessionTap)
        onSessionTap(chosen);
}

// An open popup is closed whichever cell was tapped: with day 3 open, a tap on day 8 only closes
// it, and a second tap opens day 8.
void BasicMonthGrid::toggleCell(int index)
{
    if (m_popupOpen) {
        closePopup();
        return;
    }
    openPopup(index);
}

void BasicMonthGrid::openPopup(int index)
{
    m_popupOpen = true;
    const std::vector<QRectF> rects = m_grid.cellRects(size());
    QWidget *window = this->window();
    // A negative index turns into a huge unsigned value, so the single comparison with
    // rects.size() rejects it as well.
    const auto cell = static_cast<std::size_t>(index);
    kit::OverlayHost *host = isVisible() ? kit::OverlayHost::of(this) : nullptr;
    // Cell and host positions are both converted to window coordinates before they are compared.
    // No place results when the grid is hidden, there is no host, the index is out of range or no
    // position is found.
    const std::optional<QPointF> place =
        host && cell < rects.size() ? monthPopupPosition(
            QRectF(mapTo(window, rects[cell].topLeft().toPoint()), rects[cell].size()),
            window->size(),
            host->mapTo(window, QPoint(0, 0)))
                                    : std::nullopt;
    if (!place) {
        // Nothing to show: the next tap opens the popup again instead of only clearing a flag.
        m_popupOpen = false;
        return;
    }
    QWidget *popup = makePopup(m_grid.days[cell]);
    // The height limit is 70% of the window, 420 for a window 600 high, unless the card's minimum
    // is larger.
    const int height = static_cast<int>(std::max(monthPopupCardMinHeight, 0.7 * window->height()));
    const QPoint topLeft = place->toPoint();
    m_popup = popup;
    // The host can dismiss the popup without going through closePopup. Its destruction then clears
    // the flag, and the QPointer becomes null by itself.
    connect(popup, &QObject::destroyed, this, [this] { m_popupOpen = false; });
    host->open(
        popup,
        {.dismissible = true, .place = [topLeft, height, popup](const kit::PlacementInput &) {
             // The card takes its content's height up to the limit and is then raised to the
             // minimum if needed: with a limit of 420, a hint of 200 gives 200 and a hint of 900
             // gives 420. Copies are captured because the host calls this after openPopup's locals
             // are gone.
             const int shown = std::min(height, popup->sizeHint().height());
             return QRect(topLeft + QPoint(6, 6),
                          QSize(static_cast<int>(monthPopupCardWidth),
                                std::max(static_cast<int>(monthPopupCardMinHeight), shown)));
         }});
}

void BasicMonthGrid::closePopup()
{
    m_popupOpen = false;
    if (m_popup) {
        QWidget *popup = m_popup;
        m_popup = nullptr;
        // If the old card is destroyed only after another has opened, its signal would clear the
        // flag for the new one. Disconnecting before finish prevents that.
        disconnect(popup, &QObject::destroyed, this, nullptr);
        kit::OverlayHost::finish(popup);
    }
}

// Returns a card without a parent, which openPopup hands to the host. Its colours are read once,
// so an open card keeps those it was built with.
QWidget *BasicMonthGrid::makePopup(const QDate &day)
{
    const auto &scheme = kit::ThemeService::current().app.scheme;
    auto *card = new QScrollArea;
    card->setObjectName(QStringLiteral("monthDayPopup"));
    card->setWidgetResizable(true);
    card->setFrameShape(QFrame::NoFrame);
    // The selector names this object, so the border and radius do not spread to the widgets inside
    // the card.
    card->setStyleSheet(
        QStringLiteral("QScrollArea#monthDayPopup { background: %1; border: 1px "
                       "solid %2; border-radius: 6px; }")
            .arg(cssColor(scheme.surface), cssColor(withOpacity(scheme.outline, 0.3))));
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("monthDayPopupContent"));
    content->setStyleSheet(
        QStringLiteral("#monthDayPopupContent { background: %1; }").arg(cssColor(scheme.surface)));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 6);
    column->setSpacing(2);
    QLabel *band = popupLabel(monthPopupDateText(day), 10, 700);
    band->setStyleSheet(QStringLiteral("background: %1; padding: 6px 8px;")
                            .arg(cssColor(withOpacity(scheme.primary, 0.1))));
    column->addWidget(band);
    // A day with no metrics gets neither rows nor the divider below them.
    if (const auto metrics = m_metrics.find(day);
        metrics != m_metrics.end() && !metrics->second.empty()) {
        for (const BasicCalendarMetric &metric : metrics->second) {
            auto *row = new QHBoxLayout;
            row->setContentsMargins(8, 0, 8, 0);
            // The stretch on the name pushes the value to the right edge.
            row->addWidget(popupLabel(metric.name, 10, 400), 1);
            row->addWidget(popupLabel(metricValueText(metric), 10, 700));
            column->addLayout(row);
        }
        auto *divider = new QWidget;
        divider->setFixedHeight(1);
        divider->setStyleSheet(QStringLiteral("background: %1;")
                                   .arg(cssColor(withOpacity(scheme.outlineVariant, 0.3))));
        column->addWidget(divider);
    }
    const std::vector<CalendarSession> &sessions = sessionsOf(day);
    if (sessions.empty()) {
        QLabel *none = popupLabel(QStringLiteral("No sessions"), 9, 400);
        none->setContentsMargins(8, 4, 8, 4);
        column->addWidget(none);
    }
    // An entry can outlive the grid, so it checks a guarded pointer at the click instead of using
    // this directly. Its session is a copy for the same reason.
    const QPointer<BasicMonthGrid> self(this);
    for (const CalendarSession &session : sessions) {
        QLabel *item = new PopupSessionEntry(session.title, [self, session] {
            if (self)
                self->chooseSession(session);
        });
        QFont font = kit::interFont(10, 400);
        item->setFont(font);
        item->setObjectName(QStringLiteral("monthPopupSession"));
        // Without a handler the entry keeps the normal cursor, though a click still reaches
        // chooseSession and closes the popup.
        if (m_onSessionTap)
            item->setCursor(Qt::PointingHandCursor);
        item->setStyleSheet(QStringLiteral("#monthPopupSession { padding: 3px 8px; } "
                                           "#monthPopupSession:hover { background: %1; }")
                                .arg(cssColor(withOpacity(scheme.primary, 0.1))));
        column->addWidget(item);
    }
    // Keeps the rows together at the top when the card is taller than its content.
    column->addStretch(1);
    card->setWidget(content);
    return card;
}

} // namespace tavrolo::calendars
