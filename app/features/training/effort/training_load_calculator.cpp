/*
 * Scores each lap of a session with a cumulative effort series and adds the laps up to a session
 * total. A lap is scored from power or pace when its sport and samples allow it, and from heart
 * rate when that gives nothing. The power and pace scores share one path: sorted samples, a
 * normalized value, a total for the lap, then that total spread over the sample times. The
 * calculations keep no state between calls, and a session's scores have to be calculated before
 * getTotalEffortForSession can find anything to add.
 */
#include "features/training/effort/training_load_calculator.h"

#include "features/training/model/lap.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_sub_session.h"
#include "features/training/util/sorted_samples.h"
#include "features/training/util/sport_classifier.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <optional>
#include <span>

namespace tavrolo::training {

namespace {

constexpr std::int64_t microsPerSecond = 1'000'000;
// 20 minutes; shorter sample spans get no normalized value, and so no power or pace score.
constexpr std::int64_t minimumNormalizedSpanSeconds = 1200;
// Counted in steps of one second.
constexpr std::size_t rollingWindow = 30;
constexpr std::int64_t fallbackFtp = 200;
constexpr std::int64_t fallbackMaxHeartRate = 190;
constexpr std::int64_t fallbackRestingHeartRate = 60;

// Drops the fraction: 1'999'999 microseconds are 1 second.
std::int64_t wholeSeconds(std::int64_t micros)
{
    return micros / microsPerSecond;
}

/// The cumulative TRIMP at each heart-rate sample but the last, over samples in ascending time.
template<typename TimeAt>
RealSeries trimpSeries(std::span<const std::int64_t> micros,
                       std::span<const std::int64_t> heartRates,
                       TimeAt timeAt,
                       std::int64_t resting,
                       double reserve,
                       TrimpCoefficients coefficients)
{
    // An entry needs an interval to the next sample, so a single sample yields nothing. The caller
    // has to pass a reserve above zero, since it is divided by below.
    if (micros.size() < 2) {
        return {};
    }
    RealSeries::Builder builder;
    builder.reserve(micros.size());
    double sum = 0.0;
    // Heart rate holds for seconds at a time: the weighting of the last one is reused.
    std::optional<std::int64_t> weighted;
    double weight = 0.0;
    for (std::size_t i = 0; i + 1 < micros.size(); ++i) {
        // The share of the heart-rate reserve in use. Rates below resting count as 0 and rates
        // above the maximum as 1, so the sum never falls.
        const double x =
            std::clamp(static_cast<double>(heartRates[i] - resting) / reserve, 0.0, 1.0);
        // The weight depends on the heart rate alone within one call, which makes the rate a
        // sufficient key. The empty optional differs from every rate, so the first pass always
        // computes it.
        if (weighted != heartRates[i]) {
            weighted = heartRates[i];
            weight = std::exp(coefficients.y * x);
        }
        const double minutes = static_cast<double>(wholeSeconds(micros[i + 1] - micros[i])) / 60.0;
        // With resting 60, maximum 190 and the male coefficients, one minute at 125 has x = 0.5
        // and adds 1 * 0.5 * 0.64 * exp(0.96), about 0.84.
        sum += minutes * x * coefficients.k * weight;
        // The entry at sample i already includes the interval that starts there, which is why the
        // last sample has no entry.
        builder.insert(timeAt(i), sum);
    }
    return std::move(builder).build();
}

/// Spreads `total` over the sorted sample times in proportion to each interval.
RealSeries
cumulativeSeries(const SortedSamples<double> &samples, double total, std::int64_t durationSeconds)
{
    RealSeries::Builder builder;
    builder.reserve(samples.size());
    double sum = 0.0;
    for (std::size_t i = 0; i + 1 < samples.size(); ++i) {
        const auto dt = wholeSeconds(samples.micros[i + 1] - samples.micros[i]);
        // The sum reaches the total only if the intervals add up to the lap's duration: samples
        // covering 3000 seconds of a 3600-second lap end at five sixths of it. The duration must
        // not be zero, which stressTotal has checked before.
        sum += static_cast<double>(dt) / static_cast<double>(durationSeconds) * total;
        builder.insert(samples.timeAt(i), sum);
    }
    return std::move(builder).build();
}

/// The normalized value of the sorted samples and the lap duration, when both are usable.
std::optional<double>
stressTotal(const SortedSamples<double> &samples, std::int64_t durationSeconds, double threshold)
{
    const auto normalized =
        TrainingLoadCalculator::calculateNormalizedPowerPublic(samples.micros, samples.values);
    // Zero would give a score of nothing or a division by zero later on; returning no value lets
    // the lap fall back to another score.
    if (!normalized || *normalized == 0.0 || durationSeconds == 0) {
        return std::nullopt;
    }
    const double intensity = *normalized / threshold;
    // One hour at the threshold gives 100. The normalized value enters twice, so an hour at half
    // the threshold gives 25 and not 50.
    return *normalized * static_cast<double>(durationSeconds) * intensity / (threshold * 3600.0)
           * 100.0;
}

// The 30-second rolling means of a sample-and-hold series and the sum of their fourth powers.
// A value held longer than the window fills it, after which every mean is the same: a long
// gap between samples costs no more than the window.
struct RollingFourthPowers
{
    // A ring of the last 30 one-second values, indexed by the running second. It starts out as
    // zeros, and no mean is taken until all slots have been filled.
    std::array<double, rollingWindow> recent{};
    std::size_t seconds = 0;
    double rollingSum = 0.0;
    double fourthPowerSum = 0.0;
    std::size_t count = 0;

