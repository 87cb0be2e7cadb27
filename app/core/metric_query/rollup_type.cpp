/*
 * Turns the two rollup enums into text and back with constant tables whose position is the
 * enumerator's value. The tables must therefore keep the order of the enums in the header. The
 * reverse lookups search the same tables, so both directions stay in step.
 */
#include "core/metric_query/rollup_type.h"

#include "core/metric_query/internal/enum_names.h"

#include <array>

namespace tavrolo::metric_query {

namespace {
constexpr std::array<const char16_t *, 5> rollupTypeNames = {
    u"avg", u"min", u"max", u"count", u"sum"};

struct TimeframeNames
{
    const char16_t *text;
    const char16_t *caseName;
};

// FiveSecond has the value 2, so its row gives "5second" as text and "fiveSecond" as case name.
// Only the two five-unit rows differ between the columns.
constexpr std::array<TimeframeNames, 10> timeframeNames = {{
    {u"record", u"record"},
    {u"second", u"second"},
    {u"5second", u"fiveSecond"},
    {u"min", u"min"},
    {u"5min", u"fiveMin"},
    {u"hour", u"hour"},
    {u"day", u"day"},
    {u"week", u"week"},
    {u"month", u"month"},
    {u"year", u"year"},
}};
} // namespace

QString rollupTypeName(RollupType type)
{
    // at() throws for a value cast from outside the enum instead of reading past the table.
    return QString::fromUtf16(rollupTypeNames.at(static_cast<std::size_t>(type)));
}

std::optional<RollupType> rollupTypeFromName(QStringView name)
{
    return internal::enumFromName<RollupType>(
        rollupTypeNames, name, [](const char16_t *typeName) { return typeName; });
}

QString rollupTypeDiagnosticText(RollupType type)
{
    return QStringLiteral("RollupType.") + rollupTypeName(type);
}

QString rollupTimeframeText(RollupTimeframe timeframe)
{
    return QString::fromUtf16(timeframeNames.at(static_cast<std::size_t>(timeframe)).text);
}

std::optional<RollupTimeframe> rollupTimeframeFromText(QStringView text)
{
    return internal::enumFromName<RollupTimeframe>(
        timeframeNames, text, [](const TimeframeNames &names) { return names.text; });
}

QString rollupTimeframeCaseName(RollupTimeframe timeframe)
{
    return QString::fromUtf16(timeframeNames.at(static_cast<std::size_t>(timeframe)).caseName);
}

} // namespace tavrolo::metric_query
