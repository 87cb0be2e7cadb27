/*
 * Holds the logic behind the planning dialogs apart from their widgets: it parses input, builds
 * the session and block values to be stored, and words the results. For a training block, the
 * inputs become a TrainingBlock, generateTrainingBlockDays expands it, and blockGridLayout
 * arranges the resulting days into weekday rows with a legend. Colours depend on a template's
 * position in the selection, so the grid and its legend must work from the same ordered id list.
 * The current time is passed in wherever it is needed, so results follow from the arguments.
 */
#include "screens/planning/ui/planning_dialog_rules.h"

#include "features/planning/planning_enums.h"
#include "features/routes/route_plan.h"

#include <QLocale>

#include <algorithm>

namespace tavrolo::planning {

QString isoDayText(const common::DateTime &value)
{
    // Padding keeps the width fixed, so 7 March 2025 reads 2025-03-07.
    return QStringLiteral("%1-%2-%3")
        .arg(value.year(), 4, 10, QLatin1Char('0'))
        .arg(value.month(), 2, 10, QLatin1Char('0'))
        .arg(value.day(), 2, 10, QLatin1Char('0'));
}

common::DateTime withTimeOfDay(const common::DateTime &day, const QTime &time)
{
    // Only hour and minute are taken from the time; its seconds are dropped.
    return common::DateTime::local(day.year(), day.month(), day.day(), time.hour(), time.minute());
}

PlannedTrainingSession newPlannedSession(const QString &id,
                                         const QString &templateId,
                                         const common::DateTime &scheduled,
                                         const common::DateTime &now)
{
    PlannedTrainingSession made;
    made.id = id;
    made.templateId = templateId;
    made.scheduledDate = scheduled;
    made.createdDate = now;
    return made;
}

PlannedTrainingSession rescheduledSession(const PlannedTrainingSession &existing,
                                          const common::DateTime &scheduled,
                                          const common::DateTime &now)
{
    PlannedTrainingSessionChanges changes;
    changes.scheduledDate = scheduled;
    changes.modifiedDate = now;
    return existing.copyWith(changes);
}

QString scheduleOutcomeText(bool editing, bool succeeded)
{
    if (succeeded)
        return editing ? QStringLiteral("Training session updated successfully")
                       : QStringLiteral("Training session scheduled successfully");
    return editing ? QStringLiteral("Failed to update training session")
                   : QStringLiteral("Failed to schedule training session");
}

QString workoutTypeCaption(WorkoutType type)
{
    return workoutTypeNames.nameOf(type).toUpper();
}

std::optional<int> blockCountFrom(const QString &text, int maximum)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    // Zero is a valid count here, so bad input answers nullopt instead. With a maximum of 7, "0"
    // gives 0 and "7" gives 7, while "8", "-1" and "x" give nullopt.
    if (!ok || value < 0 || value > maximum)
        return std::nullopt;
    return value;
}

void toggleTemplateSelection(std::vector<QString> &selected, const QString &id)
{
    // The order of the list carries meaning: a newly chosen id goes to the end, and removing one
    // shifts those after it. If A, B and C are selected and A is removed, B takes position 0 and
    // with it the first palette colour when this list is given to blockGridLayout.
    const auto found = std::find(selected.begin(), selected.end(), id);
    if (found != selected.end())
        selected.erase(found);
    else
        selected.push_back(id);
}

TrainingBlock blockToCreate(const TrainingBlockInputs &inputs)
{
    TrainingBlock block;
    block.title = inputs.title.trimmed();
    block.startDate = inputs.startDate;
    block.weeks = inputs.weeks;
    block.sessionsPerDay = inputs.sessionsPerDay;
    block.restEveryNDays = inputs.restEveryNDays;
    block.schedulePattern = inputs.pattern;
    block.customWeekdays = inputs.customWeekdays;
    block.templateIds = inputs.templateIds;
    block.keepRestDays = inputs.keepRestDays;
    return block;
}

std::vector<TrainingBlockDay> blockPreviewDays(const TrainingBlockInputs &inputs)
{
    // With no template chosen there is nothing to preview, so the generator is not run.
    if (inputs.templateIds.empty())
        return {};
    TrainingBlock block = blockToCreate(inputs);
    block.title.clear();
    // Overrides the user's choice, so switching keepRestDays in the inputs leaves the preview
    // unchanged; blockToCreate still carries the real choice.
    block.keepRestDays = true;
    return generateTrainingBlockDays(block);
}

QString blockConfirmationMessage(int count, const common::DateTime &start, int weeks)
{
    // The end day is inclusive, hence the minus one: 2 weeks from 2025-01-06 add 13 days and end
    // on 2025-01-19.
    const common::DateTime end = start.addCalendarDays(7 * weeks - 1);
    return QStringLiteral("Create %1 sessions from %2 to %3?")
        .arg(count)
        .arg(isoDayText(start), isoDayText(end));
}

