/*
 * Draws a month or a year of progress days as a single widget and handles hover and tooltips for
 * all its cells. The base class owns the data and the hovered day and runs painting, mouse and
 * tooltip events, while the month and year grids supply the mapping between days and rectangles
 * through cellRect and dayAt. The two must stay inverse to each other, or hover would light up a
 * cell other than the one under the pointer. The month works its geometry out afresh on each call;
 * the year keeps a geometry that is rebuilt on resize.
 */
#include "ui_kit/calendars/progress_day_grid.h"

#include "ui_kit/kit/kit_fonts.h"
#include "ui_kit/kit/theme_service.h"

#include <QHelpEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>

#include <algorithm>

namespace tavrolo::calendars {

namespace {

constexpr std::array<const char *, 7> initialsFromMonday = {"M", "T", "W", "T", "F", "S", "S"};
constexpr double monthGap = 2.0;
constexpr double monthPadding = 8.0;
constexpr double monthLabelRow = 16.0;
// Added to the widget's height when the year geometry is chosen; nothing here draws in that space.
constexpr double yearFooterHeight = 40.0;

QString weekdayInitial(int row, bool startOnMonday)
{
    // With a Sunday start, row 0 becomes (0 + 6) % 7 = 6, the last "S", and row 1 becomes 0, the
    // "M".
    const int fromMonday = startOnMonday ? row : (row + 6) % 7;
    return QString::fromLatin1(initialsFromMonday.at(static_cast<std::size_t>(fromMonday)));
}

QColor labelColor()
{
    QColor color = kit::ThemeService::current().app.scheme.onSurface;
    color.setAlphaF(0.6F);
    return color;
}

} // namespace

ProgressDayGrid::ProgressDayGrid(ProgressGridData data, QWidget *parent)
    : QWidget(parent)
    , m_data(std::move(data))
{
    setMouseTracking(true);
}

// Gathers the paint input for one day. A day without an input gets value 0 and no tags, so it
// looks the same as a day recorded with 0.
ProgressDayLook ProgressDayGrid::lookOf(const QDate &day) const
{
    const ProgressCalendarInput *input = progressInputOf(m_data.inputs, day);
    return {day,
            input ? input->value : 0.0,
            input && !input->tags.isEmpty(),
            m_data.scaleTop,
            m_data.treatEmptyAsFailed,
            compactCells(),
            day == m_hovered};
}

// Labels come first and the hovered cell last, because painting follows call order. The date and
// the theme are read once per paint, so all cells of one pass agree on them.
void ProgressDayGrid::paintEvent(QPaintEvent * /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintLabels(painter);
    const ProgressDayTheme theme = ProgressDayTheme::current();
    const QDate today = QDate::currentDate();
    for (const QDate &day : shownDays())
        if (day != m_hovered)
            paintProgressDay(painter, cellRect(day), lookOf(day), today, theme);
    // The hovered cell grows over its neighbours.
    if (m_hovered.isValid())
        paintProgressDay(painter, cellRect(m_hovered), lookOf(m_hovered), today, theme);
}

// Moves the hover to another day, or clears it with an invalid date, and repaints just the two
// cells concerned.
void ProgressDayGrid::setHovered(const QDate &day)
{
    if (day == m_hovered)
        return;
    // The 6 pixel margin covers the growth of a hovered cell: one of 40 pixels is drawn at 44, so
    // it reaches 2 pixels past its rect on each side. Without the margin, a rim of the enlarged
    // cell would stay behind after the pointer moves on.
    const auto dirty = [this](const QDate &changed) {
        if (changed.isValid())
            update(cellRect(changed).adjusted(-6, -6, 6, 6).toAlignedRect());
    };
    dirty(m_hovered);
    m_hovered = day;
    dirty(m_hovered);
}

void ProgressDayGrid::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(dayAt(event->position()));
}

void ProgressDayGrid::leaveEvent(QEvent * /*event*/)
{
    setHovered({});
}

// Answers tooltip requests itself, since the cells are not widgets with tooltips of their own;
// other events go on to QWidget.
bool ProgressDayGrid::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const QDate day = dayAt(help->pos());
    // Over a spot without a day, a tooltip still showing from a cell is taken down.
    if (!day.isValid()) {
        QToolTip::hideText();
        return true;
    }
    const ProgressCalendarInput *input = progressInputOf(m_data.inputs, day);
    // The cell rect bounds the tooltip: Qt hides it once the pointer leaves that area, so the next
    // cell can show its own.
    QToolTip::showText(help->globalPos(),
                       progressDayTooltip(day,
                                          input ? input->value : 0.0,
                                          m_data.metric,
                                          {.useImperialUnits = m_data.useImperialUnits}),
                       this,
                       cellRect(day).toAlignedRect());
    return true;
}

