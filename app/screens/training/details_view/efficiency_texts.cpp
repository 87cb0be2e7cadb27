/*
 * Supplies the wording, units and colours of the efficiency section. Factors come in per kilometre
 * and are converted only for display; the value, its unit and the info text agree as long as the
 * same miles flag is passed to each. splitLook is the one source of the split names, from which
 * splitHeadline builds its text. The functions hold no state.
 */
#include "screens/training/details_view/efficiency_texts.h"

#include "features/training/model/training_units.h"
#include "ui_kit/kit_core/data_formatters.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>

namespace tavrolo::training_details_view {

namespace {

constexpr int wideBlockWidth = 720;

// Clamps negatives to 0 and drops the fraction before formatting: 1799.9 s counts as 1799 s, not
// as 1800 s.
QString halfText(double seconds)
{
    const auto whole = static_cast<std::int64_t>(std::floor(std::max(seconds, 0.0)));
    return kit_core::formatDurationWithSeconds(std::chrono::seconds(whole), true);
}

} // namespace

QString hrPaceFactorUnit(bool miles)
{
    return miles ? QStringLiteral("s/mi per bpm") : QStringLiteral("s/km per bpm");
}

// The factor is a time per distance, so going to the longer mile multiplies: 2.00 s/km per bpm
// becomes about 3.22 s/mi per bpm.
double hrPaceFactorShown(double secondsPerKmPerBeat, bool miles)
{
    return miles ? secondsPerKmPerBeat * training::kilometresPerMile : secondsPerKmPerBeat;
}

// Converts first and rounds to two decimals last, so no rounding error is scaled up by the
// conversion.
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

// Title and text pairs in reading order. A run gets the pace factor and no Dr Seiler section;
// anything else gets the power factor and ends with that section. The miles flag matters only for
// runs, since the power factor has no distance in it.
std::vector<std::pair<QString, QString>> efficiencyInfoSections(bool running, bool miles)
{
    std::vector<std::pair<QString, QString>> sections;
    if (running) {
        sections.emplace_back(QStringLiteral("HR-Pace Factor"), hrPaceFactorInfo(miles));
    } else {
        sections.emplace_back(QStringLiteral("HR-Power Factor"),
                              QStringLiteral("Measures how much power you produce per heartbeat "
                                             "(W/bpm). Higher values indicate better cycling "
                                             "efficiency."));
    }
    sections.emplace_back(
        QStringLiteral("Decoupling"),
        QStringLiteral("Compares your efficiency between the first and second half of the session. "
                       "A value under 5% indicates good aerobic fitness. Higher values may suggest "
                       "fatigue, dehydration, or pacing too hard."));
    sections.emplace_back(
        QStringLiteral("Early vs Late Ratio"),
        QStringLiteral(
            "Shows your efficiency ratio for each half. If late is lower than early (for "
            "running) or higher (for cycling), your efficiency is improving. A drop "
            "indicates cardiac drift."));
    sections.emplace_back(
        QStringLiteral("Split Analysis"),
        QStringLiteral("Compares first and second half times. Negative split (faster second half) "
                       "is ideal. Even split is good. Positive split suggests you started too "
                       "fast."));
    // The Dr Seiler text compares power with heart rate, so it is left out for runs, whose factor
    // is based on pace.
    if (!running) {
        sections.emplace_back(
            QStringLiteral("Dr Seiler Decoupling"),
            QStringLiteral("Compares power as % of FTP against heart rate as % of max over time. "
                           "Shows cardiac drift - if HR rises above power output, you're "
                           "experiencing cardiac drift. Drift under 2% is excellent, 2-5% is "
                           "normal, over 5% indicates significant fatigue."));
    }
    return sections;
}

// Each half is cut to whole seconds on its own, so the two printed times can add up to slightly
// less than the session: 1800.6 and 1800.6 are formatted from 1800 and 1800.
QString splitHalvesText(double firstSeconds, double secondSeconds)
{
    return QStringLiteral("First half: ") + halfText(firstSeconds)
           + QStringLiteral(" → Second half: ") + halfText(secondSeconds);
}

// Gives the colour, arrow and name of a split type. The arrow follows the second half's time: down
// for a faster half, up for a slower one.
SplitLook splitLook(split_analysis::SplitType type)
{
    switch (type) {
    case split_analysis::SplitType::Negative:
        return {qRgb(0x22, 0xC5, 0x5E), QStringLiteral("↓"), QStringLiteral("Negative")};
    case split_analysis::SplitType::Positive:
        return {qRgb(0xEF, 0x44, 0x44), QStringLiteral("↑"), QStringLiteral("Positive")};
    // Even shares the return after the switch with any value that has no case, so the function
    // yields a usable look in every case. Without a default label, compilers can warn when a new
    // type is not handled.
    case split_analysis::SplitType::Even:
        break;
    }
    return {qRgb(0x6B, 0x72, 0x80), QStringLiteral("−"), QStringLiteral("Even")};
}

// Upper-cases the name from splitLook, giving for example "NEGATIVE SPLIT " followed by the
// difference the analysis formats itself.
QString splitHeadline(const split_analysis::SplitAnalysis &split)
{
    return splitLook(split.splitType).typeText.toUpper() + QStringLiteral(" SPLIT ")
           + split.formattedDifference();
}

QString splitHalvesText(const split_analysis::SplitAnalysis &split)
{
    using Seconds = std::chrono::duration<double>;
    // The conversion to floating-point seconds keeps the fractions, which leaves the rounding down
    // to halfText alone.
    return splitHalvesText(Seconds(split.firstHalfDuration).count(),
                           Seconds(split.secondHalfDuration).count());
}

// The limit itself is still narrow: 720 gives false, 721 true.
bool isWideAnalysisBlock(int availableWidth)
{
    return availableWidth > wideBlockWidth;
}

} // namespace tavrolo::training_details_view
