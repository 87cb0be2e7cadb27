#pragma once

#include "common/date_time.h"
#include "data/database/abstract_tags_table.h"
#include "features/agent/tools/tag_target_runs.h"
#include "features/agent_chat/embedded_agent_chat.h"

#include <QString>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace tavrolo::agent_tools {

using agent_chat::ToolMap;

/// What one assign_tag or remove_tag call puts a tag on or takes it off.
enum class TagTargetKind { date, session, templateLink, plannedSession };

struct TagCallArguments
{
    /// As passed: the catalogue and the stored rows are matched on it exactly.
    QString tagId;
    /// Trimmed: what new rows and links are written with.
    QString trimmedTagId;
    TagTargetKind kind = TagTargetKind::date;
    /// The elements of the one non-empty list, as text, in order (untrimmed).
    QStringList values;
    /// "comment" as text, trimmed; none when absent.
    std::optional<QString> comment;
};

/// Reads "tagId", the four target lists and "comment"; throws InvalidToolArgument with the
/// model-facing message when the tag id is missing or no list or more than one is given, and
/// an invalid_argument for values of the wrong kind.
[[nodiscard]] TagCallArguments readTagCallArguments(const ToolMap &arguments);

/// The catalogue tag whose id is exactly `tagId`; throws InvalidToolArgument listing every
/// catalogue tag as its id and type code when there is none.
[[nodiscard]] database::AbstractTag
catalogueTagWithId(const std::vector<database::AbstractTag> &catalogue, const QString &tagId);

/// A calendar day as its first and last microsecond in local time.
struct DaySpan
{
    common::DateTime start;
    common::DateTime end;
};

/// The local calendar day the ISO 8601 date or date-time names (a value with an offset is
/// read in UTC): from its local midnight to the next local midnight less one microsecond, so
/// a day of a DST change is 23 or 25 hours. None when the text is no such value.
[[nodiscard]] std::optional<DaySpan> daySpanOf(const QString &value);

/// The counts above zero joined with ", ": the first as "N tag(s) <verb>", the others as
/// "N <label>".
[[nodiscard]] QString
tagCountSummary(const QString &verb, int done, const std::vector<std::pair<int, QString>> &others);

/// The words of an assign_tag or remove_tag run over its targets.
struct TagRunTexts
{
    /// "assigning": a target that fails is logged as "Error assigning tag for <value>".
    const char *doing;
    /// "assignment": the counts are logged as "Tag assignment complete: ...".
    const char *noun;
    /// "assigned", as in "2 tags assigned".
    const char *verb;
    /// "skipped": what the log and the message call the skipped targets.
    const char *skipped;
};

/// One target's step; throws when the target failed.
using TagTargetStep = std::function<QCoro::Task<TargetOutcome>(QString value)>;

/// Runs `step` on each value in order (one that throws counts as failed and is logged, and the
/// others still go on), logs the counts and answers "success" (none failed) and the summary
/// (tagCountSummary).
QCoro::Task<ToolMap> runTagTargets(QStringList values, TagTargetStep step, TagRunTexts texts);

/// The display name: the custom name, or the type code when it is null or empty.
[[nodiscard]] QString displayNameOf(const database::AbstractTag &tag);

} // namespace tavrolo::agent_tools
