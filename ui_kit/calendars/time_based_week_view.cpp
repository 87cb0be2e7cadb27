/*
 * Builds the basic calendar's week out of painted widgets and ties them to a hover card. A rebuild
 * makes the settings row, header strip, hour column and seven day columns afresh from the stored
 * options and sessions, so a changed setting is applied by replacing the whole content. A day
 * column works out its blocks once, on construction, then paints and hit-tests that same list and
 * reports hovers and clicks by index. The view turns an index back into a session and opens or
 * closes the card in the overlay host; it closes the card before replacing the columns, since the
 * card is anchored to one of them.
 */
#include "ui_kit/calendars/time_based_week_view.h"

#include "ui_kit/calendars/calendar_navigation.h"
#include "ui_kit/calendars/planned_session_hover_card.h"
#include "ui_kit/kit/blocks/adaptive_menu_button.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/painting.h"
#include "ui_kit/kit/theme_service.h"
#include "ui_kit/kit_core/sport_utils.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>

namespace tavrolo::calendars {

namespace {

using kit::withOpacity;

// Used both as the hour column's width and as the header strip's leading gap, so the day names
// stay above their columns.
constexpr double hourColumnWidth = 48.0;

/// The day names and dates above the columns, today's in the primary colour.
class WeekDayHeaderStrip final : public QWidget
{
public:
    WeekDayHeaderStrip(QDate weekStart, double spacer)
        : m_weekStart(weekStart)
        , m_spacer(spacer)
    {
        setFixedHeight(44);
    }

protected:
    // Splits what the spacer leaves into seven equal boxes: 748 px with a 48 px spacer gives 100
    // px a day, so the third day starts at 248. Today is read again on each paint, so a repaint
    // after midnight moves the highlight.
    void paintEvent(QPaintEvent *) override
    {
        const auto &theme = kit::ThemeService::current().app;
        QPainter painter(this);
        const QDate today = common::DateTime::now().date();
        const double width = (this->width() - m_spacer) / 7.0;
        for (int i = 0; i < 7; ++i) {
            const QDate day = m_weekStart.addDays(i);
            const bool isToday = day == today;
            const QRectF box(m_spacer + i * width, 8, width, height() - 16);
            QFont name = theme.text.labelMedium.font();
            name.setWeight(isToday ? QFont::Black : QFont::Bold);
            painter.setFont(name);
            painter.setPen(isToday ? theme.scheme.primary : theme.scheme.onSurface);
            // The name comes from the date itself, not the position, so a week starting on Sunday
            // is labelled correctly too.
            painter.drawText(
                box, Qt::AlignHCenter | Qt::AlignTop, shortWeekdayName(day.dayOfWeek()));
            QFont date = theme.text.labelSmall.font();
            date.setPixelSize(10);
            date.setWeight(isToday ? QFont::Bold : QFont::Normal);
            painter.setFont(date);
            painter.drawText(box,
                             Qt::AlignHCenter | Qt::AlignBottom,
                             QStringLiteral("%1/%2").arg(day.month()).arg(day.day()));
        }
        painter.setPen(withOpacity(theme.scheme.outlineVariant, 0.3));
        painter.drawLine(QPointF(0, height() - 0.5), QPointF(width * 7 + m_spacer, height() - 0.5));
    }

private:
    QDate m_weekStart;
    double m_spacer;
};

/// The hour labels beside the day columns, each at the top of its row.
class WeekHourColumn final : public QWidget
{
public:
    // At least one minute per slot, because painting divides the day by this value.
    WeekHourColumn(int slotMinutes, double slotHeight)
        : m_slotMinutes(std::max(1, slotMinutes))
        , m_slotHeight(slotHeight)
    {
        setObjectName(QStringLiteral("weekHourColumn"));
        setFixedWidth(static_cast<int>(hourColumnWidth));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const auto &theme = kit::ThemeService::current().app;
        QPainter painter(this);
        QFont font = theme.text.labelSmall.font();
        font.setPixelSize(10);
        painter.setFont(font);
        painter.setPen(withOpacity(theme.scheme.onSurface, 0.5));
        // With 60-minute slots this is 24 rows, and row 7 reads "07:00". The 8 px taken off the
        // width keep the text clear of the first day column.
        for (int row = 0; row < 1440 / m_slotMinutes; ++row) {
            painter.drawText(QRectF(0, row * m_slotHeight, width() - 8, m_slotHeight),
                             Qt::AlignRight | Qt::AlignTop,
                             timeLabelText(row * m_slotMinutes));
        }
    }

private:
    int m_slotMinutes;
    double m_slotHeight;
};

// Wraps a column so that it takes the viewport's width but keeps its own minimum height, which is
// what leaves something to scroll. The bars are hidden, but the wheel still scrolls. The scroll
// area owns the column from here on.
QScrollArea *scrolling(QWidget *column)
{
    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->setWidget(column);
    return scroll;
}

} // namespace

// The blocks point into m_sessions, so that member must be initialised before m_blocks and stay
// unchanged for the column's lifetime. With 60-minute slots of 60 px there are 24 rows and a
// minimum height of 1440 px.
WeekDayColumn::WeekDayColumn(QDate day,
                             std::vector<CalendarSession> sessions,
                             const WeekViewOptions &options,
                             int slotMinutes,
                             double slotHeight,
                             QWidget *parent)
    : QWidget(parent)
    , m_day(day)
    , m_sessions(std::move(sessions))
    , m_blocks(weekDayBlocks(m_sessions, options, slotMinutes, slotHeight))
    , m_slotHeight(slotHeight)
    , m_rows(1440 / std::max(1, slotMinutes))
{
    // Without tracking, move events would arrive only while a button is held, and hovering would
    // go unnoticed.
    setMouseTracking(true);
    setMinimumHeight(static_cast<int>(m_rows * m_slotHeight));
}

QSize WeekDayColumn::sizeHint() const
{
    return {80, static_cast<int>(m_rows * m_slotHeight)};
}

// Paints from back to front: the day's tint, the grid, then the blocks in list order. A later
// block covers an earlier one, and weekBlockAt relies on the same order when it searches from the
// end.
void WeekDayColumn::paintEvent(QPaintEvent *)
{
    const auto &theme = kit::ThemeService::current().app;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QDate today = common::DateTime::now().date();
    // Future days get a surface tint and today a primary one; past days keep the plain background.
    if (m_day > today)
        painter.fillRect(rect(), withOpacity(theme.scheme.surfaceContainerHighest, 0.3));
    else if (m_day == today)
        painter.fillRect(rect(), withOpacity(theme.scheme.primaryContainer, 0.2));
    const QColor divider = theme.scheme.outlineVariant;
    painter.setPen(QPen(withOpacity(divider, 0.1), 0.5));
    for (int row = 1; row <= m_rows; ++row)
        painter.drawLine(QPointF(0, row * m_slotHeight), QPointF(width(), row * m_slotHeight));
    painter.setPen(QPen(withOpacity(divider, 0.3), 0.5));
    // Half the pen's width in from the edge, so the 0.5 px line isn't cut off.
    painter.drawLine(QPointF(0.25, 0), QPointF(0.25, height()));

    QFont title = theme.text.labelSmall.font();
    title.setPixelSize(9);
    title.setWeight(QFont::Medium);
    QFont small = title;
    small.setPixelSize(8);
    small.setWeight(QFont::Normal);
    const QFont icon = kit::iconFont(10);
    for (const PlacedWeekBlock &block : m_blocks) {
        const QRectF box = weekBlockRect(block.layout, width());
        const QColor color = block.layout.color;
        QPainterPath shape;
        // Pulled in by half a pixel so the 1 px outline stays inside the block's rectangle.
        shape.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
        painter.fillPath(shape, withOpacity(color, 0.1));
        painter.setPen(QPen(withOpacity(color, block.fromCompletedList ? 0.3 : 0.5), 1));
        painter.drawPath(shape);
        painter.save();
        // Keeps the text inside the rounded shape when a block is too short for it. The save and
        // restore around it stop the clip from reaching the next block.
        painter.setClipPath(shape);
        const QRectF inner = box.adjusted(4, 4, -4, -4);
        painter.setPen(color);
        painter.setFont(icon);
        painter.drawText(
            QRectF(inner.left(), inner.top(), 10, 12),
            Qt::AlignCenter,
            QString(QChar(kit_core::getSportIcon(block.session->sportType).codePoint)));
        painter.setFont(title);
        // The icon takes the first 12 px, so the title is elided to the width that remains.
        const QRectF titleBox(inner.left() + 12, inner.top(), inner.width() - 12, 12);
        painter.drawText(titleBox,
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(title).elidedText(
                             block.session->title, Qt::ElideRight, titleBox.width()));
        // The text rows fit the height limits of sessionBlockLayout. Measured from the block's
        // top, the details run from 18 to 29 px, the first extra line from 30 to 41 and the second
        // from 41 to 52.
        double y = inner.top() + 14;
        painter.setFont(small);
        painter.setPen(withOpacity(theme.scheme.onSurface, 0.6));
        if (!block.layout.details.isEmpty()) {
            painter.drawText(QRectF(inner.left(), y, inner.width(), 11),
                             Qt::AlignLeft | Qt::AlignVCenter,
                             block.layout.details.join(QStringLiteral("  ")));
            y += 12;
        }
        for (const QString &line : block.layout.extraLines) {
            painter.drawText(QRectF(inner.left(), y, inner.width(), 11), Qt::AlignLeft, line);
            y += 11;
        }
        painter.restore();
    }
}

void WeekDayColumn::mouseMoveEvent(QMouseEvent *event)
{
    hover(weekBlockAt(m_blocks, width(), event->position()));
}

// The release point decides which block was clicked; a release between blocks emits nothing.
void WeekDayColumn::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const int index = weekBlockAt(m_blocks, width(), event->position());
    if (index >= 0)
        emit blockClicked(index);
}

