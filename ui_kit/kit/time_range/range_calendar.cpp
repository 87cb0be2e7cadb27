/*
 * Paints the month panels and runs the caption above them. RangeCalendar owns the selection, the
 * bounds and the first month shown; CalendarMonthsView keeps the month grids and reads selection
 * and bounds back from the calendar while painting. A click goes through calendarDayAt to tapDay,
 * which stores the new selection, repaints and then reports it. The arrows and both lists change
 * the month through showMonth, which refills the grids and rebuilds the caption.
 */
#include "ui_kit/kit/time_range/range_calendar.h"

#include "common/date_format.h"
#include "common/date_time.h"
#include "core/widget_spec/tavrolo_time_range.h"
#include "ui_kit/kit/choice/tavrolo_dropdown_button.h"
#include "ui_kit/kit/internal/color_ops.h"
#include "ui_kit/kit/internal/look_follower.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

#include <array>
#include <cmath>

namespace tavrolo::kit {

using internal::withOpacity;

namespace {
constexpr std::array<const char16_t *, 7> weekdayNames{
    u"Mo", u"Tu", u"We", u"Th", u"Fr", u"Sa", u"Su"};

QString monthName(int month)
{
    // Built once, at the first call. The year and day passed below do not matter, as the pattern
    // prints the month name alone.
    static const common::DateFormat fullMonth(u"MMMM", l10n::Language::English);
    return fullMonth.format(common::DateTime::local(2000, month, 1));
}

QDate today()
{
    return common::DateTime::now().date();
}
} // namespace

/// The painted month panels of a RangeCalendar.
class CalendarMonthsView final : public QWidget
{
public:
    // Runs while the calendar's own members are still being set up, so it stores the pointer and
    // reads nothing through it.
    CalendarMonthsView(RangeCalendar *calendar, int monthCount)
        : QWidget(calendar)
        , m_calendar(calendar)
        , m_monthCount(monthCount)
        , m_follower(new internal::LookFollower(this, [this] { update(); }))
    {
        setObjectName(QStringLiteral("calendar-months"));
        setCursor(Qt::PointingHandCursor);
        // The height has room for six weeks whatever the month, so the widget keeps its size while
        // paging. Two panels at the default sizes take 2 * 252 + 24 = 528 by 28 + 24 + 192 = 244.
        const QSizeF size = m_geometry.size(monthCount);
        setFixedSize(static_cast<int>(std::ceil(size.width())),
                     static_cast<int>(std::ceil(size.height())));
    }

    void setFirstMonth(const QDate &first)
    {
        m_grids.clear();
        for (int i = 0; i < m_monthCount; ++i) {
            const QDate month = kit_core::addMonthsToFirst(first, i);
            m_grids.push_back(kit_core::monthGrid(month.year(), month.month()));
        }
        update();
    }

protected:
    void paintEvent(QPaintEvent * /*event*/) override;

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (const auto day = calendarDayAt(event->position(), m_grids, m_geometry))
            m_calendar->tapDay(*day);
    }

private:
    void paintDay(QPainter &painter, const QRectF &cell, const QDate &day) const;

    RangeCalendar *m_calendar;
    int m_monthCount;
    internal::LookFollower *m_follower;
    CalendarGeometry m_geometry{};
    std::vector<kit_core::MonthGrid> m_grids;
};

