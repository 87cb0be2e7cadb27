/*
 * Chooses the wording and colours for a session's effort score. effortKindOf scans the laps for
 * sample types and leaves the ranking to effortKindFor, whose result effortKindInfo turns into a
 * label. recoveryAdviceFor walks a table of effort bands and then lets the form after the session
 * override part of the result. The functions keep no state, so the same input gives the same text.
 */
#include "screens/training/details_view/session_effort_texts.h"

#include "features/training/model/training_session.h"

#include <array>

namespace tavrolo::training_details_view {

namespace {

constexpr std::uint32_t blue = 0xFF2196F3;
constexpr std::uint32_t green = 0xFF4CAF50;
constexpr std::uint32_t orange = 0xFFFF9800;
constexpr std::uint32_t grey = 0xFF9E9E9E;
constexpr std::uint32_t red = 0xFFF44336;

struct AdviceBand
{
    // Exclusive lower bound: an effort of exactly 150 falls into the band above 100. The last
    // bound is low enough to take 0 and negative efforts.
    double above;
    const char *text;
    std::uint32_t color;
    AdviceIcon icon;
};

// Strictly above each bound, from the hardest band down.
constexpr std::array<AdviceBand, 4> adviceBands{{
    {200.0, "High training load. Consider 1-2 easy days or rest.", orange, AdviceIcon::Warning},
    {150.0,
     "Moderate training load. Easy day recommended tomorrow.",
     blue,
     AdviceIcon::Information},
    {100.0, "Good training stimulus. Normal recovery expected.", green, AdviceIcon::Check},
    {-1.0e300, "Light session. Ready for more training.", green, AdviceIcon::Check},
}};

// Also exclusive: a TSB of exactly -20 adds no fatigue warning.
constexpr double fatigueTsb = -20.0;

} // namespace

EffortKind effortKindFor(bool hasPower, bool hasPace, bool hasHeartRate)
{
    if (hasPower) {
        return EffortKind::Power;
    }
    if (hasPace) {
        return EffortKind::Pace;
    }
    return hasHeartRate ? EffortKind::HeartRate : EffortKind::Score;
}

EffortKind effortKindOf(const training::TrainingSession &session)
{
    // The flags gather over the whole session, so a single lap with power samples makes it Power
    // even if the other laps have only heart rate.
    bool power = false;
    bool pace = false;
    bool heartRate = false;
    for (const training::TrainingSubSession &sub : session.sessions()) {
        for (const training::Lap &lap : sub.laps()) {
            power = power || !lap.powerSamples().isEmpty();
            pace = pace || !lap.paceSamples().isEmpty();
            heartRate = heartRate || !lap.hrSamples().isEmpty();
        }
    }
    return effortKindFor(power, pace, heartRate);
}

EffortKindInfo effortKindInfo(EffortKind kind)
{
    // Without a default label the compiler can warn when a new kind is not handled; Score leaves
    // the switch for the grey fallback.
    switch (kind) {
    case EffortKind::Power:
        return {QStringLiteral("Power-based (TSS)"), blue};
    case EffortKind::Pace:
        return {QStringLiteral("Pace-based (RSS)"), green};
    case EffortKind::HeartRate:
        return {QStringLiteral("HR-based (TRIMP)"), orange};
    case EffortKind::Score:
        break;
    }
    return {QStringLiteral("Effort Score"), grey};
}

RecoveryAdvice recoveryAdviceFor(double totalEffort, double afterTsb)
{
    // Starting from the lightest band keeps the pointer valid when no comparison holds, as with
    // NaN.
    const AdviceBand *band = &adviceBands.back();
    // The first match wins, so the table must stay sorted from high to low.
    for (const AdviceBand &candidate : adviceBands) {
        if (totalEffort > candidate.above) {
            band = &candidate;
            break;
        }
    }
    RecoveryAdvice advice{QString::fromLatin1(band->text), band->color, band->icon};
    // Only the text and colour change, the icon stays the band's: effort 120 with TSB -25 gives
    // the "Good training stimulus" text plus the fatigue sentence, in red with the Check icon.
    if (afterTsb < fatigueTsb) {
        advice.text += QStringLiteral(" High accumulated fatigue - prioritize recovery.");
        advice.color = red;
    }
    return advice;
}

QString impactChangeText(double before, double after)
{
    const double change = after - before;
    const QString number = QString::number(change, 'f', 1);
    // The plus follows the unrounded change, so a rise of 0.04 reads "+0.0"; a negative number
    // brings its own minus.
    return change > 0.0 ? QStringLiteral("+") + number : number;
}

} // namespace tavrolo::training_details_view
