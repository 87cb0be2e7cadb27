/*
 * Maps sleep phases to their lowercase names and to a prefixed text form.
 */
#include "fit/health_files/parsed_sleep_phase.h"

#include <array>

namespace tavrolo::health_files {

QString parsedSleepPhaseName(ParsedSleepPhase phase)
{
    // Must follow the order of the enumerators; at() throws for a value beyond them.
    static constexpr std::array<const char16_t *, 4> kNames = {u"rem", u"deep", u"light", u"awake"};
    return QString::fromUtf16(kNames.at(static_cast<std::size_t>(phase)));
}

QString toString(ParsedSleepPhase phase)
{
    return u"ParsedSleepPhase." + parsedSleepPhaseName(phase);
}

} // namespace tavrolo::health_files
