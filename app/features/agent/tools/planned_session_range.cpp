/*
 * Reads the optional "startDate" and "endDate" of the planned-session tools into a checked pair,
 * and turns such a bound back into JSON.
 */
#include "features/agent/tools/planned_session_tools.h"
#include "features/agent/tools/tool_argument_error.h"
#include "features/agent/tools/tool_arguments.h"

namespace tavrolo::agent_tools {

namespace {

// A missing key is allowed and gives no value, but a text that does not parse is refused; the
// example is used only in that message.
std::optional<common::DateTime>
boundOf(const ToolMap &arguments, const char *key, const char *example)
{
    const std::optional<QString> text = textOfKind(arguments, key);
    if (!text)
        return std::nullopt;
    const auto parsed = common::DateTime::tryParse(text->trimmed());
    if (!parsed)
        throw InvalidToolArgument(QStringLiteral("Invalid %1 format. Use ISO8601 format (e.g., "
                                                 "\"%2\")")
                                      .arg(QString::fromUtf8(key), QString::fromUtf8(example)));
    return parsed;
}

} // namespace

PlannedRangeArguments readPlannedRange(const ToolMap &arguments)
{
    requireArgumentMap(arguments);
    // Braces evaluate in order, so a bad startDate is reported before a bad endDate.
    PlannedRangeArguments range{boundOf(arguments, "startDate", "2025-01-15T00:00:00Z"),
                                boundOf(arguments, "endDate", "2025-01-31T23:59:59Z")};
    // Equal bounds pass, and a single bound has nothing to be compared with.
    if (range.start && range.end && range.start->isAfter(*range.end))
        throw InvalidToolArgument(QStringLiteral("startDate cannot be after endDate"));
    return range;
}

ToolMap isoOrNull(const std::optional<common::DateTime> &value)
{
    return value ? ToolMap(value->toIso8601String().toStdString()) : ToolMap(nullptr);
}

} // namespace tavrolo::agent_tools