// No more moves arrive once the pointer is outside, so the last hovered block has to be cleared
// here.
void WeekDayColumn::leaveEvent(QEvent *)
{
    hover(-1);
}

// Emits only when the block under the pointer changes, not on each move. Going straight from block
// 2 to block 3 emits 3 with no -1 in between, so the receiver has to replace the old card itself.
void WeekDayColumn::hover(int index)
{
    if (index == m_hovered)
        return;
    m_hovered = index;
    const QRectF rect =
        index < 0 ? QRectF()
                  : weekBlockRect(m_blocks[static_cast<std::size_t>(index)].layout, width());
    emit blockHovered(index, rect);
}

// startOnMonday is used just to find the first day of the focused week and isn't kept. The rebuild
// comes last, as it reads the members set above.
TimeBasedWeekView::TimeBasedWeekView(bool startOnMonday,
                                     const common::DateTime &focusedWeek,
                                     SessionsByDay sessionsByDay,
                                     double slotHeight,
                                     int slotMinutes,
                                     QWidget *parent)
    : QWidget(parent)
    , m_weekStart(weekStartOf(localDay(focusedWeek), startOnMonday))
    , m_sessions(std::move(sessionsByDay))
    , m_slotHeight(slotHeight)
    , m_slotMinutes(slotMinutes)
    , m_layout(new QVBoxLayout(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    rebuild();
}

// The card is opened in the overlay host rather than in this view's layout, so it has to be
// finished explicitly.
TimeBasedWeekView::~TimeBasedWeekView()
{
    removeCard();
}

void TimeBasedWeekView::chooseSetting(const QString &value)
{
    const WeekViewOptions next = toggledWeekOption(m_options, value);
    if (next == m_options)
        return;
    m_options = next;
    // The card goes first, while the column it is anchored to is still in place.
    removeCard();
    rebuild();
}

std::vector<WeekDayColumn *> TimeBasedWeekView::dayColumns() const
{
    std::vector<WeekDayColumn *> columns;
    if (!m_content)
        return columns;
    for (WeekDayColumn *column : m_content->findChildren<WeekDayColumn *>())
        columns.push_back(column);
    return columns;
}

void TimeBasedWeekView::rebuild()
{
    // The deletion is deferred because a rebuild can start from the settings menu, whose button
    // belongs to this content. Hiding it at once takes the old content out of the layout's space
    // until it is deleted.
    if (m_content) {
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = new QWidget;
    m_layout->addWidget(m_content);
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(8);

    auto *settings = new QHBoxLayout;
    settings->addStretch(1);
    // The menu's callbacks check this pointer before use, so a choice made after the view is gone
    // does nothing.
    const QPointer<TimeBasedWeekView> self(this);
    // The entries are made inside the callback from the options current at that moment, so their
    // labels match the present state.
    auto *menu = new kit::TavroloAdaptiveMenuButton(
        [self](const QColor &error) {
            std::vector<kit::TavroloAdaptiveMenuItem<QString>> items;
            if (self) {
                for (const WeekSettingsEntry &entry : weekSettingsEntries(self->m_options))
                    items.push_back({entry.value, entry.label, kit::Icon{entry.glyph}});
            }
            return kit::adaptiveMenuEntries<QString>(
                items,
                [self](const QString &value) {
                    if (self)
                        self->chooseSetting(value);
                },
                error);
        },
        kit::Icon{0xE154},
        QStringLiteral("Calendar settings"));
    menu->setObjectName(QStringLiteral("weekCalendarSettings"));
    settings->addWidget(menu);
    column->addLayout(settings);

    // Hiding the labels drops the hour column and the header's gap together; changing one alone
    // would shift the names off their columns.
    const double spacer = m_options.showTimeLabels ? hourColumnWidth : 0.0;
    column->addWidget(new WeekDayHeaderStrip(m_weekStart, spacer));

    auto *body = new QHBoxLayout;
    body->setSpacing(0);
    if (m_options.showTimeLabels) {
        body->addWidget(new WeekHourColumn(m_slotMinutes, m_slotHeight));
    }
    for (int i = 0; i < 7; ++i) {
        const QDate day = m_weekStart.addDays(i);
        const auto found = m_sessions.find(day);
        // The column gets its own copy of the day's sessions, or an empty list for a day without
        // any, so its block pointers don't depend on the view's map.
        auto *dayColumn = new WeekDayColumn(
            day,
            found == m_sessions.end() ? std::vector<CalendarSession>{} : found->second,
            m_options,
            m_slotMinutes,
            m_slotHeight);
        connect(dayColumn,
                &WeekDayColumn::blockHovered,
                this,
                [this, dayColumn](int index, QRectF rect) {
                    if (index < 0)
                        removeCard();
                    else
                        showCard(dayColumn, index, rect);
                });
        connect(dayColumn, &WeekDayColumn::blockClicked, this, [this, dayColumn](int index) {
            const auto &blocks = dayColumn->blocks();
            // The option and the handler are read at click time, so a handler set after the
            // columns were built still works.
            if (!m_options.sessionTapEnabled || !m_onSessionTap || index < 0
                || static_cast<std::size_t>(index) >= blocks.size())
                return;
            // A copy: opening the session may rebuild this view.
            const CalendarSession session = *blocks[static_cast<std::size_t>(index)].session;
            removeCard();
            m_onSessionTap(session);
        });
        body->addWidget(scrolling(dayColumn), 1);
    }
    column->addLayout(body, 1);
}

// Shows the card for one block, replacing the card of another session. A session listed as both
// planned and completed has two blocks with one id, and moving between them keeps the card that is
// open.
void TimeBasedWeekView::showCard(WeekDayColumn *column, int index, const QRectF &rect)
{
    const CalendarSession &session = *column->blocks()[static_cast<std::size_t>(index)].session;
    if (m_card && m_cardSessionId == session.id)
        return;
    removeCard();
    // A hidden view or one without a host shows no card. The id was reset just above, so
    // hoverCardSessionId then reports none.
    kit::OverlayHost *host = isVisible() ? kit::OverlayHost::of(this) : nullptr;
    if (!host)
        return;
    // The template's title is preferred over the session's own, and an unknown distance stays
    // empty rather than reading as 0 m.
    auto *card = new PlannedSessionHoverCard(
        {.title = session.templateTitle.value_or(session.title),
         .sportType = session.sportType,
         .startTime = session.startTime,
         .duration = session.duration,
         .distanceText = session.distanceMeters ? std::optional<QString>(
                             weekBlockDistanceText(*session.distanceMeters))
                                                : std::nullopt,
         .splitCount = session.splitCount,
         .statusLabel = sessionStatusText(session)});
    m_card = card;
    m_cardSessionId = session.id;
    kit::SurfaceOptions options;
    options.anchor = column;
    options.passThrough = true;
    // The card only shows: the pointer keeps reaching the blocks, also under the card.
    options.place = [rect, card](const kit::PlacementInput &input) {
        // The block's rectangle is in column coordinates, so the anchor's top left is added: a
        // block at (2, 540) under an anchor at (300, 100) is placed as (302, 640).
        const QRectF block = rect.translated(QPointF(input.anchor->topLeft()));
        return QRect(weekHoverCardPosition(block, QSizeF(input.area)).toPoint(),
                     QSize(static_cast<int>(weekHoverCardWidth), card->sizeHint().height()));
    };
    host->open(card, std::move(options));
}

// May be called with no card open. The pointer is cleared before finish, so a nested call finds
// nothing left to close.
void TimeBasedWeekView::removeCard()
{
    m_cardSessionId.reset();
    if (QWidget *card = m_card) {
        m_card = nullptr;
        kit::OverlayHost::finish(card);
    }
}

} // namespace tavrolo::calendars
