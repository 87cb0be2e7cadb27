/*
 * Works out the month calendar's dates, strips and geometry as plain values, with no widget
 * involved. The date functions fill a fixed grid that starts on a Monday, and monthDayStrips turns
 * a day's planned and completed sessions into labelled, coloured strips. monthCellLayout splits a
 * cell into a top line and a strip area, which monthStripRects fills and monthStripAt searches.
 * The position in the list ties a strip to its rectangle, so both lists must keep the same order
 * and length.
 */
#include "screens/planning/ui/month_calendar_rules.h"

#include "features/planning/training_session_template.h"
#include "l10n/l10n.h"
#include "screens/common_components/display_blocks/sport_type_icon.h"
#include "ui_kit/calendars/session_card_rules.h"

#include <algorithm>

namespace tavrolo::planning {
namespace {

constexpr double monthMaxStripHeight = 6.0;
constexpr double monthStripGap = 2.0;
constexpr double monthCellPadding = 4.0;
constexpr double monthTopLineHeight = 16.0;
constexpr double monthTopLineGap = 3.0;

// The needles must be lower case, as completedStripColor lower-cases the sport type and then
// compares case-sensitively.
struct MonthSportColor
{
    std::vector<QLatin1StringView> needles;
    QRgb color;
};

// The first group with a matching needle wins, so the order is the priority.
const std::vector<MonthSportColor> &monthSportColors()
{
    // Built on first use and kept until the program ends, so the returned reference stays valid.
    // "Ski run" holds both "ski" and "run" and gets the colour of "run", which stands earlier.
    static const std::vector<MonthSportColor> table{
        {{QLatin1StringView("run")}, 0xFFE53935},
        {{QLatin1StringView("bike"), QLatin1StringView("cycl"), QLatin1StringView("ride")},
         0xFF1E88E5},
        {{QLatin1StringView("swim")}, 0xFF00ACC1},
        {{QLatin1StringView("strength"), QLatin1StringView("gym"), QLatin1StringView("weight")},
         0xFFFB8C00},
        {{QLatin1StringView("walk"), QLatin1StringView("hike")}, 0xFF43A047},
        {{QLatin1StringView("ski")}, 0xFF039BE5},
        {{QLatin1StringView("row")}, 0xFF00897B},
    };
    return table;
}

QString monthCompletedLabel(const CalendarTrainingSessionItem &item)
{
    const QString separator = QStringLiteral(" · ");
    QString label = item.type + separator + calendars::hoverCardDurationText(item.duration);
    if (item.isRace)
        label += separator + l10n::L10n::pick(u"Race result saved", u"Kilpailutulos tallennettu");
    return label;
}

} // namespace

const std::vector<QString> &monthWeekdayNames()
{
    static const std::vector<QString> names{QStringLiteral("Mon"),
                                            QStringLiteral("Tue"),
                                            QStringLiteral("Wed"),
                                            QStringLiteral("Thu"),
                                            QStringLiteral("Fri"),
                                            QStringLiteral("Sat"),
                                            QStringLiteral("Sun")};
    return names;
}

QDate monthGridStart(QDate anyDay)
{
    // dayOfWeek counts from Monday = 1 to Sunday = 7, so a 1st on a Wednesday goes back 3 - 1 = 2
    // days and a 1st on a Monday stays put.
    const QDate first(anyDay.year(), anyDay.month(), 1);
    return first.addDays(-(first.dayOfWeek() - 1));
}

std::vector<QDate> monthGridDates(QDate anyDay)
{
    const QDate start = monthGridStart(anyDay);
    std::vector<QDate> dates;
    dates.reserve(monthGridRows * monthGridColumns);
    // Six rows hold any month: at most 6 days precede the 1st, and 6 + 31 = 37 fits into 42.
    for (int i = 0; i < monthGridRows * monthGridColumns; ++i)
        dates.push_back(start.addDays(i));
    return dates;
}

QString monthWeekLabel(QDate monday)
{
    // Monday 30 December 2024 reads "W1", as its ISO week belongs to the next year.
    return u'W' + QString::number(monday.weekNumber());
}

QRgb plannedStripColor(std::optional<WorkoutType> type)
{
    return type ? display_blocks::SportTypeIcon::getDefaultColor(*type).rgba() : monthStripGrey;
}

QRgb completedStripColor(const QString &sportType)
{
    const QString lower = sportType.toLower();
    for (const MonthSportColor &entry : monthSportColors()) {
        if (std::ranges::any_of(entry.needles, [&lower](QLatin1StringView needle) {
                return lower.contains(needle);
            }))
            return entry.color;
    }
    return monthStripGrey;
}

std::vector<MonthStrip> monthDayStrips(const std::vector<CalendarPlannedSessionItem> &planned,
                                       const std::vector<CalendarTrainingSessionItem> &completed,
                                       const std::vector<TrainingSessionTemplate> &templates)
{
    std::vector<MonthStrip> strips;
    strips.reserve(planned.size() + completed.size());
    for (const CalendarPlannedSessionItem &item : planned) {
        const auto found =
            std::ranges::find(templates, item.templateId, &TrainingSessionTemplate::id);
        if (found == templates.end())
            strips.push_back({QStringLiteral("Session"), monthStripGrey, true});
        else
            strips.push_back({found->title, plannedStripColor(found->workoutType), true});
    }
    for (const CalendarTrainingSessionItem &item : completed)
        strips.push_back({monthCompletedLabel(item), completedStripColor(item.type), false});
    return strips;
}

MonthStripMetrics monthStripMetrics(int count, std::optional<double> height)
{
    if (count <= 0)
        return {};
    const double gap = count >= 2 ? monthStripGap : 0.0;
    if (!height)
        return {gap, monthMaxStripHeight};
    // The gaps come off first and the rest is shared out. Three strips in 20 px get (20 - 4) / 3 =
    // 5.33 px each; in 40 px the share of 12 is cut to 6, and in 3 px the negative share becomes
    // 0.
    const double share = (*height - gap * (count - 1)) / count;
    return {gap, std::clamp(share, 0.0, monthMaxStripHeight)};
}

std::vector<QRectF> monthStripRects(int count, const QRectF &area)
{
    // An area of negative height counts as 0 px; with a count of 0 or less the list stays empty.
    const MonthStripMetrics metrics = monthStripMetrics(count, std::max(0.0, area.height()));
    std::vector<QRectF> rects;
    rects.reserve(static_cast<std::size_t>(std::max(0, count)));
    double top = area.top();
    for (int i = 0; i < count; ++i) {
        // A strip of height 0 keeps its entry, so that index i still means the i-th strip of the
        // day.
        rects.emplace_back(area.left(), top, area.width(), metrics.stripHeight);
        top += metrics.stripHeight + metrics.gap;
    }
    return rects;
}

std::optional<int> monthStripAt(const std::vector<QRectF> &strips, QPointF point)
{
    // A point in the gap between two strips or below the last one hits nothing, and strips of no
    // height are passed over.
    for (std::size_t i = 0; i < strips.size(); ++i) {
        const QRectF &strip = strips[i];
        // Half-open rows: a point on the border between two strips belongs to the lower one.
        if (strip.height() > 0 && point.x() >= strip.left() && point.x() < strip.right()
            && point.y() >= strip.top() && point.y() < strip.bottom())
            return static_cast<int>(i);
    }
    return std::nullopt;
}

MonthDayKind monthDayKind(QDate day, QDate today)
{
    if (day == today)
        return MonthDayKind::today;
    return day > today ? MonthDayKind::future : MonthDayKind::past;
}

std::optional<MonthDoneRatio> monthDoneRatio(MonthDayKind kind, int doneCount, int plannedCount)
{
    if (kind != MonthDayKind::past || plannedCount <= 0)
        return std::nullopt;
    QRgb color = monthRatioOrange;
    if (doneCount == plannedCount)
        color = monthRatioGreen;
    else if (doneCount == 0)
        color = monthStripGrey;
    return MonthDoneRatio{QString::number(doneCount) + u'/' + QString::number(plannedCount), color};
}

MonthCellLayout monthCellLayout(const QRectF &cell)
{
    const QRectF inner =
        cell.adjusted(monthCellPadding, monthCellPadding, -monthCellPadding, -monthCellPadding);
    const QRectF topLine(inner.left(), inner.top(), inner.width(), monthTopLineHeight);
    const double stripsTop = topLine.bottom() + monthTopLineGap;
    // A cell of 100 x 60 px has its inner area from 4 to 56, the top line from 4 to 20 and the
    // strips from 23 on, 33 px high. In a cell too low for strips the height stops at 0 instead of
    // going negative.
    const QRectF strips(
        inner.left(), stripsTop, inner.width(), std::max(0.0, inner.bottom() - stripsTop));
    return {topLine, strips};
}

} // namespace tavrolo::planning
