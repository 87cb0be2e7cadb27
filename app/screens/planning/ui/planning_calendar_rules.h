#pragma once

#include "features/planning/state/calendar_state.h"
#include "ui_kit/kit/notice/snackbar_rules.h"

#include <QString>

#include <functional>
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

/// The widths of the desktop header's parts, in logical pixels.
struct PlanningHeaderParts
{
    /// Previous and next with the gaps around them.
    int navigation = 0;
    /// The title's width at a pixel size.
    std::function<int(int pixelSize)> titleWidthAt;
    /// The view buttons, the gap before them and the actions.
    int controls = 0;
};

/// How the header sits in its width: the controls beside the title while all fits, else on a
/// row of their own below it; the title at its standard size, smaller only where even a row of
/// its own cannot hold it whole.
struct PlanningHeaderLayout
{
    bool controlsOnOwnRow = false;
    int titlePixelSize = 0;

    bool operator==(const PlanningHeaderLayout &) const = default;
};

inline constexpr int planningTitlePixelSize = 20;
inline constexpr int planningMobileTitlePixelSize = 22;
/// Below this the title would no longer read as one; it is never drawn smaller.
inline constexpr int planningTitleLeastPixelSize = 11;

/// The header's arrangement in `width` (the row's inner width): the title is never cut.
[[nodiscard]] PlanningHeaderLayout planningHeaderLayout(
    int width, const PlanningHeaderParts &parts, int standardPixelSize = planningTitlePixelSize);

/// "Delete 3 selected planned sessions?"
[[nodiscard]] QString deleteSelectedMessage(int selectedCount);
/// "Move 3 selected sessions by N days."
[[nodiscard]] QString bulkMoveMessage(int selectedCount);

} // namespace tavrolo::planning
