/*
 * Turns the nights of a Polar sleep-result export into sleep::Sleep values. The entry points that
 * take a list pass through parseEntries, the single-night one goes straight to parseNight, and
 * both ways share one SkippedValues counter per call, reported at the end. parseNight checks the
 * date range first, then reads the required parts, lets helpers fill one SleepFields, and gathers
 * the remaining figures into the integration data. Heart rate and nightly recovery come from
 * PolarSleepInputs and are only read. A JsonShapeError from one night leaves the whole call, so no
 * earlier night is returned either.
 */
#include "features/integrations/polar_export/polar_history_sleep_data_parser.h"

#include "features/integrations/polar_export/polar_history_data_parser.h"
#include "features/training/polar_import/polar_duration.h"
#include "features/training/polar_import/polar_json_reading.h"

#include <QDate>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>

namespace tavrolo::polar_export {

using common::DateTime;
using polar_import::JsonShapeError;
using polar_import::member;
using polar_import::optionalNumber;
using polar_import::optionalText;
using polar_import::requiredText;
using sleep::SleepPhase;
using Json = nlohmann::ordered_json;

namespace {

// 8 * 3600 = 28800 seconds, used when the hypnogram names no "sleepGoal".
constexpr std::int64_t kDefaultSleepGoalSeconds = std::int64_t{8} * 3600;
// The spacing of the hypnogram samples, and also the time credited to the last sample, which has
// no successor to measure against.
constexpr std::chrono::seconds kEpochSpan{30};
// A heart-rate record stands for the minute that begins at its timestamp, so one that starts
// shortly before the sleep still reaches into it.
constexpr std::chrono::seconds kHrRecordSpan{60};

// A null with static lifetime, so that code working with references has something to bind to when
// there is no JSON to read.
const Json &nullJson()
{
    static const Json kNull;
    return kNull;
}

// The object under `key`; null when missing, an error when present and no object.
const Json &optionalObject(const Json &object, const char *key)
{
    const auto &value = member(object, key);
    // Null passes here on purpose: callers decide whether a missing object is an error
    // (requiredObject) or just means nothing to read.
    if (!value.is_null() && !value.is_object())
        throw JsonShapeError(std::string("\"") + key + "\" is not an object");
    return value;
}

const Json &requiredObject(const Json &object, const char *key)
{
    // The type check happens inside optionalObject, so a wrong type and a missing key end in
    // different messages.
    const auto &value = optionalObject(object, key);
    if (value.is_null())
        throw JsonShapeError(std::string("\"") + key + "\" is missing");
    return value;
}

DateTime requiredDateTime(const Json &object, const char *key)
{
    // A text that does not parse raises a shape error, so no night is ever built on a made-up
    // time.
    const auto parsed = DateTime::tryParse(requiredText(object, key));
    if (!parsed)
        throw JsonShapeError(std::string("\"") + key + "\" is not a date-time");
    return *parsed;
}

std::int64_t wholeSeconds(common::Microseconds duration)
{
    // The cast cuts towards zero: 1.9 s gives 1 and -1.9 s gives -1.
    return std::chrono::duration_cast<std::chrono::seconds>(duration).count();
}

std::int64_t durationSeconds(const Json &object, const char *key)
{
    // A missing key is handed on as an empty text, so parseDuration decides what it counts as;
    // callers that need the key check it themselves.
    return wholeSeconds(polar_import::parseDuration(optionalText(object, key).value_or(QString())));
}

std::int64_t roundHalfAway(double value)
{
    // llround takes 2.5 to 3 and -2.5 to -3. It has no defined result for NaN or infinity, so
    // those become 0 first.
    return std::isfinite(value) ? static_cast<std::int64_t>(std::llround(value)) : 0;
}

// Gives the key under which the nightly-recovery maps store a night. The time is made local before
// its day is taken, because a UTC time near midnight can belong to another local day.
DateTime localMidnight(const DateTime &time)
{
    const auto local = time.toLocal();
    return DateTime::local(local.year(), local.month(), local.day());
}

QDate localDate(const DateTime &time)
{
    return time.toLocal().date();
}

// Compares days, not instants: a start at 18:00 still lets in a night stamped 00:00 of the same
// day. A bound that is not set leaves that side open.
bool outsideDates(const DateTime &night, const PolarSleepInputs &inputs)
{
    const QDate date = localDate(night);
    return (inputs.start && date < localDate(*inputs.start))
           || (inputs.end && date > localDate(*inputs.end));
}

// Folds the four NONREM stages into two phases. Every other text counts as awake, so an unknown
// state never fails the night but does add to its awake time.
SleepPhase phaseOf(const QString &state)
{
    if (state == u"REM")
        return SleepPhase::Rem;
    if (state == u"NONREM1" || state == u"NONREM2")
        return SleepPhase::Light;
    if (state == u"NONREM3" || state == u"NONREM4")
        return SleepPhase::Deep;
    return SleepPhase::Awake;
}

// Runs from 5 for the best rating to 1 for the worst; 0 means there was no rating or its text is
// not in the table.
int ratingScore(const std::optional<QString> &rating)
{
    static const std::array<std::pair<const char16_t *, int>, 5> kRatings{{
        {u"SLEPT_VERY_WELL", 5},
        {u"SLEPT_QUITE_WELL", 4},
        {u"SLEPT_NORMALLY", 3},
        {u"SLEPT_QUITE_BAD", 2},
        {u"SLEPT_VERY_BAD", 1},
    }};
    for (const auto &[text, score] : kRatings) {
        if (rating && *rating == QStringView(text))
            return score;
    }
    return 0;
}

// Expands the list of state changes into samples 30 seconds apart. With NONREM2 at 0 s and REM at
// 95 s, the result is Light at 0, 30, 60 and 90 s, then Rem at 95 s.
sleep::Hypnogram hypnogramOf(const DateTime &sleepStart, const Json &changes)
{
    struct Change
    {
        common::Microseconds offset;
        SleepPhase phase;
    };

    // All changes are read before any sample is set, because the loop below needs the offset of
    // the following change to know how far to fill.
    std::vector<Change> read;
    read.reserve(changes.size());
    for (const auto &change : changes) {
        if (!change.is_object())
            throw JsonShapeError("a sleep state change is not an object");
        read.push_back({polar_import::parseDuration(requiredText(change, "offsetFromStart")),
                        phaseOf(requiredText(change, "state"))});
    }
    sleep::SampleMapBuilder<SleepPhase> builder;
    for (std::size_t i = 0; i < read.size(); ++i) {
        const DateTime time = sleepStart.add(read[i].offset);
        builder.set(time, read[i].phase);
        // The last change has no following one, so it gets a single sample; phaseSecondsOf later
        // counts that as 30 seconds.
        if (i + 1 == read.size())
            break;
        // The fill stops short of the next change: with a gap of 60 s only the sample at 30 s is
        // added, and the one at 60 s belongs to the next phase. A gap of 30 s or less adds
        // nothing.
        const std::int64_t gap = wholeSeconds(read[i + 1].offset) - wholeSeconds(read[i].offset);
        for (std::int64_t step = kEpochSpan.count(); step < gap; step += kEpochSpan.count())
            builder.set(time.add(std::chrono::seconds(step)), read[i].phase);
    }
    return std::move(builder).build();
}

// Running totals in seconds, used when the evaluation gives no phase durations.
struct PhaseSeconds
{
    std::int64_t awake = 0, rem = 0, light = 0, deep = 0;

