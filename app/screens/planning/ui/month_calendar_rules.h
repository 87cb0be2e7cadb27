#pragma once

#include "features/planning/state/calendar_state.h"
#include "features/planning/workout_type.h"

#include <QDate>
#include <QRectF>
#include <QRgb>
#include <QString>

#include <chrono>
#include <optional>
#include <vector>

namespace tavrolo::planning {

struct TrainingSessionTemplate;

inline constexpr int monthGridRows = 6;
inline constexpr int monthGridColumns = 7;
inline constexpr QRgb monthStripGrey = 0xFF757575;
inline constexpr QRgb monthRatioGreen = 0xFF43A047;
inline constexpr QRgb monthRatioOrange = 0xFFFB8C00;

/// "Mon" .. "Sun", the header of the grid's columns.
[[nodiscard]] const std::vector<QString> &monthWeekdayNames();

/// The Monday on or before the 1st of the month of `anyDay`.
[[nodiscard]] QDate monthGridStart(QDate anyDay);

/// The 42 dates of six rows from monthGridStart, stepping by calendar days.
[[nodiscard]] std::vector<QDate> monthGridDates(QDate anyDay);

/// The ISO 8601 week of the row that starts on that Monday, as its button reads it: "W1".
[[nodiscard]] QString monthWeekLabel(QDate monday);

[[nodiscard]] QRgb plannedStripColor(std::optional<WorkoutType> type);
/// By substrings of the lower-cased sport type; the first matching group wins.
[[nodiscard]] QRgb completedStripColor(const QString &sportType);

/// One strip of a cell: a planned session (light fill, full-colour left edge) or a completed
/// one (stronger fill).
struct MonthStrip
{
    QString label;
    QRgb color = monthStripGrey;
    bool planned = true;

    bool operator==(const MonthStrip &) const = default;
};

/// Planned strips in the calendar's order, then the completed ones; a planned session whose
/// template is gone reads "Session" in grey.
[[nodiscard]] std::vector<MonthStrip>
monthDayStrips(const std::vector<CalendarPlannedSessionItem> &planned,
               const std::vector<CalendarTrainingSessionItem> &completed,
               const std::vector<TrainingSessionTemplate> &templates);

struct MonthStripMetrics
{
    double gap = 0.0;
    double stripHeight = 0.0;

    bool operator==(const MonthStripMetrics &) const = default;
};

/// Strips only get thinner (down to 0) so that every one is drawn; at most 6 px high. No
/// height means unbounded.
[[nodiscard]] MonthStripMetrics monthStripMetrics(int count, std::optional<double> height);

/// The strips' rectangles stacked from the top of `area`, each as wide as it.
[[nodiscard]] std::vector<QRectF> monthStripRects(int count, const QRectF &area);

/// The strip under the point, if any.
[[nodiscard]] std::optional<int> monthStripAt(const std::vector<QRectF> &strips, QPointF point);

enum class MonthDayKind { past, today, future };

[[nodiscard]] MonthDayKind monthDayKind(QDate day, QDate today);

struct MonthDoneRatio
{
    QString text;
    QRgb color = monthStripGrey;

    bool operator==(const MonthDoneRatio &) const = default;
};

/// "2/3" on past days with planned sessions: green when all are done, grey when none, else
/// orange. Today and future days show none.
[[nodiscard]] std::optional<MonthDoneRatio>
monthDoneRatio(MonthDayKind kind, int doneCount, int plannedCount);

/// Where a cell puts its day number and its strips.
struct MonthCellLayout
{
    QRectF topLine;
    QRectF strips;
};

[[nodiscard]] MonthCellLayout monthCellLayout(const QRectF &cell);

} // namespace tavrolo::planning