QColor blockTemplateColor(int position)
{
    static const std::array<QColor, 6> palette{QColor(0x64B5F6),
                                               QColor(0x81C784),
                                               QColor(0xFFB74D),
                                               QColor(0xBA68C8),
                                               QColor(0x4DB6AC),
                                               QColor(0xF06292)};
    // The remainder of a negative number is negative in C++, so 6 is added before the second
    // remainder: -1 gives 5, and 7 wraps round to 1.
    const int index = ((position % 6) + 6) % 6;
    return palette[static_cast<std::size_t>(index)];
}

BlockGridLayout blockGridLayout(const std::vector<TrainingBlockDay> &days,
                                const std::vector<QString> &templateIds,
                                const std::function<QString(const QString &)> &templateName,
                                const BlockGridColours &colours)
{
    BlockGridLayout layout;
    // A day without a template and a day whose template is not in templateIds get the same
    // untemplated colour.
    const auto colourOf = [&](const std::optional<QString> &id) {
        if (!id)
            return colours.untemplated;
        const auto found = std::find(templateIds.begin(), templateIds.end(), *id);
        if (found == templateIds.end())
            return colours.untemplated;
        return blockTemplateColor(static_cast<int>(found - templateIds.begin()));
    };
    if (!days.empty()) {
        // The heading names only the month of the first day, even when the block runs into later
        // months; with no days it stays empty.
        const QDate first = days.front().date.date();
        layout.heading = QLocale(QLocale::English).standaloneMonthName(first.month())
                         + QLatin1Char(' ') + QString::number(first.year());
    }
    // Starts above the highest column, 6 for Sunday.
    int previousColumn = 7;
    for (const TrainingBlockDay &day : days) {
        const QDate date = day.date.date();
        const int column = date.dayOfWeek() - 1;
        // A new row starts when the weekday falls back: Wednesday (2) and Thursday (3) share a
        // row, and a following Monday (0) opens the next. This relies on dates in ascending order
        // with fewer than seven days between neighbours, because a weekday that does not fall back
        // stays in the current row. Columns before the first day keep default cells.
        if (layout.rows.empty() || column < previousColumn)
            layout.rows.emplace_back();
        previousColumn = column;
        BlockGridCell cell;
        cell.date = date;
        cell.isRestDay = day.isRestDay;
        QString label;
        if (day.isRestDay) {
            cell.fill = colours.rest;
            label = QStringLiteral("Rest");
        } else {
            cell.fill = colourOf(day.templateId);
            label = day.templateId ? templateName(*day.templateId) : QStringLiteral("Session");
        }
        cell.tooltip = date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" · ") + label;
        layout.rows.back()[static_cast<std::size_t>(column)] = cell;
    }
    // The legend does not depend on the days: Rest comes first even when none occurs, then every
    // selected template in order, coloured by the same index that colourOf uses. Untemplated days
    // get no entry.
    layout.legend.push_back({QStringLiteral("Rest"), colours.rest});
    for (std::size_t i = 0; i < templateIds.size(); ++i)
        layout.legend.push_back(
            {templateName(templateIds[i]), blockTemplateColor(static_cast<int>(i))});
    return layout;
}

QString routePlanEntryLabel(const routes::RoutePlan &plan)
{
    return plan.routeName + QStringLiteral(" · ") + plan.title;
}

common::DateTime effectiveRoutePlanStart(const std::optional<common::DateTime> &override,
                                         const std::optional<routes::RoutePlan> &plan,
                                         const common::DateTime &now)
{
    // A start chosen by the user wins over the plan's own, and now serves only when there is
    // neither.
    if (override)
        return *override;
    if (plan)
        return plan->startDate;
    return now;
}

std::vector<RoutePlanImportLine> routePlanImportPreview(const routes::RoutePlan &plan,
                                                        const common::DateTime &start,
                                                        bool keepRestDays)
{
    // The days are generated from a copy carrying the chosen start, so the caller's plan keeps its
    // own date.
    const std::vector<routes::RoutePlanDay> days =
        routes::generateRoutePlanDays(plan.copyWith(std::nullopt, start));
    std::vector<RoutePlanImportLine> lines;
    lines.reserve(days.size());
    int number = 0;
    for (const routes::RoutePlanDay &day : days) {
        // Rest days are numbered too, so a rest after two session days is Day 3.
        ++number;
        RoutePlanImportLine line;
        line.title = QStringLiteral("Day %1 · %2").arg(number).arg(isoDayText(day.date));
        // keepRestDays changes only the wording of a rest day's line, not the number of lines.
        if (day.isRestDay)
            line.subtitle = keepRestDays ? QStringLiteral("Rest") : QStringLiteral("Session day");
        else
            line.subtitle = QStringLiteral("%1 sessions").arg(day.sessionCount);
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace tavrolo::planning
