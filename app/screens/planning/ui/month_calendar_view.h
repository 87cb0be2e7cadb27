#pragma once

#include "screens/planning/ui/month_calendar_rules.h"
#include "ui_kit/kit/menu/tavrolo_menu_item.h"

#include <QDate>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

#include <array>
#include <optional>
#include <vector>

class QGridLayout;
class QMimeData;
class QPainter;
class QTimer;

namespace tavrolo::planning {

class CalendarState;
class PlanningState;

/// One cell of the month grid. A day of the shown month carries its strips and opens the day,
/// its menu and template drops; a day of another month is a dimmed blank.
class MonthDayCell final : public QWidget
{
    Q_OBJECT

public:
    MonthDayCell(PlanningState *planning, CalendarState *calendar, QWidget *parent = nullptr);

    void showDay(QDate date, bool inShownMonth);
    /// Reads the day's sessions from the calendar state again.
    void reload();

    [[nodiscard]] QDate date() const { return m_date; }

    [[nodiscard]] bool isInShownMonth() const { return m_inShownMonth; }

    [[nodiscard]] const std::vector<MonthStrip> &strips() const { return m_strips; }

    [[nodiscard]] const std::optional<MonthDoneRatio> &doneRatio() const { return m_ratio; }

    [[nodiscard]] MonthDayKind dayKind() const;

    /// The strip's label under the point, else the cell's hint; blanks have none.
    [[nodiscard]] QString toolTipAt(QPointF point) const;

    [[nodiscard]] std::vector<kit::TavroloMenuItem> contextMenuItems() const;
    [[nodiscard]] bool acceptsDrop(const QMimeData *data) const;
    /// Opens the template assignment for the dropped template at 09:00; false when the payload
    /// is not a known template or the cell is blank.
    bool dropTemplate(const QMimeData *data);
    void openDayDetail();
    void openContextMenu(QPoint globalAt);

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    [[nodiscard]] std::vector<QRectF> stripRects() const;
    void reportHover(bool entering);
    void setHovered(bool hovered);
    void paintBackground(QPainter &painter, const QRectF &box) const;
    [[nodiscard]] const QPixmap &background();

    QPointer<PlanningState> m_planning;
    QPointer<CalendarState> m_calendar;
    QDate m_date;
    bool m_inShownMonth = false;
    std::vector<MonthStrip> m_strips;
    std::vector<QString> m_plannedIds;
    std::optional<MonthDoneRatio> m_ratio;
    bool m_hovered = false;
    bool m_dragOver = false;
    QTimer *m_stripTip = nullptr;
    std::optional<int> m_tipStrip;
    QPoint m_tipAt;

    /// The cell's frame and tint, drawn once per look: repainting a month then copies 42 small
    /// images instead of filling 42 rounded rectangles (large fills go through Qt's thread pool).
    struct BackgroundLook
    {
        QSize size;
        qreal pixelRatio = 0;
        bool inShownMonth = false;
        MonthDayKind kind = MonthDayKind::past;
        bool dragOver = false;
        bool hovered = false;
        std::array<QRgb, 3> colours{};

        bool operator==(const BackgroundLook &) const = default;
    };

    QPixmap m_background;
    BackgroundLook m_backgroundLook;
};

/// Six weeks of the calendar state's current month, optionally with a week-number column.
/// Rebuilds whenever the calendar state notifies.
class MonthCalendarView final : public QWidget
{
    Q_OBJECT

public:
    MonthCalendarView(PlanningState &planning,
                      CalendarState &calendar,
                      bool showWeekNumbers,
                      QWidget *parent = nullptr);

    void rebuild();

    [[nodiscard]] QDate shownMonth() const { return m_month; }

    [[nodiscard]] MonthDayCell *cellAt(int row, int column) const;

private:
    void rebuildWeekButtons(const std::vector<QDate> &dates);

    QPointer<PlanningState> m_planning;
    QPointer<CalendarState> m_calendar;
    bool m_showWeekNumbers;
    QDate m_month;
    QGridLayout *m_grid = nullptr;
    std::vector<MonthDayCell *> m_cells;
    std::vector<QWidget *> m_weekButtons;
};

/// The month view of the planning calendar over the calendar state's current month.
[[nodiscard]] QWidget *makeMonthCalendarView(PlanningState &planning,
                                             CalendarState &calendar,
                                             bool showWeekNumbers,
                                             QWidget *parent = nullptr);

} // namespace tavrolo::planning
