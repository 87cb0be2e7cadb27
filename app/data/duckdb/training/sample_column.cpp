/*
 * Gives each sample column its text form by using the enum value as an index into a table of
 * names.
 */
#include "data/duckdb/training/sample_column.h"

#include <array>

namespace tavrolo::samplestore {

namespace {

// The entries must stay in the order of SampleColumn: Position has the value 2 and so picks the
// third entry, "position".
constexpr std::array<const char16_t *, sampleColumnCount> names = {
    u"hr",
    u"altitude",
    u"position",
    u"distance",
    u"speed",
    u"steps",
    u"activeEnergy",
    u"cadence",
    u"power",
    u"effortScore",
    u"estimatedEffortScore",
    u"physicalEffort",
    u"runningStrideLength",
    u"runningGroundContactTime",
    u"runningVerticalOscillation",
    u"stanceTimeBalance",
    u"leftRightBalance",
    u"leftTorqueEffectiveness",
    u"rightTorqueEffectiveness",
    u"leftPedalSmoothness",
    u"rightPedalSmoothness",
};

} // namespace

QString toString(SampleColumn column)
{
    return QStringLiteral("SampleColumn.")
           + QString::fromUtf16(names[static_cast<std::size_t>(column)]);
}

} // namespace tavrolo::samplestore
