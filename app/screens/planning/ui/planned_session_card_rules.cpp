/*
 * Turns a planned session and its workout template into the texts, colours, glyphs and numbers
 * that the week card and the hover card show. The functions keep no state and depend on their
 * arguments alone, so they may be called in whatever order suits. The hover overlay takes its
 * position, sport label, status look and metric chips from here. Optional template values are
 * tested for presence rather than size, so a stored 0 still gives a metric.
 */
#include "screens/planning/ui/planned_session_card_rules.h"

#include "ui_kit/calendars/hover_card_placement.h"
#include "ui_kit/kit_core/data_formatters.h"

#include <cmath>

namespace tavrolo::planning {

namespace {

constexpr kit::Icon rulesCalendarClockGlyph{0xE304};
constexpr kit::Icon rulesCheckCircleGlyph{0xE07C};
constexpr kit::Icon rulesSkipForwardGlyph{0xE160};
constexpr kit::Icon rulesTimerGlyph{0xE1E0};
constexpr kit::Icon rulesRouteGlyph{0xE53E};
constexpr kit::Icon rulesActivityGlyph{0xE038};
constexpr kit::Icon rulesGaugeGlyph{0xE1BF};
constexpr kit::Icon rulesListGlyph{0xE106};

} // namespace

std::optional<QPoint> hoverCardPosition(const std::optional<QRect> &anchor, QSize screen)
{
    // An anchor without width or height counts as no anchor, so the caller must handle an empty
    // result.
    if (!anchor || anchor->isEmpty())
        return std::nullopt;
    // Placement assumes the full 350 px height whatever the card really takes, so the spot stays
    // the same when late tags make the card taller.
    return calendars::hoverCardBeside(QRectF(*anchor),
                                      QSizeF(screen),
                                      {.card = QSizeF(hoverCardWidth, hoverCardMaxHeight),
                                       .gap = hoverCardGap,
                                       .margin = hoverCardScreenMargin})
        .toPoint();
}

QString workoutTypeLabel(WorkoutType type)
{
    switch (type) {
    case WorkoutType::swim:
        return QStringLiteral("Swim");
    case WorkoutType::bike:
        return QStringLiteral("Bike");
    case WorkoutType::run:
        return QStringLiteral("Run");
    case WorkoutType::xTrain:
        return QStringLiteral("Cross Training");
    case WorkoutType::mtb:
        return QStringLiteral("Mountain Bike");
    case WorkoutType::strength:
        return QStringLiteral("Strength");
    case WorkoutType::xcSki:
        return QStringLiteral("Cross Country Ski");
    case WorkoutType::rowing:
        return QStringLiteral("Rowing");
    case WorkoutType::walk:
        return QStringLiteral("Walk");
    // There is no default case, so the compiler can warn when a new sport lacks a label; until
    // then it reads "Other".
    case WorkoutType::other:
        break;
    }
    return QStringLiteral("Other");
}

PlannedStatusLook plannedStatusLook(PlannedSessionStatus status)
{
    switch (status) {
    case PlannedSessionStatus::scheduled:
        break;
    case PlannedSessionStatus::completed:
        return {QStringLiteral("Completed"), QColor::fromRgba(0xFF43A047), rulesCheckCircleGlyph};
    case PlannedSessionStatus::skipped:
        return {QStringLiteral("Skipped"), QColor::fromRgba(0xFF757575), rulesSkipForwardGlyph};
    case PlannedSessionStatus::rescheduled:
        return {
            QStringLiteral("Rescheduled"), QColor::fromRgba(0xFFFB8C00), rulesCalendarClockGlyph};
    }
    return {QStringLiteral("Scheduled"), QColor::fromRgba(0xFF1E88E5), rulesCalendarClockGlyph};
}

// 1.5 h becomes 5,400,000,000 µs, which is beyond 32 bits, hence the 64-bit count.
QString plannedHoursText(double hours)
{
    // Through the microsecond count, so that 1.999 h rounds to 2h rather than splitting into
    // 1 h and 60 min.
    const auto micros = static_cast<std::int64_t>(std::llround(hours * 3600.0 * 1e6));
    return kit_core::formatDurationWholeHours(common::Microseconds(micros));
}

std::vector<HoverMetric> hoverCardMetrics(const TrainingSessionTemplate &workout)
{
    std::vector<HoverMetric> metrics;
    if (workout.totalTimePlanned)
        metrics.push_back({rulesTimerGlyph,
                           plannedHoursText(*workout.totalTimePlanned),
                           QStringLiteral("Duration")});
    // The distance is stored in metres and shown in kilometres: 10500 gives "10.5 km".
    if (workout.distancePlanned)
        metrics.push_back(
            {rulesRouteGlyph,
             QString::number(*workout.distancePlanned / 1000.0, 'f', 1) + QStringLiteral(" km"),
             QStringLiteral("Distance")});
    if (workout.tssPlanned)
        metrics.push_back({rulesActivityGlyph,
                           QString::number(*workout.tssPlanned, 'f', 0),
                           QStringLiteral("TSS")});
    if (workout.ifPlanned)
        metrics.push_back(
            {rulesGaugeGlyph, QString::number(*workout.ifPlanned, 'f', 2), QStringLiteral("IF")});
    // An empty structure adds no chip rather than a count of 0.
    if (!workout.structure.empty())
        metrics.push_back({rulesListGlyph,
                           QString::number(static_cast<qsizetype>(workout.structure.size())),
                           QStringLiteral("Steps")});
    return metrics;
}

SessionCardTagSummary sessionCardTagSummary(int loadedTags, double slotHeight)
{
    // A slot of exactly 60 still shows tags. The early return also keeps a negative count out of
    // the subtraction below.
    if (slotHeight < sessionCardTagSlotHeight || loadedTags <= 0)
        return {};
    // Five loaded tags give 2 chips and "+3"; one tag gives 1 chip and 0, so no badge.
    const int chips = std::min(loadedTags, sessionCardShownTags);
    return {chips, loadedTags - chips};
}

bool isAdditiveSelection(Qt::KeyboardModifiers modifiers)
{
    // One of the three is enough. Qt reports the Command key on macOS as ControlModifier.
    return (modifiers & (Qt::ShiftModifier | Qt::ControlModifier | Qt::MetaModifier)) != 0;
}

QString deletePlannedSessionMessage(const QString &title)
{
    return QStringLiteral("Are you sure you want to delete \"") + title + QStringLiteral("\"?");
}

} // namespace tavrolo::planning
