/*
 * Formats the pace-per-heartbeat factor and the split halves, and decides when a block counts as
 * wide. The factor comes in per kilometre; `miles` selects both the conversion and the unit text,
 * so callers that show them separately must pass the same flag to each.
 */
#include "features/training/details_view/efficiency_texts.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::training_details_view {

namespace {

constexpr double kilometresPerMile = 1.609344;
constexpr int wideBlockWidth = 720;

QString halfText(double seconds)
{
    // Negative times show as "0m 00s", and fractions are dropped: 125.9 becomes "2m 05s".
    const auto whole = static_cast<long long>(std::floor(std::max(seconds, 0.0)));
    return QStringLiteral("%1m %2s").arg(whole / 60).arg(whole % 60, 2, 10, QLatin1Char('0'));
}

} // namespace

QString hrPaceFactorUnit(bool miles)
{
    return miles ? QStringLiteral("s/mi per bpm") : QStringLiteral("s/km per bpm");
}

double hrPaceFactorShown(double secondsPerKmPerBeat, bool miles)
{
    // A mile takes more seconds than a kilometre, so the factor is multiplied: 2.00 per kilometre
    // becomes 3.22 per mile.
    return miles ? secondsPerKmPerBeat * kilometresPerMile : secondsPerKmPerBeat;
}

QString hrPaceFactorText(double secondsPerKmPerBeat, bool miles)
{
    return QString::number(hrPaceFactorShown(secondsPerKmPerBeat, miles), 'f', 2) + QLatin1Char(' ')
           + hrPaceFactorUnit(miles);
}

QString hrPaceFactorInfo(bool miles)
{
    return QStringLiteral("Measures how much pace you get per heartbeat (")
           + hrPaceFactorUnit(miles)
           + QStringLiteral("). Lower values indicate better running efficiency.");
}

QString splitHalvesText(double firstSeconds, double secondSeconds)
{
    return QStringLiteral("First half: ") + halfText(firstSeconds)
           + QStringLiteral(" → Second half: ") + halfText(secondSeconds);
}

bool isWideAnalysisBlock(int availableWidth)
{
    // A width of exactly 720 still counts as narrow.
    return availableWidth > wideBlockWidth;
}

} // namespace tavrolo::training_details_view