// The slots are built from this->data(), the base's stored copy, because the parameter of the same
// name has already been moved from by then.
ProgressMonthGrid::ProgressMonthGrid(const QDate &month, ProgressGridData data, QWidget *parent)
    : ProgressDayGrid(std::move(data), parent)
    , m_slots(progressMonthSlots(month, this->data().startOnMonday))
{}

double ProgressMonthGrid::cellSize() const
{
    return progressMonthCellSize(width(), height(), m_slots.rows(), data().showWeekDayLabels);
}

// Top left corner of the first row of cells, below the weekday labels. Labels and cells are
// centred as one column, at least 8 pixels from the edges. With a cell of 40, five rows and labels
// in a 400 by 300 widget, the grid is 292 wide and the column 226 high, which gives x = 54 and y =
// 37 + 18 = 55.
QPointF ProgressMonthGrid::gridOrigin() const
{
    const double cell = cellSize();
    const double gridWidth = 7 * cell + 6 * monthGap;
    const double labels = data().showWeekDayLabels ? monthLabelRow + monthGap : 0.0;
    const double columnHeight = labels + m_slots.rows() * cell + (m_slots.rows() - 1) * monthGap;
    return {std::max(monthPadding, (width() - gridWidth) / 2),
            std::max(monthPadding, (height() - columnHeight) / 2) + labels};
}

QRectF ProgressMonthGrid::cellRect(const QDate &day) const
{
    // A day of another month must be refused here, since its day number alone would land it on a
    // slot of this month.
    if (!day.isValid() || day.year() != m_slots.first.year()
        || day.month() != m_slots.first.month())
        return {};
    // The lead shifts the 1st to its weekday column. With a lead of 2, the 10th gets slot 11, that
    // is column 4 of row 1.
    const int slot = m_slots.lead + day.day() - 1;
    const double cell = cellSize();
    const QPointF origin = gridOrigin();
    return {origin.x() + (slot % 7) * (cell + monthGap),
            origin.y() + (slot / 7) * (cell + monthGap),
            cell,
            cell};
}

QDate ProgressMonthGrid::dayAt(QPointF point) const
{
    // The pitch includes the gap, so a point in the gap after a cell counts as that cell and the
    // hover does not flicker between neighbours.
    const double pitch = cellSize() + monthGap;
    const QPointF local = point - gridOrigin();
    // Tested before the casts, which truncate towards zero and would turn -0.5 into column 0.
    if (local.x() < 0 || local.y() < 0)
        return {};
    const int column = static_cast<int>(local.x() / pitch);
    const int row = static_cast<int>(local.y() / pitch);
    if (column >= 7 || row >= m_slots.rows())
        return {};
    return m_slots.dateAt(row * 7 + column);
}

std::vector<QDate> ProgressMonthGrid::shownDays() const
{
    std::vector<QDate> days;
    for (int day = 0; day < m_slots.first.daysInMonth(); ++day)
        days.push_back(m_slots.first.addDays(day));
    return days;
}

void ProgressMonthGrid::paintLabels(QPainter &painter)
{
    if (!data().showWeekDayLabels)
        return;
    // The label row sits directly above the origin, in the 18 pixels that gridOrigin sets aside
    // when labels are shown.
    const double cell = cellSize();
    const QPointF origin = gridOrigin();
    painter.setFont(kit::interFont(13));
    painter.setPen(labelColor());
    for (int column = 0; column < 7; ++column)
        painter.drawText(QRectF(origin.x() + column * (cell + monthGap),
                                origin.y() - monthLabelRow - monthGap,
                                cell,
                                monthLabelRow),
                         Qt::AlignCenter,
                         weekdayInitial(column, data().startOnMonday));
}

// Starts with a geometry for the hinted width of 760 and no height limit, so there is a usable one
// before the first resize.
ProgressYearGrid::ProgressYearGrid(int year, ProgressGridData data, QWidget *parent)
    : ProgressDayGrid(std::move(data), parent)
    , m_year(year)
    , m_geometry(yearGridGeometry(year, this->data().startOnMonday, 760, std::nullopt))
{}

