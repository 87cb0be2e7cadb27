/*
 * Paints the two fixed parts of a week grid, the row of day headers and the column of time labels.
 * Both take their data and measures at construction, derive their size from them in sizeHint and
 * fix it there, so the members must be set before the size is asked for. Painting reuses the same
 * measures, which keeps text and reserved space in step, and reads the theme's colours anew each
 * time.
 */
#include "ui_kit/calendars/week_grid_pieces.h"

#include "ui_kit/calendars/week_view_layout.h"
#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/theme_service.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace tavrolo::calendars {

namespace {

// Applied above the name and again below the number, so the row's height counts it twice.
constexpr double headerPadding = 8.0;

// Takes plain numbers such as 600 and changes a copy, leaving the stored font as it was.
QFont weighted(QFont font, int weight)
{
    font.setWeight(static_cast<QFont::Weight>(weight));
    return font;
}

} // namespace

WeekCalendarDayHeaderRow::WeekCalendarDayHeaderRow(std::vector<WeekCalendarDayHeaderData> days,
                                                   double spacerWidth,
                                                   double todayRadius,
                                                   QFont nameFont,
                                                   QFont numberFont,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_days(std::move(days))
    , m_spacerWidth(spacerWidth)
    , m_todayRadius(todayRadius)
    , m_nameFont(std::move(nameFont))
    , m_numberFont(std::move(numberFont))
{
    setFixedHeight(sizeHint().height());
}

// Font heights of 15 and 20 px give 15 + 20 + 2 * 8 = 51 px. The width allows 60 px for each of
// seven days, whatever the number of days held.
QSize WeekCalendarDayHeaderRow::sizeHint() const
{
    const double lines = QFontMetricsF(m_nameFont).height() + QFontMetricsF(m_numberFont).height();
    return {static_cast<int>(m_spacerWidth + 7 * 60),
            static_cast<int>(std::ceil(lines + 2 * headerPadding))};
}

void WeekCalendarDayHeaderRow::paintEvent(QPaintEvent * /*event*/)
{
    // Also keeps the column width below from being divided by zero.
    if (m_days.empty())
        return;
    const auto &scheme = kit::ThemeService::current().app.scheme;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double width = (this->width() - m_spacerWidth) / static_cast<double>(m_days.size());
    const double nameHeight = QFontMetricsF(m_nameFont).height();
    for (std::size_t i = 0; i < m_days.size(); ++i) {
        const WeekCalendarDayHeaderData &day = m_days[i];
        const QRectF box(m_spacerWidth + static_cast<double>(i) * width, 0, width, height());
        if (day.isToday) {
            QColor tint = scheme.primary;
            tint.setAlphaF(0.1F);
            QPainterPath shape;
            // One pixel in on both sides, so the highlight doesn't touch the neighbouring days.
            shape.addRoundedRect(box.adjusted(1, 0, -1, 0), m_todayRadius, m_todayRadius);
            painter.fillPath(shape, tint);
        }
        painter.setPen(day.isToday ? scheme.primary : scheme.onSurface);
        painter.setFont(weighted(m_nameFont, 600));
        // The name follows the index and not the date: index 0 is "Mon" and index 8 is "Tue"
        // again. The caller must therefore list the days from a Monday for names and dates to
        // agree.
        painter.drawText(QRectF(box.left(), headerPadding, box.width(), nameHeight),
                         Qt::AlignCenter,
                         shortWeekdayName(static_cast<int>(i % 7) + 1));
        painter.setFont(weighted(m_numberFont, day.isToday ? 700 : 400));
        // The number gets what the padding and the name leave over, 51 - 16 - 15 = 20 px in the
        // example of sizeHint.
        painter.drawText(QRectF(box.left(),
                                headerPadding + nameHeight,
                                box.width(),
                                height() - 2 * headerPadding - nameHeight),
                         Qt::AlignCenter,
                         QString::number(day.date.day()));
    }
}

// A row length below 1 is raised to 1, since rowCount divides by it.
WeekCalendarTimeLabelsColumn::WeekCalendarTimeLabelsColumn(
    int minutesPerRow, double rowHeight, double width, double fontSize, QWidget *parent)
    : QWidget(parent)
    , m_minutesPerRow(std::max(1, minutesPerRow))
    , m_rowHeight(rowHeight)
    , m_width(width)
    , m_fontSize(fontSize)
{
    setFixedSize(sizeHint());
}

// 30-minute rows of 40 px make 48 rows and a height of 1920 px.
QSize WeekCalendarTimeLabelsColumn::sizeHint() const
{
    return {static_cast<int>(std::ceil(m_width)),
            static_cast<int>(std::ceil(rowCount() * m_rowHeight))};
}

void WeekCalendarTimeLabelsColumn::paintEvent(QPaintEvent * /*event*/)
{
    QColor color = kit::ThemeService::current().app.scheme.onSurface;
    color.setAlphaF(0.5F);
    QPainter painter(this);
    painter.setPen(color);
    QFont font = kit::interFont(10);
    // Rounded to whole pixels and kept at 1 or more, because Qt rejects a pixel size of 0.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(m_fontSize))));
    painter.setFont(font);
    // Rows that don't divide the day evenly leave its end unlabelled: 50 minutes give 28 rows, the
    // last one at 22:30.
    for (int row = 0; row < rowCount(); ++row)
        painter.drawText(QRectF(0, row * m_rowHeight, m_width - 8, m_rowHeight),
                         Qt::AlignRight | Qt::AlignVCenter,
                         timeLabelText(row * m_minutesPerRow));
}

} // namespace tavrolo::calendars