    // Returns a reference, so the caller can add to the matching total in place. Awake also serves
    // as the result for a value outside the enumerators.
    std::int64_t &of(SleepPhase phase)
    {
        switch (phase) {
        case SleepPhase::Rem:
            return rem;
        case SleepPhase::Deep:
            return deep;
        case SleepPhase::Light:
            return light;
        case SleepPhase::Awake:
            break;
        }
        return awake;
    }
};

// Credits each sample's phase with the time up to the next sample. Light at 0, 30, 60 and 90 s
// followed by Rem at 95 s gives 95 s light and 30 s REM.
PhaseSeconds phaseSecondsOf(const sleep::Hypnogram &hypnogram)
{
    // The samples are copied out and sorted because the sums are differences between neighbours in
    // time, and this way they do not depend on the hypnogram's own order of iteration.
    std::vector<std::pair<DateTime, SleepPhase>> entries;
    for (const auto &entry : hypnogram)
        entries.push_back(entry);
    std::sort(entries.begin(), entries.end(), [](const auto &a, const auto &b) {
        return a.first < b.first;
    });
    PhaseSeconds seconds;
    // Written as i + 1 < size, since size() - 1 would wrap around for an empty hypnogram.
    for (std::size_t i = 0; i + 1 < entries.size(); ++i)
        seconds.of(entries[i].second) +=
            wholeSeconds(entries[i + 1].first.difference(entries[i].first));
    if (!entries.empty())
        seconds.of(entries.back().second) += kEpochSpan.count();
    return seconds;
}

// The heart rate of one sleep. All figures stay 0 and the samples empty when no record falls into
// it.
struct HeartRate
{
    std::int64_t avg = 0, max = 0, min = 0;
    sleep::IntSamples samples;
};

// Cuts the fraction instead of rounding it: 61.9 gives 61.
int beatsOf(double value)
{
    // A value no int can hold counts as no beat rather than overflowing.
    if (!std::isfinite(value) || std::fabs(value) >= std::numeric_limits<int>::max())
        return 0;
    return static_cast<int>(value);
}

// The records whose minute overlaps the sleep, found by binary search in the sorted list.
HeartRate heartRateDuring(const std::vector<samplestore::GenericPeriodEntity> &records,
                          const DateTime &sleepStart,
                          const DateTime &sleepEnd)
{
    const DateTime firstAfter = sleepStart.subtract(kHrRecordSpan);
    // Finds the first record later than one minute before the start. For a sleep from 23:00:30, a
    // record at 22:59:30 ends just as the sleep begins and is left out, while one at 23:00:00 is
    // taken. The search needs the records in ascending order.
    auto it = std::upper_bound(
        records.begin(), records.end(), firstAfter, [](const DateTime &time, const auto &record) {
            return time < record.timestamp;
        });
    HeartRate result;
    sleep::SampleMapBuilder<int> builder;
    std::int64_t sum = 0, counted = 0;
    std::optional<int> max, min;
    // The end is exclusive, and the loop stops at the first record that reaches it, which again
    // relies on the sorted order.
    for (; it != records.end() && it->timestamp < sleepEnd; ++it) {
        const int beats = beatsOf(it->value);
        // Stored before any filter, so readings of 0 show up in the samples although the average
        // and the minimum ignore them.
        builder.set(it->timestamp, beats);
        if (beats > 0) {
            sum += beats;
            ++counted;
        }
        if (!max || beats > *max)
            max = beats;
        // The minimum takes only values from 1 to 299, while the maximum takes every value.
        // Readings of 0, 50 and 310 give an average of 180, a maximum of 310 and a minimum of 50.
        if (beats > 0 && beats < 300 && (!min || beats < *min))
            min = beats;
    }
    // Without a positive reading there is nothing to divide by, and the average is 0.
    result.avg = counted == 0 ? 0 : roundHalfAway(static_cast<double>(sum) / counted);
    result.max = max.value_or(0);
    result.min = min.value_or(0);
    result.samples = std::move(builder).build();
    return result;
}

// The predicate sees only the time. The result keeps the ascending order of the map, which the
// callers pass on to their builders.
template<typename Keep>
std::vector<std::pair<DateTime, double>> samplesWhere(const std::map<DateTime, double> &samples,
                                                      Keep keep)
{
    std::vector<std::pair<DateTime, double>> kept;
    for (const auto &entry : samples) {
        if (keep(entry.first))
            kept.emplace_back(entry);
    }
    return kept;
}

// Pairs a key of "sleepScoreResult" with its key in the integration data. nightScores and
// integrationDataOf share these positions: entry 0 is the overall score, which has no second key
// and goes to SleepFields::sleepScore instead. Inserting an entry also moves the place where
// "sleep_type" is written.
const std::array<std::pair<const char *, const char *>, 9> kScoreKeys{{
    {"sleepScore", nullptr},
    {"groupDurationScore", "group_duration_score"},
    {"groupSolidityScore", "group_solidity_score"},
    {"efficiencyScore", "group_efficiency_score"},
    {"groupRefreshScore", "group_regeneration_score"},
    {"remScore", "rem_score"},
    {"n3Score", "deep_score"},
    {"continuityScore", "continuity_score"},
    {"longInterruptionsScore", "long_interruptions_score"},
}};

// The phases' durations as the evaluation gives them, else as the hypnogram shows them.
void setPhaseDurations(const Json &evaluation,
                       const sleep::Hypnogram &hypnogram,
                       sleep::SleepFields &fields)
{
    const auto &phases = optionalObject(evaluation, "phaseDurations");
    if (!phases.is_null()) {
        fields.remSleepDuration = durationSeconds(phases, "rem");
        fields.deepSleepDuration = durationSeconds(phases, "deep");
        fields.lightSleepDuration = durationSeconds(phases, "light");
        fields.awakeDuration = durationSeconds(phases, "wake");
        // durationSeconds accepts a missing key, so this pass is what makes an incomplete
        // "phaseDurations" fail. Only the possible throw matters; the texts themselves are
        // dropped.
        for (const char *key : {"rem", "deep", "light", "wake"})
            (void)requiredText(phases, key);
    } else {
        // Reached only when "phaseDurations" is missing or null. These sums depend on the
        // 30-second samples of hypnogramOf.
        auto computed = phaseSecondsOf(hypnogram);
        fields.remSleepDuration = computed.rem;
        fields.deepSleepDuration = computed.deep;
        fields.lightSleepDuration = computed.light;
        fields.awakeDuration = computed.awake;
    }
}

/// The night's figures that the integration data keeps as they are.
struct NightFigures
{
    std::int64_t sleepGoal = 0;
    int rating = 0;
    std::int64_t sleepCycles = 0;
    double continuity = 0.0;
    // Keeps the flag for a value that is no number beside the value, so that nightFigures can
    // count it as skipped.
    polar_import::RoundedInteger continuityClass;
    // Borrowed from the night's JSON, not copied, so the figures must not outlive it. nightFigures
    // always sets it, and integrationDataOf dereferences it without a check.
    const Json *interruptions = nullptr;
};

NightFigures nightFigures(const Json &evaluation,
                          const Json &sleepResult,
                          const Json &hypnogramJson,
                          SkippedValues &skipped)
{
    NightFigures figures;
    // Only a missing goal gets the default of 8 hours; a goal that is present is used as parsed,
    // even when it comes to 0.
    const auto goal = optionalText(hypnogramJson, "sleepGoal");
    figures.sleepGoal =
        goal ? wholeSeconds(polar_import::parseDuration(*goal)) : kDefaultSleepGoalSeconds;
    figures.rating = ratingScore(optionalText(hypnogramJson, "rating"));
    // Read with member rather than optionalObject, so a "sleepCycles" that is no object just
    // leaves the count at 0. Inside an object, a "cycles" of the wrong type does throw.
    const auto &cyclesHolder = member(sleepResult, "sleepCycles");
    if (cyclesHolder.is_object()) {
        const auto &cycles = optionalObject(cyclesHolder, "cycles");
        const auto &models = member(cycles, "sleepCycleModels");
        if (models.is_array())
            figures.sleepCycles = static_cast<std::int64_t>(models.size());
    }
    const auto &analysis = optionalObject(evaluation, "analysis");
    figures.continuity = optionalNumber(analysis, "continuityIndex").value_or(0.0);
    figures.continuityClass = polar_import::roundedInteger(analysis, "continuityClass");
    // A continuity class that is no number costs only itself: it is counted for the warning and
    // later written as 0.
    if (figures.continuityClass.notANumber)
        skipped.add();
    figures.interruptions = &optionalObject(evaluation, "interruptions");
    return figures;
}

using NightScores = std::array<double, kScoreKeys.size()>;

NightScores nightScores(const Json &score)
{
    NightScores scores{};
    // Without a score record every lookup runs against null and all scores come out as 0;
    // "has_score_data" tells such a night from one that really scored 0.
    const auto &scoreResult =
        score.is_null() ? nullJson() : optionalObject(score, "sleepScoreResult");
    for (std::size_t i = 0; i < kScoreKeys.size(); ++i)
        scores[i] = optionalNumber(scoreResult, kScoreKeys[i].first).value_or(0.0);
    return scores;
}

/// What the night's recovery record and samples give: the ANS charge, the HRV figures and the
/// HRV samples by time text.
struct NightRecovery // NOLINT(bugprone-exception-escape): only allocation can throw
{
    std::optional<double> ansCharge;
    std::optional<std::int64_t> ansChargeStatus;
    // 0 also means not known yet: setRecoverySamples fills in the average of the samples only
    // while this is still 0.
    std::int64_t hrvAvg = 0;
    std::int64_t hrvMax = 0;
    std::int64_t hrvMin = 0;
    // Stays null until the first HRV sample is added, and integrationDataOf then writes that null.
    Json hrvSamplesByText;
};

// The breathing rate samples inside the sleep, else those of its first and last day.
void setBreathing(const PolarNightlyRecoverySampleDataPoint &samples,
                  const DateTime &sleepStart,
                  const DateTime &sleepEnd,
                  sleep::SleepFields &fields)
{
    if (samples.breathingRateSamples.empty())
        return;
    const QDate startDate = localDate(sleepStart);
    const QDate endDate = localDate(sleepEnd);
    // Both ends are exclusive, so a sample exactly at the start or the end is not inside.
    auto breathing = samplesWhere(samples.breathingRateSamples, [&](const DateTime &time) {
        return sleepStart < time && time < sleepEnd;
    });
    // Only when no sample lies inside the sleep are whole local days taken. For a sleep from 23:00
    // to 07:00, a sample at noon of the first day then counts as well.
    if (breathing.empty())
        breathing = samplesWhere(samples.breathingRateSamples, [&](const DateTime &t) {
            const QDate date = localDate(t);
            return date == startDate || date == endDate;
        });
    if (breathing.empty())
        return;
    sleep::SampleMapBuilder<double> breathingBuilder;
    // Starting from the first value keeps maximum and minimum right whatever the sign; the return
    // above makes sure there is one.
    double sum = 0, max = breathing.front().second, min = max;
    for (const auto &[time, value] : breathing) {
        breathingBuilder.set(time, value);
        sum += value;
        max = std::max(max, value);
        min = std::min(min, value);
    }
    fields.breathingSamples = std::move(breathingBuilder).build();
    fields.breathingMax = max;
    fields.breathingMin = min;
    fields.breathingAvg = sum / static_cast<double>(breathing.size());
}

// The HRV samples inside the sleep, else those of its first day, with the breathing rate.
void setRecoverySamples(const PolarNightlyRecoverySampleDataPoint &samples,
                        const DateTime &sleepStart,
                        const DateTime &sleepEnd,
                        NightRecovery &recovery,
                        sleep::SleepFields &fields)
{
    // Maximum, minimum and average cover all samples of the entry, not just those inside the sleep
    // chosen below.
    recovery.hrvMax = samples.hrvMax();
    recovery.hrvMin = samples.hrvMin();
    if (recovery.hrvAvg == 0)
        recovery.hrvAvg = samples.hrvAvg();
    const QDate startDate = localDate(sleepStart);
    auto hrv = samplesWhere(samples.hrvSamples, [&](const DateTime &time) {
        return sleepStart < time && time < sleepEnd;
    });
    if (hrv.empty())
        hrv = samplesWhere(samples.hrvSamples,
                           [&](const DateTime &time) { return localDate(time) == startDate; });
    sleep::SampleMapBuilder<int> hrvBuilder;
    for (const auto &[time, value] : hrv) {
        // A value that is not finite becomes 0, and the clamp keeps the narrowing to int in range.
        // 41.5 is stored as 42.
        const auto rounded =
            static_cast<int>(std::clamp<std::int64_t>(roundHalfAway(value), INT32_MIN, INT32_MAX));
        hrvBuilder.set(time, rounded);
        // The same rounded value goes to the fields by time and to the integration data by ISO
        // text. ordered_json keeps the order of insertion, so the texts stay in time order.
        recovery.hrvSamplesByText[time.toIso8601String().toStdString()] = rounded;
    }
    fields.hrvSamples = std::move(hrvBuilder).build();
    setBreathing(samples, sleepStart, sleepEnd, fields);
}

NightRecovery nightRecovery(const PolarSleepInputs &inputs,
                            const DateTime &nightDate,
                            const DateTime &sleepStart,
                            const DateTime &sleepEnd,
                            sleep::SleepFields &fields)
{
    NightRecovery recovery;
    // A null pointer and an empty map mean the same here: no recovery data, and the defaults are
    // returned.
    const bool noRecovery =
        (!inputs.nightlyRecoveryData || inputs.nightlyRecoveryData->empty())
        && (!inputs.nightlyRecoverySamples || inputs.nightlyRecoverySamples->empty());
    if (noRecovery)
        return recovery;
    // The maps are searched for an exact key, so the night has to be reduced to its local midnight
    // first.
    const DateTime key = localMidnight(nightDate);
    if (inputs.nightlyRecoveryData) {
        if (const auto found = inputs.nightlyRecoveryData->find(key);
            found != inputs.nightlyRecoveryData->end()) {
            // The summary must be read before the samples, since its mean takes precedence and
            // setRecoverySamples only replaces a 0.
            recovery.hrvAvg = found->second.meanNightlyRecoveryRmssd.value_or(0);
            recovery.ansCharge = found->second.ansStatus;
            recovery.ansChargeStatus = found->second.ansRate;
        }
    }
    if (inputs.nightlyRecoverySamples) {
        if (const auto found = inputs.nightlyRecoverySamples->find(key);
            found != inputs.nightlyRecoverySamples->end())
            setRecoverySamples(found->second, sleepStart, sleepEnd, recovery, fields);
    }
    return recovery;
}

Json integrationDataOf(const NightFigures &figures,
                       const NightScores &scores,
                       const QString &sleepType,
                       bool hasScore,
                       const HeartRate &heartRate,
                       const NightRecovery &recovery)
{
    const Json &interruptions = *figures.interruptions;
    Json integrationData = Json::object();
    integrationData["continuity"] = figures.continuity;
    integrationData["continuity_class"] = figures.continuityClass.value.value_or(0);
    integrationData["total_interruption_duration"] =
        durationSeconds(interruptions, "totalDuration");
    integrationData["short_interruption_duration"] =
        durationSeconds(interruptions, "shortDuration");
    integrationData["long_interruption_duration"] = durationSeconds(interruptions, "longDuration");
    integrationData["sleep_charge"] = 0;
    integrationData["sleep_goal"] = figures.sleepGoal;
    integrationData["sleep_rating"] = figures.rating;
    integrationData["sleep_cycles"] = figures.sleepCycles;
    // Begins at 1 because entry 0 has a null pointer as its second key.
    for (std::size_t i = 1; i < kScoreKeys.size(); ++i) {
        integrationData[kScoreKeys[i].second] = scores[i];
        // ordered_json writes keys in the order they were added, so this places "sleep_type" right
        // after "group_regeneration_score".
        if (i == 4)
            integrationData["sleep_type"] = sleepType.toStdString();
    }
    integrationData["has_score_data"] = hasScore;
    integrationData["hr_min"] = heartRate.min;
    integrationData["hrv_samples"] =
        recovery.hrvSamplesByText.is_null() ? Json() : recovery.hrvSamplesByText;
    // The two ANS keys appear only when the recovery record has a value, unlike "hrv_samples",
    // which is always there and may be null.
    if (recovery.ansCharge)
        integrationData["ans_charge"] = *recovery.ansCharge;
    if (recovery.ansChargeStatus)
        integrationData["ans_charge_status"] = *recovery.ansChargeStatus;
    return integrationData;
}

// The weekday of the sleep's start, and its start and end from their local midnight.
void setTimesOfDay(const DateTime &sleepStart, const DateTime &sleepEnd, sleep::SleepFields &fields)
{
    static const std::array<const char *, 7> kWeekdays{
        "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday", "Sunday"};
    // Each time is measured from the midnight of its own day. A sleep from 23:30 to 07:15 gives
    // 84600 s (1410 min) and 26100 s (435 min), so the end may be the smaller number.
    const auto fromMidnight = [](const DateTime &time) {
        return wholeSeconds(time.toLocal().difference(localMidnight(time)));
    };
    const std::int64_t startSeconds = fromMidnight(sleepStart);
    const std::int64_t endSeconds = fromMidnight(sleepEnd);
    const int weekday = sleepStart.toLocal().weekday();
    // The weekday counts from 1 for Monday to 7 for Sunday, hence the - 1 for the array index.
    fields.weekday = QString::fromLatin1(kWeekdays[static_cast<std::size_t>(weekday - 1)]);
    fields.weekdayNumber = weekday;
    fields.startTimeFromMidnightMinutes = startSeconds / 60;
    fields.startTimeFromMidnightSeconds = startSeconds;
    fields.endTimeFromMidnightMinutes = endSeconds / 60;
    fields.endTimeFromMidnightSeconds = endSeconds;
}

std::optional<sleep::Sleep> parseNight(const Json &night,
                                       const Json &score,
                                       const PolarSleepInputs &inputs,
                                       SkippedValues &skipped)
{
    // The date is read and checked before anything else, so a night outside the range is passed
    // over even if the rest of it is malformed.
    const DateTime nightDate = requiredDateTime(night, "night");
    if (outsideDates(nightDate, inputs))
        return std::nullopt;

    const auto &evaluation = requiredObject(night, "evaluation");
    const QString sleepType = requiredText(evaluation, "sleepType");
    // Required even when "asleepDuration" is given, although it is then used only as the fallback
    // for the duration.
    const std::int64_t sleepSpan =
        wholeSeconds(polar_import::parseDuration(requiredText(evaluation, "sleepSpan")));
    const auto asleep = optionalText(evaluation, "asleepDuration");

    const auto &sleepResult = requiredObject(night, "sleepResult");
    const auto &hypnogramJson = requiredObject(sleepResult, "hypnogram");
    const DateTime sleepStart = requiredDateTime(hypnogramJson, "sleepStart");
    const DateTime sleepEnd = requiredDateTime(hypnogramJson, "sleepEnd");
    auto hypnogram = hypnogramOf(
        sleepStart, polar_import::arrayMember(hypnogramJson, "sleepStateChanges", true));

    sleep::SleepFields fields;
    setPhaseDurations(evaluation, hypnogram, fields);
    const NightFigures figures = nightFigures(evaluation, sleepResult, hypnogramJson, skipped);
    const NightScores scores = nightScores(score);
    const HeartRate heartRate =
        inputs.hrData ? heartRateDuring(*inputs.hrData, sleepStart, sleepEnd) : HeartRate{};
    // Besides its result, this call writes the HRV and breathing samples straight into fields.
    const NightRecovery recovery = nightRecovery(inputs, nightDate, sleepStart, sleepEnd, fields);

    fields.data = sleep::SleepData(night);
    fields.integrationData =
        integrationDataOf(figures, scores, sleepType, !score.is_null(), heartRate, recovery);
    fields.integration = QStringLiteral("polar");
    // The id depends only on the night's local date, so reading the same night again yields the
    // same id.
    fields.id = QStringLiteral("polar_") + localDate(nightDate).toString(dateFormatForId());
    fields.type = sleepType;
    fields.date = nightDate;
    fields.startTime = sleepStart;
    fields.endTime = sleepEnd;
    fields.duration = asleep ? wholeSeconds(polar_import::parseDuration(*asleep)) : sleepSpan;
    fields.hrAvg = heartRate.avg;
    fields.hrMax = heartRate.max;
    fields.hrMin = heartRate.min;
    fields.hrvAvg = recovery.hrvAvg;
    fields.hrvMax = recovery.hrvMax;
    fields.hrvMin = recovery.hrvMin;
    fields.sleepScore = roundHalfAway(scores[0]);
    fields.hrSamples = heartRate.samples;
    // Moved only here, after setPhaseDurations has read it.
    fields.hypnogram = std::move(hypnogram);
    setTimesOfDay(sleepStart, sleepEnd, fields);
    return sleep::Sleep(std::move(fields));
}

std::vector<sleep::Sleep> parseEntries(const Json &entries, const PolarSleepInputs &inputs)
{
    // One counter for the whole list gives one warning at most per call. If a night throws, the
    // report below is not reached.
    SkippedValues skipped;
    std::vector<sleep::Sleep> nights;
    for (const auto &entry : entries) {
        const auto &night = member(entry, "sleepResult");
        if (auto parsed = parseNight(night, member(entry, "sleepScore"), inputs, skipped))
            nights.push_back(std::move(*parsed));
    }
    skipped.report("Polar sleep");
    return nights;
}

Json decodedNights(const QString &text)
{
    auto decoded = decodeExportJson(text);
    if (!decoded.is_array())
        throw JsonShapeError("a sleep-result file is not a JSON array");
    return decoded;
}

} // namespace

QString dateFormatForId()
{
    // Year first with fixed widths, so the ids built from it sort by date as plain text.
    return QStringLiteral("yyyy-MM-dd");
}

std::vector<sleep::Sleep>
parseSleepEntriesWithScoresAndHrFromJsonString(const QString &text, const PolarSleepInputs &inputs)
{
    // With an empty score map every night gets a null score.
    return parseSleepEntriesWithScoresMapAndHrFromJsonString(text, {}, inputs);
}

std::vector<sleep::Sleep> parseSleepEntriesWithScoresMapAndHrFromJsonString(
    const QString &text, const std::map<QString, Json> &scores, const PolarSleepInputs &inputs)
{
    Json entries = Json::array();
    // The loop keeps the decoded array alive and yields its elements as mutable, which lets each
    // night be moved out below instead of copied.
    for (auto &element : decodedNights(text)) {
        // An element that is no object or has no "night" key is passed over silently; only nights
        // that get past this can raise shape errors.
        if (!element.is_object() || !element.contains("night"))
            continue;
        Json score;
        // The score is looked up by the raw "night" text, not by the parsed date, so both texts
        // must match exactly. This has to happen before the element is moved away.
        if (const auto &night = element["night"]; night.is_string()) {
            if (const auto found = scores.find(QString::fromStdString(night.get<std::string>()));
                found != scores.end())
                score = found->second;
        }
        entries.push_back(
            Json{{"sleepResult", std::move(element)}, {"sleepScore", std::move(score)}});
    }
    return parseEntries(entries, inputs);
}

std::vector<sleep::Sleep> parseSleepEntriesFromFileWithScoresAndHr(const Json &entries,
                                                                   const PolarSleepInputs &inputs)
{
    if (!entries.is_array())
        throw JsonShapeError("the sleep entries are not a list");
    return parseEntries(entries, inputs);
}

std::optional<sleep::Sleep>
parseSleepEntryWithScoreAndHr(const Json &night, const Json &score, const PolarSleepInputs &inputs)
{
    // A single night has a counter of its own, so its warning covers just this night.
    SkippedValues skipped;
    auto parsed = parseNight(night, score, inputs, skipped);
    skipped.report("Polar sleep");
    return parsed;
}

} // namespace tavrolo::polar_export