    void hold(double value, std::size_t steps)
    {
        // At most 30 steps are walked one by one; by then every slot holds the value, and the
        // remaining steps can be added in one go. Holding a value for 100 seconds takes 30 single
        // steps and one addition that counts for 70.
        const std::size_t single = std::min(steps, rollingWindow);
        for (std::size_t i = 0; i < single; ++i) {
            double &slot = recent[seconds % rollingWindow];
            // Swapping the oldest value for the new one keeps the sum current without adding up
            // the window again.
            rollingSum += value - slot;
            slot = value;
            ++seconds;
            if (seconds >= rollingWindow) {
                addMean(1);
            }
        }
        if (steps > single) {
            addMean(steps - single);
            // The position in the ring may jump here because all slots are equal at this point.
            seconds += steps - single;
        }
    }

    void addMean(std::size_t times)
    {
        const double mean = rollingSum / static_cast<double>(rollingWindow);
        fourthPowerSum += mean * mean * mean * mean * static_cast<double>(times);
        count += times;
    }
};

// An empty type and "unknown" in any letter case both count as having no sport.
bool namedSport(const QString &type)
{
    return !type.isEmpty() && type.compare(QLatin1String("unknown"), Qt::CaseInsensitive) != 0;
}

// Works on a copy of the fields, so the lap passed in keeps its type.
Lap typed(const Lap &lap, const QString &sport)
{
    LapFields fields = lap.fields();
    fields.type = sport;
    return Lap(std::move(fields));
}

} // namespace

TrimpCoefficients TrimpCoefficients::forGender(AthleteGender gender)
{
    switch (gender) {
    case AthleteGender::male:
        return {0.64, 1.92};
    case AthleteGender::female:
        return {1.09, 1.67};
    case AthleteGender::other:
        break;
    }
    // Midway between the two pairs above: (0.64 + 1.09) / 2 and (1.92 + 1.67) / 2.
    return {0.865, 1.795};
}

// Builds new laps and sub-sessions around the scores and leaves the given session as it is. If
// anything throws, the error is logged and the session comes back unchanged, never with only some
// of its laps scored.
TrainingSession TrainingLoadCalculator::calculateEffortForSession(const TrainingSession &session,
                                                                  const AthleteSettings &settings)
{
    try {
        std::vector<TrainingSubSession> subSessions;
        subSessions.reserve(session.sessions().size());
        for (const TrainingSubSession &subSession : session.sessions()) {
            std::vector<Lap> laps;
            laps.reserve(subSession.laps().size());
            // The sub-session's sport goes before the session's, so the parts of a session with
            // several sports are scored by their own.
            const QString sport =
                namedSport(subSession.type()) ? subSession.type() : session.type();
            for (const Lap &lap : subSession.laps()) {
                // A lap without a sport of its own (a lap message without one, the lap of
                // a file without laps) is scored as the ride or run it is part of.
                const RealSeries effort = namedSport(lap.type())
                                              ? calculateEffortForLap(lap, settings)
                                              : calculateEffortForLap(typed(lap, sport), settings);
                // Copied from the original lap and not from the typed one: the borrowed sport
                // serves the scoring and is not stored.
                laps.push_back(lap.copyWith({.effortScoreSamples = effort}));
            }
            subSessions.push_back(subSession.copyWith(std::move(laps)));
        }
        return session.copyWith({.sessions = std::move(subSessions)});
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to calculate effort scores for session ")
                                       + session.id(),
                                   runtime::errorMessage(std::current_exception()));
        return session;
    }
}

