/*
 * Reduces the sample series of a session's laps to means and turns those means into rated tiles.
 * The session type decides which card is filled; the mean helpers then walk the laps, and addTile
 * formats and rates what they return. A metric without usable samples travels as an empty optional
 * from Mean to addTile, which drops it, so it leaves no tile instead of a misleading zero.
 */
#include "screens/training/details_view/biomechanics_tiles.h"

#include "features/training/model/training_session.h"
#include "screens/training/details_view/session_sport_predicates.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::training_details_view {

namespace {

using training::Lap;
using training::RealSeries;
using training::TrainingSession;
using SeriesOf = const RealSeries &(Lap::*)() const;

struct Mean
{
    double sum = 0.0;
    std::size_t count = 0;

    void add(double value)
    {
        sum += value;
        ++count;
    }

    // Empty when nothing was added, which also keeps the division away from a zero count.
    [[nodiscard]] std::optional<double> value() const
    {
        return count == 0 ? std::nullopt : std::optional<double>(sum / static_cast<double>(count));
    }
};

template<typename Visit>
void forEachLap(const TrainingSession &session, Visit visit)
{
    for (const training::TrainingSubSession &sub : session.sessions()) {
        for (const Lap &lap : sub.laps()) {
            visit(lap);
        }
    }
}

// The member pointer selects the series, so one loop serves all the metrics. Samples weigh
// equally, not laps: 10 samples of 200 in one lap and 30 of 240 in another give 9200 / 40 = 230,
// not 220.
std::optional<double> meanOf(const TrainingSession &session, SeriesOf samples)
{
    Mean mean;
    forEachLap(session, [&](const Lap &lap) {
        const RealSeries &series = (lap.*samples)();
        for (std::size_t i = 0; i < series.size(); ++i) {
            mean.add(series.valueAt(i));
        }
    });
    return mean.value();
}

// Computes a ratio per contact sample and averages the ratios. Cadence is looked up by the contact
// sample's time because the two series need not share indices. Samples without a cadence or with
// an input flightRatioPercent rejects are left out of the count, not taken as 0.
std::optional<double> meanFlightRatio(const TrainingSession &session)
{
    Mean mean;
    forEachLap(session, [&](const Lap &lap) {
        const RealSeries &contact = lap.runningGroundContactTimeSamples();
        for (std::size_t i = 0; i < contact.size(); ++i) {
            const auto cadence = lap.cadenceSamples().value(contact.timeAt(i));
            if (const auto ratio =
                    cadence ? flightRatioPercent(*cadence, contact.valueAt(i)) : std::nullopt) {
                mean.add(*ratio);
            }
        }
    });
    return mean.value();
}

// Gives both sides equal weight however many samples each has; if one side has none there is no
// result, since the other alone would pass for a two-sided mean.
std::optional<double> sidesMean(const TrainingSession &session, SeriesOf left, SeriesOf right)
{
    const auto l = meanOf(session, left);
    const auto r = meanOf(session, right);
    return l && r ? std::optional<double>((*l + *r) / 2.0) : std::nullopt;
}

// How one metric is printed and rated: low and high are both inclusive, and outside is the tone
// for a mean beyond either.
struct TileRule
{
    const char *label;
    int decimals;
    const char *suffix;
    double low;
    double high;
    TileTone outside;
};

void addTile(std::vector<BiomechanicsTile> &tiles,
             const TileRule &rule,
             std::optional<double> value)
{
    if (!value) {
        return;
    }
    // Rates the unrounded mean, so a ground contact of 250.4 ms prints as "250 ms" but still falls
    // outside the 250.0 limit.
    const bool good = *value >= rule.low && *value <= rule.high;
    tiles.push_back({QString::fromLatin1(rule.label),
                     QString::number(*value, 'f', rule.decimals) + QString::fromLatin1(rule.suffix),
                     good ? TileTone::Good : rule.outside});
}

// An open end for a TileRule, negated for a missing lower bound: large enough that realistic means
// are tested against the other bound alone.
constexpr double none = 1.0e300;

} // namespace

std::optional<double> flightRatioPercent(double cadence, double groundContactMs)
{
    // Written as negated comparisons so that NaN is rejected too; a plain <= 0.0 test would let it
    // through.
    if (!(cadence > 0.0) || !(groundContactMs > 0.0)) {
        return std::nullopt;
    }
    // A cadence of 85 becomes 170 steps a minute, so a step lasts about 353 ms; with 250 ms on the
    // ground some 29.2 % of it is flight.
    const double stepsPerMinute = cadence < 130.0 ? cadence * 2.0 : cadence;
    const double stepMs = 60000.0 / stepsPerMinute;
    const double ratio = (stepMs - groundContactMs) / stepMs * 100.0;
    // Must come before the clamp, which would turn an infinite result into a plausible 0 or 100.
    if (!std::isfinite(ratio)) {
        return std::nullopt;
    }
    // Contact longer than the step gives a negative ratio, reported as 0: 400 ms at 180 steps a
    // minute works out at -20 %.
    return std::clamp(ratio, 0.0, 100.0);
}

BiomechanicsCards biomechanicsCards(const TrainingSession &session)
{
    BiomechanicsCards cards;
    if (isRunningSessionType(session.type())) {
        const auto stride = meanOf(session, &Lap::runningStrideLengthSamples);
        const auto contact = meanOf(session, &Lap::runningGroundContactTimeSamples);
        const auto oscillation = meanOf(session, &Lap::runningVerticalOscillationSamples);
        const auto balance = meanOf(session, &Lap::stanceTimeBalanceSamples);
        if (stride || contact || oscillation || balance) {
            addTile(cards.running, {"Stride Length", 2, " m", 1.6, 2.4, TileTone::Fair}, stride);
            addTile(
                cards.running, {"Ground Contact", 0, " ms", 180.0, 250.0, TileTone::Fair}, contact);
            addTile(cards.running,
                    {"Vertical Osc.", 1, " mm", -none, 80.0, TileTone::Fair},
                    oscillation);
            addTile(cards.running, {"L/R Balance", 1, "%", 48.0, 52.0, TileTone::Warning}, balance);
            addTile(cards.running,
                    {"Flight Ratio", 1, "%", 20.0, none, TileTone::Fair},
                    meanFlightRatio(session));
        }
    }
    if (isCyclingSessionType(session.type())) {
        addTile(cards.cycling,
                {"L/R Balance", 1, "%", 48.0, 52.0, TileTone::Warning},
                meanOf(session, &Lap::leftRightBalanceSamples));
        addTile(cards.cycling,
                {"Torque Effect.", 0, "%", 60.0, none, TileTone::Fair},
                sidesMean(session,
                          &Lap::leftTorqueEffectivenessSamples,
                          &Lap::rightTorqueEffectivenessSamples));
        addTile(cards.cycling,
                {"Pedal Smooth.", 0, "%", 60.0, none, TileTone::Fair},
                sidesMean(
                    session, &Lap::leftPedalSmoothnessSamples, &Lap::rightPedalSmoothnessSamples));
    }
    return cards;
}

} // namespace tavrolo::training_details_view