void CalendarMonthsView::paintEvent(QPaintEvent * /*event*/)
{
    const ThemeTokens &tokens = ThemeService::current();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    for (std::size_t m = 0; m < m_grids.size(); ++m) {
        const kit_core::MonthGrid &grid = m_grids[m];
        const TextStyle title = tokens.app.text.titleSmall;
        painter.setFont(title.font());
        painter.setPen(tokens.kit.colors.foreground);
        painter.drawText(m_geometry.titleRow(static_cast<int>(m)),
                         Qt::AlignCenter,
                         QStringLiteral("%1 %2").arg(monthName(grid.month)).arg(grid.year));
        const TextStyle weekday = tokens.app.text.labelSmall;
        painter.setFont(weekday.font());
        painter.setPen(tokens.kit.colors.mutedForeground);
        for (int d = 0; d < 7; ++d) {
            // Borrows the first week's cell for its left edge and width; the vertical place is the
            // strip between the title and the weeks.
            const QRectF cell = m_geometry.dayCell(static_cast<int>(m), d);
            painter.drawText(
                QRectF(cell.left(), m_geometry.titleHeight, cell.width(), m_geometry.weekdayHeight),
                Qt::AlignCenter,
                QString::fromUtf16(weekdayNames[static_cast<std::size_t>(d)]));
        }
        for (std::size_t i = 0; i < grid.days.size(); ++i) {
            // Days of the neighbouring months leave their cells blank, matching calendarDayAt,
            // which does not find them either.
            if (grid.isInMonth(grid.days[i]))
                paintDay(painter,
                         m_geometry.dayCell(static_cast<int>(m), static_cast<int>(i)),
                         grid.days[i]);
        }
    }
}