// Tries the scores in a fixed order and takes the first that is not empty. A ride of 15 minutes
// with power is too short for a normalized value and so ends up scored by heart rate, which is
// open to any sport.
RealSeries TrainingLoadCalculator::calculateEffortForLap(const Lap &lap,
                                                         const AthleteSettings &settings)
{
    const QString sport = lap.type().toLower();
    const auto coefficients = TrimpCoefficients::forGender(settings.gender);
    if (!lap.powerSamples().isEmpty() && SportClassifier::isCyclingType(sport)) {
        auto series = calculateTSS(lap.powerSamples(), settings.ftp, lap.duration());
        if (!series.isEmpty()) {
            return series;
        }
    }
    if (!lap.paceSamples().isEmpty() && SportClassifier::isRunningType(sport)) {
        auto series = calculateRSS(lap.paceSamples(), settings.ftpa, lap.duration());
        if (!series.isEmpty()) {
            return series;
        }
    }
    if (lap.hrSamples().isEmpty()) {
        return {};
    }
    return calculateTRIMP(lap.hrSamples(),
                          settings.maxHeartRate,
                          settings.restingHeartRate.value_or(fallbackRestingHeartRate),
                          coefficients);
}

RealSeries TrainingLoadCalculator::calculateTSS(const RealSeries &powerSamples,
                                                std::int64_t ftp,
                                                common::Microseconds duration)
{
    if (powerSamples.isEmpty()) {
        return {};
    }
    const std::int64_t threshold = ftp <= 0 ? fallbackFtp : ftp;
    // The intervals and the sample-and-hold below both rely on ascending times.
    const auto samples = sortedSamples(powerSamples);
    if (samples.size() < 2) {
        return {};
    }
    const std::int64_t durationSeconds = wholeSeconds(duration.count());
    const auto total = stressTotal(samples, durationSeconds, static_cast<double>(threshold));
    if (!total) {
        return {};
    }
    return cumulativeSeries(samples, *total, durationSeconds);
}

RealSeries TrainingLoadCalculator::calculateRSS(const RealSeries &paceSamples,
                                                std::optional<std::int64_t> thresholdPace,
                                                common::Microseconds duration)
{
    // Unlike the power threshold, the threshold pace has no fallback value; without one the result
    // is empty and the lap is left to heart rate.
    if (paceSamples.isEmpty() || !thresholdPace || *thresholdPace <= 0) {
        return {};
    }
    auto samples = sortedSamples(paceSamples);
    if (samples.size() < 2) {
        return {};
    }
    // Pace falls as effort rises, so it is turned into speed before it is compared with the
    // threshold. At a threshold of 300, a steady pace of 240 gives an intensity of 1.25, and an
    // hour of it scores 156.25.
    for (double &value : samples.values) {
        // A pace of 0 (or a broken one) has no speed; it counts as standing still.
        value = value > 0.0 && std::isfinite(value) ? 1000.0 / value : 0.0;
    }
    const std::int64_t durationSeconds = wholeSeconds(duration.count());
    const double thresholdSpeed = 1000.0 / static_cast<double>(*thresholdPace);
    const auto total = stressTotal(samples, durationSeconds, thresholdSpeed);
    if (!total) {
        return {};
    }
    return cumulativeSeries(samples, *total, durationSeconds);
}

