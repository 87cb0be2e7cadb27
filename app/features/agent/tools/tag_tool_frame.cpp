/*
 * Turns the loose JSON of a tag call into a checked TagCallArguments and runs one step per target.
 * The two sides fail differently: readTagCallArguments and catalogueTagWithId refuse the call by
 * throwing, while a target that throws inside runTagTargets is counted and logged and the run goes
 * on. daySpanOf, tagCountSummary and displayNameOf are plain helpers that keep no state, and
 * runTagTargets words its answer with tagCountSummary.
 */
#include "features/agent/tools/tag_tool_frame.h"

#include "common/json_member.h"
#include "common/json_text.h"
#include "features/agent/tools/tool_argument_error.h"
#include "features/agent/tools/tool_arguments.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <array>
#include <stdexcept>

namespace tavrolo::agent_tools {

namespace {

struct TargetList
{
    const char *key;
    TagTargetKind kind;
};

// The keys are also the names used in the "must be a list" error. Since a call with two non-empty
// lists is refused, the order of the rows only decides which wrong-kind error is thrown first.
constexpr std::array targetLists{
    TargetList{"dates", TagTargetKind::date},
    TargetList{"sessionIds", TagTargetKind::session},
    TargetList{"templateIds", TagTargetKind::templateLink},
    TargetList{"plannedSessionIds", TagTargetKind::plannedSession},
};

} // namespace

TagCallArguments readTagCallArguments(const ToolMap &arguments)
{
    requireArgumentMap(arguments);
    TagCallArguments read;
    read.tagId = textOfKind(arguments, "tagId").value_or(QString());
    read.trimmedTagId = read.tagId.trimmed();
    // Checked on the trimmed text, so an id of blanks alone is refused like a missing one.
    if (read.trimmedTagId.isEmpty())
        throw InvalidToolArgument(QStringLiteral("tagId is required and cannot be empty"));
    int given = 0;
    for (const TargetList &list : targetLists) {
        const auto *found = common::presentJsonMember(arguments, list.key);
        if (!found)
            continue;
        if (!found->is_array())
            throw std::invalid_argument(std::string(list.key) + " must be a list");
        // An empty list counts as not given: with "dates": [] and "sessionIds": ["a"], given ends
        // at 1 and the call is about sessions. It is skipped only after the kind check, so an
        // empty map under the key still throws.
        if (found->empty())
            continue;
        ++given;
        read.kind = list.kind;
        // A second non-empty list replaces what the first left here; the mixed result never leaves
        // the function, because given is then 2 and the call is refused below.
        read.values.clear();
        for (const ToolMap &element : *found)
            read.values << common::jsonValueText(element);
    }
    if (given == 0)
        throw InvalidToolArgument(
            QStringLiteral("At least one of dates, sessionIds, templateIds, or plannedSessionIds "
                           "must be provided (non-empty list)"));
    if (given > 1)
        throw InvalidToolArgument(
            QStringLiteral("Cannot mix dates, sessionIds, templateIds, and plannedSessionIds in "
                           "the same call. Use only one type."));
    if (const auto comment = textOrValueText(arguments, "comment"))
        read.comment = comment->trimmed();
    return read;
}

database::AbstractTag catalogueTagWithId(const std::vector<database::AbstractTag> &catalogue,
                                         const QString &tagId)
{
    QStringList available;
    for (const database::AbstractTag &tag : catalogue) {
        if (tag.id == tagId)
            return tag;
        // Collected while searching, so a miss can name what exists without a second pass. The
        // list is dropped as soon as a tag matches.
        available << tag.id + QStringLiteral(" (") + tag.tagTypeCode + QLatin1Char(')');
    }
    throw InvalidToolArgument(QStringLiteral("AbstractTag with ID \"") + tagId
                              + QStringLiteral("\" not found. Available tags: ")
                              + available.join(QStringLiteral(", ")));
}

std::optional<DaySpan> daySpanOf(const QString &value)
{
    const auto parsed = common::DateTime::tryParse(value.trimmed());
    if (!parsed)
        return std::nullopt;
    // Only the calendar date survives the parse. "2024-03-05T18:30:00" gives a span from
    // 2024-03-05 00:00:00 to 23:59:59.999999 local time, both ends belonging to the day.
    const common::DateTime start =
        common::DateTime::local(parsed->year(), parsed->month(), parsed->day());
    // The next local midnight, not 24 hours: DST days are 23 or 25 hours long.
    const common::DateTime end = start.addCalendarDays(1).subtract(common::Microseconds(1));
    return DaySpan{start, end};
}

// With verb "assigned", done 2 and others {1, "skipped"}, {0, "failed"} the text is "2 tags
// assigned, 1 skipped". When every count is zero the text is empty.
QString
tagCountSummary(const QString &verb, int done, const std::vector<std::pair<int, QString>> &others)
{
    QStringList parts;
    if (done > 0)
        parts << QStringLiteral("%1 tag%2 %3")
                     .arg(done)
                     .arg(done == 1 ? QString() : QStringLiteral("s"))
                     .arg(verb);
    for (const auto &[count, label] : others) {
        if (count > 0)
            parts << QStringLiteral("%1 %2").arg(count).arg(label);
    }
    return parts.join(QStringLiteral(", "));
}

// The list and the step are taken by value, so they live in the coroutine's frame while a step is
// suspended. The texts are copied only as pointers, so the strings behind them must outlive the
// task.
QCoro::Task<ToolMap> runTagTargets(QStringList values, TagTargetStep step, TagRunTexts texts)
{
    const QString skipped = QString::fromUtf8(texts.skipped);
    TargetCounts counts;
    for (const QString &value : values) {
        // The try stands inside the loop so that one failing target doesn't end the run. Each
        // value adds exactly one outcome, so the three counters sum to values.size().
        try {
            counts.add(co_await step(value));
        } catch (...) {
            counts.add(TargetOutcome::failed);
            logging::getLogger().error(QStringLiteral("Error ") + QString::fromUtf8(texts.doing)
                                           + QStringLiteral(" tag for ") + value,
                                       runtime::errorMessage());
        }
    }
    logging::getLogger().info(
        QStringLiteral("Tag %1 complete: %2 successful, %3 %4, %5 failed out of %6 total requests")
            .arg(QString::fromUtf8(texts.noun))
            .arg(counts.done)
            .arg(counts.skipped)
            .arg(skipped)
            .arg(counts.failed)
            .arg(values.size()));
    // Skipped targets don't spoil success: 0 done, 3 skipped and 0 failed answers true with "3
    // skipped".
    co_return ToolMap{
        {"success", counts.failed == 0},
        {"message",
         tagCountSummary(QString::fromUtf8(texts.verb),
                         counts.done,
                         {{counts.skipped, skipped}, {counts.failed, QStringLiteral("failed")}})
             .toStdString()}};
}

QString displayNameOf(const database::AbstractTag &tag)
{
    return tag.customName && !tag.customName->isEmpty() ? *tag.customName : tag.tagTypeCode;
}

} // namespace tavrolo::agent_tools