QSize ProgressYearGrid::sizeHint() const
{
    return {760, heightForWidth(760)};
}

// Works on a geometry of its own, so a layout may try out widths without disturbing the one being
// painted. The extra 8 pixels are the 4 pixel margins that origin() keeps at top and bottom.
int ProgressYearGrid::heightForWidth(int width) const
{
    const YearGridGeometry geometry =
        yearGridGeometry(m_year, data().startOnMonday, width, std::nullopt);
    return static_cast<int>(std::ceil(geometry.blocksHeight() + 8));
}

void ProgressYearGrid::resizeEvent(QResizeEvent * /*event*/)
{
    // The sizing rule counts the footer under the grid into the height.
    m_geometry =
        yearGridGeometry(m_year, data().startOnMonday, width(), height() + yearFooterHeight);
}

// Centres the blocks in the widget. cellRect adds this offset and dayAt subtracts it.
QPointF ProgressYearGrid::origin() const
{
    return {std::max(4.0, (width() - m_geometry.blocksWidth()) / 2),
            std::max(4.0, (height() - m_geometry.blocksHeight()) / 2)};
}

QRectF ProgressYearGrid::cellRect(const QDate &day) const
{
    const QRectF rect = m_geometry.cellRect(day);
    return rect.isEmpty() ? rect : rect.translated(origin());
}

QDate ProgressYearGrid::dayAt(QPointF point) const
{
    return m_geometry.dayAt(point - origin());
}

std::vector<QDate> ProgressYearGrid::shownDays() const
{
    std::vector<QDate> days;
    for (QDate day(m_year, 1, 1); day.year() == m_year; day = day.addDays(1))
        days.push_back(day);
    return days;
}

void ProgressYearGrid::paintLabels(QPainter &painter)
{
    const double cell = m_geometry.layout.cell;
    const double pitch = cell + 2;
    // Cells under 10 pixels have no room for seven initials, so rows 1, 3 and 5 alone are
    // labelled: M, W and F when the week starts on Sunday.
    const bool compact = cell < 10;
    const QPointF at = origin();
    painter.setPen(labelColor());
    QFont dayFont = kit::interFont(10);
    dayFont.setPixelSize(
        compact ? 9 : static_cast<int>(std::lround(std::clamp(0.7 * cell, 7.0, 11.0))));
    QFont monthFont = kit::interFont(10);
    monthFont.setPixelSize(static_cast<int>(std::lround(std::clamp(0.8 * cell, 8.0, 13.0))));
    const int perBlock = m_geometry.layout.weeksPerBlock;
    for (int block = 0; block < m_geometry.layout.blocks; ++block) {
        const double top = at.y() + m_geometry.blockTop(block);
        painter.setFont(dayFont);
        for (int row = 0; row < 7; ++row)
            if (!compact || row % 2 == 1)
                painter.drawText(QRectF(at.x(),
                                        top + YearGridGeometry::monthLabelHeight + row * pitch,
                                        YearGridGeometry::dayLabelWidth,
                                        pitch),
                                 Qt::AlignCenter,
                                 weekdayInitial(row, data().startOnMonday));
        painter.setFont(monthFont);
        const auto weeks = static_cast<int>(m_geometry.weekStarts.size());
        // The last block may be only partly filled, hence the second bound on the week index.
        for (int column = 0; column < perBlock && block * perBlock + column < weeks; ++column) {
            const QDate start =
                m_geometry.weekStarts[static_cast<std::size_t>(block * perBlock + column)];
            const bool firstColumn = block == 0 && column == 0;
            // A month is named at the first week that starts in it: a week from 3 March gets the
            // label, the one from 10 March does not. January belongs to the very first column, so
            // a later week starting on 5 January must not repeat it.
            if (!firstColumn && (start.day() > 7 || start.month() == 1))
                continue;
            // The first week can start in late December of the year before; without this the year
            // would open with "Dec".
            const QDate labelled = start.year() < m_year ? QDate(m_year, 1, 1) : start;
            painter.drawText(QPointF(at.x() + YearGridGeometry::dayLabelWidth
                                         + YearGridGeometry::labelGap + column * pitch,
                                     top + YearGridGeometry::monthLabelHeight - 3),
                             QLocale::c().monthName(labelled.month(), QLocale::ShortFormat));
        }
    }
}

} // namespace tavrolo::calendars
