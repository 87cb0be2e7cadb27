/*
 * Turns the measured seconds of a session's two halves into a verdict on pacing, and renders that
 * verdict as text. splitAnalysisFromHalves drops unusable pairs, then classifies the rest and
 * computes the percentage from the unrounded seconds; only the stored durations are rounded. The
 * text functions read the finished value and change nothing.
 */
#include "features/training/split_analysis/split_analysis.h"

#include "common/number_format.h"

#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace tavrolo::split_analysis {

namespace {

// A fraction of the first half's time: against 1000 s, a second half of 995 s is even, 985 s
// negative and 1015 s positive.
constexpr double evenBand = 0.01;

/// "H:MM:SS.ffffff".
QString durationText(common::Microseconds duration)
{
    // The sign is split off first so that the divisions and remainders work on a magnitude:
    // -1'500'000 µs gives "-0:00:01.500000".
    const bool negative = duration.count() < 0;
    const auto micros = static_cast<std::uint64_t>(std::llabs(duration.count()));
    const std::uint64_t seconds = micros / 1'000'000;
    return (negative ? QStringLiteral("-") : QString()) + QString::number(seconds / 3600) + u':'
           + QStringLiteral("%1").arg(seconds / 60 % 60, 2, 10, QLatin1Char('0')) + u':'
           + QStringLiteral("%1").arg(seconds % 60, 2, 10, QLatin1Char('0')) + u'.'
           + QStringLiteral("%1").arg(micros % 1'000'000, 6, 10, QLatin1Char('0'));
}

common::Microseconds wholeMilliseconds(double seconds)
{
    // The cast needs a finite value, which the caller has checked. 1.2346 s becomes 1235 ms, held
    // as 1'235'000 µs.
    return std::chrono::milliseconds(static_cast<std::int64_t>(std::round(seconds * 1000.0)));
}

} // namespace

QString splitTypeName(SplitType type)
{
    // Indexed by the enumerator's value, so the order must match the declaration of SplitType.
    static constexpr std::array names{"negative", "positive", "even"};
    return QString::fromLatin1(names[static_cast<std::size_t>(type)]);
}

QString toString(SplitType type)
{
    return QStringLiteral("SplitType.") + splitTypeName(type);
}

QString SplitAnalysis::formattedDifference() const
{
    return (differencePercent >= 0 ? QStringLiteral("+") : QStringLiteral("-"))
           + QString::number(std::abs(differencePercent), 'f', 1) + u'%';
}

QString SplitAnalysis::toString() const
{
    // The free toString needs its namespace here, since the member of the same name hides it.
    return QStringLiteral("SplitAnalysis(sessionId: ") + sessionId + QStringLiteral(", splitType: ")
           + split_analysis::toString(splitType) + QStringLiteral(", differencePercent: ")
           + common::formatDoubleShortest(differencePercent)
           + QStringLiteral(", firstHalfDuration: ") + durationText(firstHalfDuration)
           + QStringLiteral(", secondHalfDuration: ") + durationText(secondHalfDuration) + u')';
}

std::optional<SplitAnalysis> splitAnalysisFromHalves(const QString &sessionId,
                                                     const SplitHalves &halves)
{
    const double first = halves.firstSeconds.value_or(0.0);
    const double second = halves.secondSeconds.value_or(0.0);
    // Written as "not above" so that a duration that is not a number gives none as well.
    if (!(first > 0) || !(second > 0) || !std::isfinite(first) || !std::isfinite(second)) {
        return std::nullopt;
    }
    SplitType type = SplitType::Even;
    if (second < first * (1 - evenBand)) {
        type = SplitType::Negative;
    } else if (second > first * (1 + evenBand)) {
        type = SplitType::Positive;
    }
    // For halves of 1000 s and 1035 s the percentage is 3.5.
    return SplitAnalysis{sessionId,
                         wholeMilliseconds(first),
                         wholeMilliseconds(second),
                         halves.firstAvgSpeed,
                         halves.secondAvgSpeed,
                         type,
                         (second - first) / first * 100.0};
}

} // namespace tavrolo::split_analysis
