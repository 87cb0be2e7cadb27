#pragma once

#include "ui_kit/calendars/progress_calendar_layout.h"
#include "ui_kit/calendars/progress_day_painter.h"

#include <QWidget>

#include <vector>

namespace tavrolo::calendars {

/// The days a progress grid draws and what it draws them with.
struct ProgressGridData
{
    std::vector<ProgressCalendarInput> inputs;
    double scaleTop = 100;
    bool treatEmptyAsFailed = false;
    bool startOnMonday = false;
    bool showWeekDayLabels = true;
    /// The metric of the values: the tooltips show them in its unit.
    QString metric{};
    bool useImperialUnits = false;
};

/// A painted grid of progress days, one widget for all cells: its own hit test, hover state
/// (the hovered cell scales up) and tooltips.
class ProgressDayGrid : public QWidget
{
    Q_OBJECT

public:
    explicit ProgressDayGrid(ProgressGridData data, QWidget *parent = nullptr);

    [[nodiscard]] QDate hoveredDay() const { return m_hovered; }

    /// The day under a point in the widget, or an invalid date.
    [[nodiscard]] virtual QDate dayAt(QPointF point) const = 0;

protected:
    /// Where the day's cell is drawn (unscaled), or an empty rect when not shown.
    [[nodiscard]] virtual QRectF cellRect(const QDate &day) const = 0;
    [[nodiscard]] virtual std::vector<QDate> shownDays() const = 0;
    [[nodiscard]] virtual bool compactCells() const = 0;
    virtual void paintLabels(QPainter &painter) = 0;

    [[nodiscard]] const ProgressGridData &data() const { return m_data; }

    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void setHovered(const QDate &day);
    [[nodiscard]] ProgressDayLook lookOf(const QDate &day) const;

    ProgressGridData m_data;
    QDate m_hovered;
};

/// The progress month: weekday initials, then the month's slots as square cells.
class ProgressMonthGrid final : public ProgressDayGrid
{
    Q_OBJECT

public:
    ProgressMonthGrid(const QDate &month, ProgressGridData data, QWidget *parent = nullptr);

    [[nodiscard]] QDate dayAt(QPointF point) const override;
    [[nodiscard]] double cellSize() const;

protected:
    [[nodiscard]] QRectF cellRect(const QDate &day) const override;
    [[nodiscard]] std::vector<QDate> shownDays() const override;

    [[nodiscard]] bool compactCells() const override { return cellSize() < 24; }

    void paintLabels(QPainter &painter) override;

private:
    [[nodiscard]] QPointF gridOrigin() const;

    ProgressMonthSlots m_slots;
};

/// The progress year: week columns of seven day rows in one to three blocks.
class ProgressYearGrid final : public ProgressDayGrid
{
    Q_OBJECT

public:
    ProgressYearGrid(int year, ProgressGridData data, QWidget *parent = nullptr);

    [[nodiscard]] QDate dayAt(QPointF point) const override;

    [[nodiscard]] const YearGridGeometry &geometry() const { return m_geometry; }

    [[nodiscard]] QSize sizeHint() const override;

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }

    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    [[nodiscard]] QRectF cellRect(const QDate &day) const override;
    [[nodiscard]] std::vector<QDate> shownDays() const override;

    [[nodiscard]] bool compactCells() const override { return m_geometry.layout.cell < 18; }

    void paintLabels(QPainter &painter) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] QPointF origin() const;

    int m_year;
    YearGridGeometry m_geometry;
};

} // namespace tavrolo::calendars