// Paints in layers: the range band first, then the filled or outlined day shape over it, and the
// number last.
void CalendarMonthsView::paintDay(QPainter &painter, const QRectF &cell, const QDate &day) const
{
    const KitColors &colors = ThemeService::current().kit.colors;
    const CalendarDayMark mark = calendarDayMark(day, m_calendar->selection());
    // Inset at the top and bottom only: with no gap at the sides, the bands of neighbouring days
    // join into one strip.
    const QRectF band = cell.adjusted(0, 2, 0, -2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(colors.accent);
    // The ends of a range get half a band, on the side facing the range. In a cell 36 wide the
    // start fills 18 to 36 and the end 0 to 18, so the strip seems to come out from under the
    // picked day.
    if (mark == CalendarDayMark::InRange)
        painter.drawRect(band);
    else if (mark == CalendarDayMark::RangeStart)
        painter.drawRect(band.adjusted(band.width() / 2, 0, 0, 0));
    else if (mark == CalendarDayMark::RangeEnd)
        painter.drawRect(band.adjusted(0, 0, -band.width() / 2, 0));
    const bool picked = mark == CalendarDayMark::Single || mark == CalendarDayMark::RangeStart
                        || mark == CalendarDayMark::RangeEnd;
    const QRectF dot = band.adjusted(3, 0, -3, 0);
    if (picked) {
        painter.setBrush(colors.primary);
        painter.drawRoundedRect(dot, 6, 6);
    } else if (day == today()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(colors.ring, 1));
        // The pen is centred on the path, so the half-pixel inset keeps the 1 px ring within the
        // shape a picked day would fill.
        painter.drawRoundedRect(dot.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    }
    const TextStyle style = ThemeService::current().app.text.bodySmall;
    QColor text = picked ? colors.primaryForeground : colors.foreground;
    // Comes after the picked colour on purpose: a day outside the bounds is greyed even when it is
    // part of the selection.
    if (!m_calendar->bounds().allows(day))
        text = withOpacity(colors.mutedForeground, 0.45);
    painter.setFont(style.font());
    painter.setPen(text);
    painter.drawText(cell, Qt::AlignCenter, QString::number(day.day()));
}

// The options are declared before the months view and so are moved in first; the view's panel
// count is read from m_options, not from the moved-from argument. A count below 1 gives one panel.
RangeCalendar::RangeCalendar(RangeCalendarOptions options, QWidget *parent)
    : QWidget(parent)
    , m_options(std::move(options))
    , m_months(new CalendarMonthsView(this, std::max(1, m_options.monthCount)))
    , m_caption(new QWidget(this))
{
    setObjectName(QStringLiteral("range-calendar"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addWidget(m_caption);
    layout->addWidget(m_months);
    // The caption's row has to exist before showMonth below, which fills it through
    // rebuildCaption.
    new QHBoxLayout(m_caption);
    m_caption->layout()->setContentsMargins(0, 0, 0, 0);
    const QDate open = m_options.openMonth.isValid() ? m_options.openMonth : today();
    // The open month goes into the last panel: with two panels and a day in May the shift is 1 - 2
    // = -1, so April comes first. With one panel the shift is 0.
    showMonth(kit_core::addMonthsToFirst(open, 1 - std::max(1, m_options.monthCount)));
}

void RangeCalendar::showMonth(const QDate &firstMonth)
{
    // Adding zero months brings a day within the month back to its first, which the lists and
    // arrows then count from.
    m_firstMonth = kit_core::addMonthsToFirst(firstMonth, 0);
    m_months->setFirstMonth(m_firstMonth);
    rebuildCaption();
}

void RangeCalendar::tapDay(const QDate &day)
{
    if (!m_options.bounds.allows(day))
        return;
    // In single mode the same day serves as start and end, which calendarDayMark shows as Single.
    // In range mode the previous selection decides whether the tap starts or completes a range.
    m_options.selection = m_options.mode == CalendarMode::Single
                              ? CalendarSelection{day, day}
                              : nextRangeSelection(m_options.selection, day);
    m_months->update();
    // Called last, so a listener that asks the calendar for its selection already gets the new
    // one.
    if (m_options.onSelected)
        m_options.onSelected(m_options.selection);
}

// The lists take their shown month and year when they are made, so each change of month replaces
// the whole row. The handlers below lead back here through showMonth, which means the old controls
// are dropped while one of them is still handling its click.
void RangeCalendar::rebuildCaption()
{
    auto *row = static_cast<QHBoxLayout *>(m_caption->layout());
    kit::discardLayoutItems(row);
    const auto step = [this](int months) {
        // Reads m_firstMonth when pressed, not when the button is made. Paging moves by one month
        // even when several panels are shown.
        return [this, months] { showMonth(kit_core::addMonthsToFirst(m_firstMonth, months)); };
    };
    auto *previous =
        new TavroloIconButton(icons::chevronLeft,
                              IconButtonFrame::Borderless,
                              {.onPressed = step(-1), .tooltip = QStringLiteral("Previous month")});
    previous->setObjectName(QStringLiteral("calendar-previous-month"));
    std::vector<int> months(12);
    for (int i = 0; i < 12; ++i)
        months[static_cast<std::size_t>(i)] = i + 1;
    // Picks the month of the first panel and keeps its year; day 1 exists in whichever month is
    // chosen.
    auto *month = new TavroloDropdownButton<int>(
        {.value = m_firstMonth.month(),
         .onChanged =
             [this](const int &picked) { showMonth(QDate(m_firstMonth.year(), picked, 1)); },
         .items = months,
         .itemLabel = [](const int &m) { return monthName(m); },
         .look = {.placeholder = {}, .width = 130, .surfaceGroup = m_options.surfaceGroup}});
    month->setObjectName(QStringLiteral("calendar-month"));
    // The bounds narrow the list of years only. The month list and the arrows can still reach
    // months outside them, whose days are then greyed and refuse taps.
    const int firstYear = m_options.bounds.first ? m_options.bounds.first->year()
                                                 : widget_spec::earliestTimeRangeYear;
    const int lastYear =
        m_options.bounds.last ? m_options.bounds.last->year() : widget_spec::latestTimeRangeYear;
    std::vector<int> years;
    for (int y = firstYear; y <= lastYear; ++y)
        years.push_back(y);
    auto *year = new TavroloDropdownButton<int>(
        {.value = m_firstMonth.year(),
         .onChanged =
             [this](const int &picked) { showMonth(QDate(picked, m_firstMonth.month(), 1)); },
         .items = std::move(years),
         .itemLabel = [](const int &y) { return QString::number(y); },
         .look = {.placeholder = {}, .width = 90, .surfaceGroup = m_options.surfaceGroup}});
    year->setObjectName(QStringLiteral("calendar-year"));
    auto *next =
        new TavroloIconButton(icons::chevronRight,
                              IconButtonFrame::Borderless,
                              {.onPressed = step(1), .tooltip = QStringLiteral("Next month")});
    next->setObjectName(QStringLiteral("calendar-next-month"));
    row->addWidget(previous);
    row->addWidget(month);
    row->addWidget(year);
    row->addStretch(1);
    row->addWidget(next);
}

} // namespace tavrolo::kit
