#pragma once

#include "features/planning/planning_enums.h"
#include "features/planning/training_session_template.h"
#include "features/planning/workout_type.h"
#include "ui_kit/kit/icons.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <vector>

// The planned-session card's and its hover card's rules, free of widgets.
namespace tavrolo::planning {

inline constexpr int hoverCardWidth = 260;
inline constexpr int hoverCardMaxHeight = 350;
inline constexpr int hoverCardGap = 8;
inline constexpr int hoverCardScreenMargin = 16;
/// Below this slot height the week card has no room for its tags.
inline constexpr double sessionCardTagSlotHeight = 60.0;
/// Tag chips a week card shows before the "+N" badge.
inline constexpr int sessionCardShownTags = 2;

/// Where the hover card's top-left corner goes on a screen of `screen`: right of the anchor,
/// to its left when it would pass the right margin, pulled up to 366 above the bottom when its
/// full height would pass the bottom margin, and never above the top margin. None without an
/// anchor box.
[[nodiscard]] std::optional<QPoint> hoverCardPosition(const std::optional<QRect> &anchor,
                                                      QSize screen);

/// "Swim", "Cross Training", "Mountain Bike", …
[[nodiscard]] QString workoutTypeLabel(WorkoutType type);

struct PlannedStatusLook
{
    QString label;
    QColor color;
    kit::Icon icon;
};

/// Label, colour and glyph of a planned session's status; scheduled and rescheduled share one
/// glyph.
[[nodiscard]] PlannedStatusLook plannedStatusLook(PlannedSessionStatus status);

/// The planned hours as the hover card writes them: "15m", "1h 30m", and "2h " for whole hours.
[[nodiscard]] QString plannedHoursText(double hours);

struct HoverMetric
{
    kit::Icon icon;
    QString value;
    QString label;
};

/// Duration, distance, TSS, IF and steps, in that order, each only when the template has it.
[[nodiscard]] std::vector<HoverMetric> hoverCardMetrics(const TrainingSessionTemplate &workout);

/// How many of the loaded tags a week card shows as chips, and the count of the "+N" badge
/// (0: no badge). Nothing on a slot too short for them.
struct SessionCardTagSummary
{
    int chips = 0;
    int more = 0;
};

[[nodiscard]] SessionCardTagSummary sessionCardTagSummary(int loadedTags, double slotHeight);

/// Shift, Control or Meta held: the selection toggle adds to the selection.
[[nodiscard]] bool isAdditiveSelection(Qt::KeyboardModifiers modifiers);

/// "Are you sure you want to delete "<title>"?"
[[nodiscard]] QString deletePlannedSessionMessage(const QString &title);

} // namespace tavrolo::planning
