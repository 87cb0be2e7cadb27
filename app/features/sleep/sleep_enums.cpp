/*
 * Gives enum values their qualified text, such as "SleepGraphYAxisSide.right".
 */
#include "features/sleep/sleep_enums.h"

#include <array>

namespace tavrolo::sleep {

QString toString(SleepMetricValueType type)
{
    // Indexed by the enumerator's numeric value, so the order must follow the declaration in the
    // header: DoubleType is 2 and picks "doubleType". A new enumerator needs its name here too.
    static constexpr std::array<const char16_t *, 5> names{
        u"stringType", u"intType", u"doubleType", u"dateTimeType", u"boolType"};
    return QStringLiteral("SleepMetricValueType.")
           + QString::fromUtf16(names[static_cast<std::size_t>(type)]);
}

QString toString(SleepXAxisDisplayMode)
{
    return QStringLiteral("SleepXAxisDisplayMode.timeFromStart");
}

QString toString(SleepGraphYAxisSide side)
{
    return side == SleepGraphYAxisSide::Left ? QStringLiteral("SleepGraphYAxisSide.left")
                                             : QStringLiteral("SleepGraphYAxisSide.right");
}

} // namespace tavrolo::sleep
