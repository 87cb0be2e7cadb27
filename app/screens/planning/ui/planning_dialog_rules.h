#pragma once

#include "common/date_time.h"
#include "features/planning/planned_training_session.h"
#include "features/planning/training_block.h"
#include "features/planning/workout_type.h"

#include <QColor>
#include <QDate>
#include <QString>
#include <QTime>

#include <array>
#include <functional>
#include <optional>
#include <set>
#include <vector>

namespace tavrolo::routes {
struct RoutePlan;
}

// The rules of the planning dialogs (template assignment, training block, route plan import):
// what they build from their inputs and the texts they show. Pure functions over their
// arguments.
namespace tavrolo::planning {

/// "yyyy-MM-dd" of the value's calendar date.
[[nodiscard]] QString isoDayText(const common::DateTime &value);

/// The picker range of the block and import dialogs: a year back, three years ahead of `today`.
inline constexpr int startPickerDaysBack = 365;
inline constexpr int startPickerDaysAhead = 1095;

// ---- Template assignment

/// A new local date-time on the day's date at the time's hour and minute.
[[nodiscard]] common::DateTime withTimeOfDay(const common::DateTime &day, const QTime &time);

/// A scheduled session of the template at `scheduled`, every other field its default.
[[nodiscard]] PlannedTrainingSession newPlannedSession(const QString &id,
                                                       const QString &templateId,
                                                       const common::DateTime &scheduled,
                                                       const common::DateTime &now);

/// The session moved to `scheduled`, modified `now`; every other field kept.
[[nodiscard]] PlannedTrainingSession rescheduledSession(const PlannedTrainingSession &existing,
                                                        const common::DateTime &scheduled,
                                                        const common::DateTime &now);

/// "Training session scheduled successfully", "Failed to update training session", ...
[[nodiscard]] QString scheduleOutcomeText(bool editing, bool succeeded);

/// The type's case name in capitals: "RUN", "XTRAIN".
[[nodiscard]] QString workoutTypeCaption(WorkoutType type);

// ---- Training block

inline constexpr int maxBlockWeeks = 156;
inline constexpr int maxBlockSessionsPerDay = 10;

/// A number field's text as a count of 0 … maximum; none (the previous value stays) for an
/// empty, non-numeric, negative or larger entry.
[[nodiscard]] std::optional<int> blockCountFrom(const QString &text, int maximum);

/// What the block dialog collects.
struct TrainingBlockInputs
{
    QString title = QStringLiteral("Training Block");
    common::DateTime startDate{};
    int weeks = 4;
    int sessionsPerDay = 1;
    int restEveryNDays = 0;
    BlockSchedulePattern pattern = BlockSchedulePattern::everyDay;
    std::set<int> customWeekdays{1, 3, 5};
    /// In the order the user selected them.
    std::vector<QString> templateIds{};
    bool keepRestDays = true;
};

/// Adds the id at the end, or removes it when it is there.
void toggleTemplateSelection(std::vector<QString> &selected, const QString &id);

/// The block the dialog creates: the trimmed title and every input.
[[nodiscard]] TrainingBlock blockToCreate(const TrainingBlockInputs &inputs);

/// The days the preview shows: none without a selected template; rest days always rest.
[[nodiscard]] std::vector<TrainingBlockDay> blockPreviewDays(const TrainingBlockInputs &inputs);

/// "Create 12 sessions from 2026-03-02 to 2026-03-29?": the end (7 × weeks − 1) days on.
[[nodiscard]] QString blockConfirmationMessage(int count, const common::DateTime &start, int weeks);

/// Blue, green, orange, purple, teal, pink (shade 300), round again from the seventh.
[[nodiscard]] QColor blockTemplateColor(int position);

struct BlockGridColours
{
    QColor rest;
    QColor untemplated;
};

struct BlockGridCell
{
    QDate date;
    bool isRestDay = false;
    QColor fill;
    QString tooltip;

    bool operator==(const BlockGridCell &) const = default;
};

struct BlockLegendEntry
{
    QString label;
    QColor color;

    bool operator==(const BlockLegendEntry &) const = default;
};

/// The preview calendar: Monday-to-Sunday rows, a blank (none) where the week holds no day of
/// the block; one heading of the first day's month, the legend below.
struct BlockGridLayout
{
    QString heading;
    std::vector<std::array<std::optional<BlockGridCell>, 7>> rows;
    std::vector<BlockLegendEntry> legend;
};

[[nodiscard]] BlockGridLayout
blockGridLayout(const std::vector<TrainingBlockDay> &days,
                const std::vector<QString> &templateIds,
                const std::function<QString(const QString &)> &templateName,
                const BlockGridColours &colours);

// ---- Route plan import

/// "Coast path · Autumn block".
[[nodiscard]] QString routePlanEntryLabel(const routes::RoutePlan &plan);

/// The override, else the plan's start, else `now`.
[[nodiscard]] common::DateTime
effectiveRoutePlanStart(const std::optional<common::DateTime> &override,
                        const std::optional<routes::RoutePlan> &plan,
                        const common::DateTime &now);

struct RoutePlanImportLine
{
    QString title;
    QString subtitle;

    bool operator==(const RoutePlanImportLine &) const = default;
};

/// One line per day of the plan started on `start`: "Day 3 · 2026-03-04" over "Rest",
/// "Session day" (a rest day imported anyway) or "2 sessions".
[[nodiscard]] std::vector<RoutePlanImportLine> routePlanImportPreview(const routes::RoutePlan &plan,
                                                                      const common::DateTime &start,
                                                                      bool keepRestDays);

} // namespace tavrolo::planning