RealSeries TrainingLoadCalculator::calculateTRIMP(const IntSeries &heartRateSamples,
                                                  std::int64_t maxHeartRate,
                                                  std::int64_t restingHeartRate,
                                                  TrimpCoefficients coefficients)
{
    if (heartRateSamples.isEmpty()) {
        return {};
    }
    const std::int64_t resting =
        restingHeartRate <= 0 ? fallbackRestingHeartRate : restingHeartRate;
    const std::int64_t maximum = maxHeartRate <= 0 ? fallbackMaxHeartRate : maxHeartRate;
    const auto reserve = static_cast<double>(maximum - resting);
    // The fallbacks can themselves cross: a missing maximum becomes 190, which a resting rate of
    // 195 exceeds. Going on would divide by zero or by a negative reserve.
    if (reserve <= 0.0) {
        return {};
    }
    return withSamplesInTimeOrder(
        heartRateSamples,
        [](std::int64_t) { return true; },
        [&](std::span<const std::int64_t> micros,
            std::span<const std::int64_t> heartRates,
            const auto &timeAt) {
            return trimpSeries(micros, heartRates, timeAt, resting, reserve, coefficients);
        });
}

std::optional<double>
TrainingLoadCalculator::calculateNormalizedPowerPublic(std::span<const std::int64_t> sortedTimes,
                                                       std::span<const double> values)
{
    // The times must already be ascending, which is not checked here; extra values beyond the last
    // time are ignored.
    if (sortedTimes.size() < 2 || values.size() < sortedTimes.size()) {
        return std::nullopt;
    }
    const std::int64_t first = sortedTimes.front();
    const std::int64_t span = wholeSeconds(sortedTimes.back() - first);
    if (span < minimumNormalizedSpanSeconds) {
        return std::nullopt;
    }
    // Sample and hold at every whole second; the pointer only moves forward.
    const auto count = static_cast<std::size_t>(span);
    RollingFourthPowers rolling;
    std::size_t pointer = 0;
    std::size_t second = 0;
    while (second < count) {
        const std::int64_t at = first + static_cast<std::int64_t>(second) * microsPerSecond;
        // A sample exactly on the second already applies to it, and of several samples since the
        // previous step the last one wins.
        while (pointer + 1 < sortedTimes.size() && sortedTimes[pointer + 1] <= at) {
            ++pointer;
        }
        // The held value lasts until the second at or after the next sample.
        std::size_t holdEnd = count;
        if (pointer + 1 < sortedTimes.size()) {
            const std::int64_t untilNext = sortedTimes[pointer + 1] - first;
            // Rounds up to whole seconds: a next sample at 2.5 or at 3.0 seconds both end the hold
            // at 3. As the next sample lies after the current second, holdEnd is always larger
            // than it and the loop moves on.
            holdEnd = std::min(
                count,
                static_cast<std::size_t>((untilNext + microsPerSecond - 1) / microsPerSecond));
        }
        // A broken value counts as zero and still takes up its time.
        const double value = std::isfinite(values[pointer]) ? values[pointer] : 0.0;
        rolling.hold(value, holdEnd - second);
        second = holdEnd;
    }
    if (rolling.count == 0) {
        return std::nullopt;
    }
    // The fourth power favours hard stretches: means that are 100 for one half and 200 for the
    // other give about 170.7, not 150.
    return std::pow(rolling.fourthPowerSum / static_cast<double>(rolling.count), 0.25);
}

// Sorts first, because the overload it hands over to relies on the order.
std::optional<double>
TrainingLoadCalculator::calculateNormalizedPowerPublic(const RealSeries &samples)
{
    const auto sorted = sortedSamples(samples);
    return calculateNormalizedPowerPublic(sorted.micros, sorted.values);
}

// The series are cumulative, so one entry per lap is added and not their sum. Laps without scores
// add nothing, and a session without any gives 0.
double TrainingLoadCalculator::getTotalEffortForSession(const TrainingSession &session)
{
    double total = 0.0;
    for (const TrainingSubSession &subSession : session.sessions()) {
        for (const Lap &lap : subSession.laps()) {
            const auto &series = lap.effortScoreSamples();
            if (series.isEmpty()) {
                continue;
            }
            // The latest entry holds the lap's total.
            const auto micros = series.micros();
            // Searched by time, so the result does not depend on the order in which the entries
            // are stored.
            const auto latest = std::max_element(micros.begin(), micros.end()) - micros.begin();
            total += series.valueAt(static_cast<std::size_t>(latest));
        }
    }
    return total;
}

} // namespace tavrolo::training
