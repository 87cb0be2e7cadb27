#pragma once

#include "features/planning/state/calendar_state.h"
#include "tavrolo_ui_library/kit/notice/snackbar_rules.h"

#include <QString>

#include <vector>

// What the planning calendar's header and command palette offer and how their outcomes read.
// Pure functions over their arguments.
namespace tavrolo::planning {

/// A bulk move goes at most this many days either way; larger counts are ignored.
inline constexpr int maxBulkMoveDays = 3650;

/// The day count typed into the bulk move dialog: the trimmed text as a whole number, 0 when it
/// does not parse or lies beyond ±maxBulkMoveDays (0 moves nothing).
[[nodiscard]] int bulkMoveDaysFrom(const QString &text);

/// "Bulk move (select sessions)" with none selected, else "Bulk move (3)".
[[nodiscard]] QString bulkMoveTooltip(int selectedCount);
/// "Duplicate week (select sessions)" with none selected, else "Duplicate week (3)".
[[nodiscard]] QString duplicateWeekTooltip(int selectedCount);

enum class PlanningCommand {
    createPlannedSession,
    importRoutePlan,
    createTrainingBlock,
    bulkMoveSelected,
    duplicateSelectedToNextWeek,
    deleteSelected,
    toggleWeekMonth,
};

struct PlanningCommandEntry
{
    PlanningCommand command;
    QString label;
    bool enabled = true;

    bool operator==(const PlanningCommandEntry &) const = default;
};

/// The palette's commands in their order; those on the selection are enabled only with one.
[[nodiscard]] std::vector<PlanningCommandEntry> planningCommands(bool hasSelection);

/// Week goes to month, every other mode to week.
[[nodiscard]] CalendarViewMode toggledViewMode(CalendarViewMode mode);

enum class BulkAction { deleted, duplicated, moved };

struct BulkOutcomeNotice
{
    kit::SnackbarType type = kit::SnackbarType::Info;
    QString title;
    QString message;

    bool operator==(const BulkOutcomeNotice &) const = default;
};

/// The snackbar after a bulk action touched `count` sessions: info for none, else success.
[[nodiscard]] BulkOutcomeNotice bulkOutcomeNotice(BulkAction action, int count);

/// "Delete 3 selected planned sessions?"
[[nodiscard]] QString deleteSelectedMessage(int selectedCount);
/// "Move 3 selected sessions by N days."
[[nodiscard]] QString bulkMoveMessage(int selectedCount);

} // namespace tavrolo::planning
