/*
 * Turns selection counts, typed text and widths into the labels, notices and layout a caller
 * shows; nothing here moves, copies or deletes a session. The bulk functions follow an action from
 * its tooltip and palette entry, through the confirmation and the typed day count, to the notice
 * for the sessions touched. The header layout stands apart from them and measures the title
 * through a callback its caller supplies.
 */
#include "screens/planning/ui/planning_calendar_rules.h"

#include <algorithm>
#include <cstdlib>

namespace tavrolo::planning {

int bulkMoveDaysFrom(const QString &text)
{
    bool ok = false;
    const int days = text.trimmed().toInt(&ok);
    // Out-of-range counts are refused, not clamped: " 7 " gives 7 and "-3650" gives -3650, but
    // "3651" and "7.5" give 0, which a caller cannot tell from a typed 0.
    if (!ok || std::abs(days) > maxBulkMoveDays)
        return 0;
    return days;
}

QString bulkMoveTooltip(int selectedCount)
{
    if (selectedCount <= 0)
        return QStringLiteral("Bulk move (select sessions)");
    return QStringLiteral("Bulk move (%1)").arg(selectedCount);
}

QString duplicateWeekTooltip(int selectedCount)
{
    if (selectedCount <= 0)
        return QStringLiteral("Duplicate week (select sessions)");
    return QStringLiteral("Duplicate week (%1)").arg(selectedCount);
}

std::vector<PlanningCommandEntry> planningCommands(bool hasSelection)
{
    // Commands that need a selection stay in the list disabled, so the positions of the entries do
    // not depend on hasSelection.
    return {
        {PlanningCommand::createPlannedSession, QStringLiteral("Create planned session"), true},
        {PlanningCommand::importRoutePlan, QStringLiteral("Import route plan"), true},
        {PlanningCommand::createTrainingBlock, QStringLiteral("Create training block"), true},
        {PlanningCommand::bulkMoveSelected, QStringLiteral("Bulk move selected"), hasSelection},
        {PlanningCommand::duplicateSelectedToNextWeek,
         QStringLiteral("Duplicate selected to next week"),
         hasSelection},
        {PlanningCommand::deleteSelected, QStringLiteral("Delete selected"), hasSelection},
        {PlanningCommand::toggleWeekMonth, QStringLiteral("Toggle week/month"), true},
    };
}

CalendarViewMode toggledViewMode(CalendarViewMode mode)
{
    return mode == CalendarViewMode::week ? CalendarViewMode::month : CalendarViewMode::week;
}

BulkOutcomeNotice bulkOutcomeNotice(BulkAction action, int count)
{
    switch (action) {
    case BulkAction::deleted:
        if (count <= 0)
            return {kit::SnackbarType::Info,
                    QStringLiteral("Nothing deleted"),
                    QStringLiteral("No sessions were deleted.")};
        return {kit::SnackbarType::Success,
                QStringLiteral("Sessions deleted"),
                QStringLiteral("Deleted %1 sessions.").arg(count)};
    case BulkAction::duplicated:
        if (count <= 0)
            return {kit::SnackbarType::Info,
                    QStringLiteral("Nothing duplicated"),
                    QStringLiteral("No sessions were duplicated.")};
        return {kit::SnackbarType::Success,
                QStringLiteral("Sessions duplicated"),
                QStringLiteral("Duplicated %1 sessions to next week.").arg(count)};
    case BulkAction::moved:
        if (count <= 0)
            return {kit::SnackbarType::Info,
                    QStringLiteral("Nothing moved"),
                    QStringLiteral("No sessions were moved.")};
        return {kit::SnackbarType::Success,
                QStringLiteral("Sessions moved"),
                QStringLiteral("Moved %1 sessions.").arg(count)};
    }
    // Reached only for a value outside the three enumerators, and gives an Info notice with no
    // texts; a new BulkAction needs its own case above.
    return {};
}

QString deleteSelectedMessage(int selectedCount)
{
    return QStringLiteral("Delete %1 selected planned sessions?").arg(selectedCount);
}

QString bulkMoveMessage(int selectedCount)
{
    return QStringLiteral("Move %1 selected sessions by N days.").arg(selectedCount);
}

PlanningHeaderLayout
planningHeaderLayout(int width, const PlanningHeaderParts &parts, int standardPixelSize)
{
    // Without a measuring callback the title counts as 0 wide, so the controls alone decide the
    // arrangement and the title keeps its standard size.
    const auto titleWidth = [&](int pixels) {
        return parts.titleWidthAt ? parts.titleWidthAt(pixels) : 0;
    };
    // The navigation shares the title's row in both arrangements, so its width comes off before
    // either test.
    const int room = width - parts.navigation;
    if (titleWidth(standardPixelSize) + parts.controls <= room)
        return {.controlsOnOwnRow = false, .titlePixelSize = standardPixelSize};
    // With width 600 and navigation 100 the room is 500. A title of 300 with controls of 250 needs
    // 550, so the controls move down and the title stays at standard size. A title of 520 shrinks
    // one pixel size at a time until it fits or reaches the least size.
    int pixels = standardPixelSize;
    while (pixels > planningTitleLeastPixelSize && titleWidth(pixels) > room)
        --pixels;
    return {.controlsOnOwnRow = true, .titlePixelSize = pixels};
}

} // namespace tavrolo::planning
