/*
 * Builds one night's record from a sleep file. The timed sleep levels come first: sorted, they
 * give the start and end of the night, the hypnogram and the time spent in each phase. That start
 * and end then form the window in which the heart-rate, HRV, SpO2 and stress extractors collect
 * their samples. Scores from the last assessment message are added at the end, and a file without
 * one still gives a record.
 */
#include "fit/health_files/sleep_parser.h"

#include "fit/fit_file.h"
#include "fit/health_files/health_message_numbers.h"
#include "fit/health_files/internal/message_reading.h"

#include <algorithm>
#include <array>
#include <exception>

namespace tavrolo::health_files {

namespace {

using common::DateTime;
using health_messages::kSleepAssessment;
using health_messages::kSleepLevel;
using internal::kTimestampField;

// A message without a level value is kept for its time, which can still bound the night or close
// the span before it.
struct TimedLevel
{
    DateTime time;
    std::optional<std::int64_t> level;
};

// The file's level numbers differ from the enum's indexes: level 2 is Light, whose index is also
// 2, but level 4 is Rem, whose index is 0. A plain cast would therefore mix up phases.
ParsedSleepPhase phaseOf(std::int64_t level)
{
    switch (level) {
    case 2:
        return ParsedSleepPhase::Light;
    case 3:
        return ParsedSleepPhase::Deep;
    case 4:
        return ParsedSleepPhase::Rem;
    default: // 1 (awake), 0 (unmeasurable) and anything unknown
        return ParsedSleepPhase::Awake;
    }
}

std::vector<TimedLevel> sortedLevels(const fit::FitFile &file)
{
    std::vector<TimedLevel> levels;
    for (const auto *message : internal::messagesOf(file, kSleepLevel)) {
        if (const auto time = internal::localTimeOf(*message, kTimestampField))
            levels.push_back({*time, message->integerValue(0)});
    }
    // Spans and the night's limits rely on ascending times; a stable sort keeps file order where
    // times are equal.
    std::ranges::stable_sort(
        levels, [](const TimedLevel &a, const TimedLevel &b) { return a.time.isBefore(b.time); });
    return levels;
}

// Whole seconds per phase, indexed by ParsedSleepPhase; each span belongs to the level that
// opens it, so the last level only closes the one before.
std::array<std::int64_t, 4> phaseSeconds(const std::vector<TimedLevel> &levels)
{
    std::array<std::int64_t, 4> totals{};
    // Comparing i + 1 with the size avoids size() - 1, which would wrap around for an empty
    // vector. With Light at 23:30, Deep at 23:50 and Awake at 00:20, Light gets 1200 seconds, Deep
    // 1800 and Awake none.
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        // A span opened without a level belongs to no phase, so the phases can add up to less than
        // the night's duration.
        if (!levels[i].level)
            continue;
        const auto millis =
            levels[i + 1].time.millisecondsSinceEpoch() - levels[i].time.millisecondsSinceEpoch();
        // Each span is cut to whole seconds before it is added, so two spans of 1500 ms count as 2
        // seconds, not 3.
        totals.at(static_cast<std::size_t>(phaseOf(*levels[i].level))) += millis / 1000;
    }
    return totals;
}

// A phase that never reached a full second is reported as empty rather than 0.
std::optional<std::int64_t> positive(std::int64_t seconds)
{
    return seconds >= 1 ? std::optional<std::int64_t>(seconds) : std::nullopt;
}

// Hours and minutes zero-padded, so 01:15 and 11:05 give different ids.
QString sleepId(const DateTime &date, const DateTime &start)
{
    // A start at 01:05 on 2024-03-05 gives "garmin_sleep_2024-03-05_0105".
    return QStringLiteral("garmin_sleep_%1_%2%3")
        .arg(date.date().toString(Qt::ISODate))
        .arg(start.hour(), 2, 10, QLatin1Char('0'))
        .arg(start.minute(), 2, 10, QLatin1Char('0'));
}

// With no assessment the scores stay empty. The numbers are field ids of the message, so they must
// not be renumbered to close the gap after 11.
void applyAssessment(ParsedSleep &sleep, const fit::DataMessage *assessment)
{
    if (assessment == nullptr)
        return;
    const auto value = [assessment](int field) { return assessment->integerValue(field); };
    sleep.combinedAwakeScore = value(0);
    sleep.awakeTimeScore = value(1);
    sleep.awakeningsCountScore = value(2);
    sleep.deepSleepScore = value(3);
    sleep.sleepDurationScore = value(4);
    sleep.lightSleepScore = value(5);
    sleep.overallSleepScore = value(6);
    sleep.sleepQualityScore = value(7);
    sleep.sleepRecoveryScore = value(8);
    sleep.remSleepScore = value(9);
    sleep.sleepRestlessnessScore = value(10);
    sleep.awakeningsCount = value(11);
    sleep.interruptionsScore = value(14);
    sleep.averageStressDuringSleep = assessment->doubleValue(15);
}

std::optional<ParsedSleep> parseSleepFile(const fit::FitFile &file)
{
    if (!internal::hasMessage(file, internal::fileIdMessage))
        return std::nullopt; // "No FileIdMessage found"
    ParsedSleep sleep;
    sleep.device = extractDeviceInfo(file);
    const auto levels = sortedLevels(file);
    if (levels.empty())
        return std::nullopt;

    // Relies on the sorted order. A single level gives a night of zero length with every phase
    // duration empty.
    sleep.startTime = levels.front().time;
    sleep.endTime = levels.back().time;
    // The night is dated by its start: one that begins at 23:30 on the 5th belongs to the 5th, one
    // that begins at 00:30 on the 6th to the 6th.
    sleep.date = sleep.startTime.startOfDay();
    sleep.duration = sleep.endTime.difference(sleep.startTime);
    sleep.id = sleepId(sleep.date, sleep.startTime);
    sleep.integration = QStringLiteral("garmin");
    // The last level gets an entry here although it adds nothing to the phase durations.
    for (const auto &level : levels) {
        if (level.level)
            sleep.hypnogram.set(level.time, phaseOf(*level.level));
    }
    const auto totals = phaseSeconds(levels);
    sleep.remSleepDuration = positive(totals[static_cast<std::size_t>(ParsedSleepPhase::Rem)]);
    sleep.deepSleepDuration = positive(totals[static_cast<std::size_t>(ParsedSleepPhase::Deep)]);
    sleep.lightSleepDuration = positive(totals[static_cast<std::size_t>(ParsedSleepPhase::Light)]);
    sleep.awakeDuration = positive(totals[static_cast<std::size_t>(ParsedSleepPhase::Awake)]);

    // The window must be set by now. Average and maximum are plain numbers and fall back to 0,
    // while the minimum stays empty when nothing was accepted.
    auto hr = extractHrData(file, sleep.startTime, sleep.endTime);
    sleep.hrAverage = hr.average.value_or(0);
    sleep.hrMax = hr.max.value_or(0);
    sleep.hrMin = hr.min;
    sleep.hrSamples = std::move(hr.samples);
    auto hrv = extractHrvData(file, sleep.startTime, sleep.endTime);
    sleep.hrvAverage = hrv.average.value_or(0);
    sleep.hrvMax = hrv.max.value_or(0);
    sleep.hrvMin = hrv.min;
    sleep.hrvSamples = std::move(hrv.samples);
    auto spo2 = extractSpo2Data(file, sleep.startTime, sleep.endTime);
    sleep.spo2Max = spo2.max;
    sleep.spo2Min = spo2.min;
    sleep.spo2Average = spo2.average;
    sleep.spo2Samples = std::move(spo2.samples);
    auto stress = extractStressData(file, sleep.startTime, sleep.endTime);
    sleep.stressMax = stress.max;
    sleep.stressMin = stress.min;
    sleep.stressAverage = stress.average;
    sleep.stressSamples = std::move(stress.samples);

    const auto assessments = internal::messagesOf(file, kSleepAssessment);
    // Where a file has several assessments, the last in file order counts.
    applyAssessment(sleep, assessments.empty() ? nullptr : assessments.back());
    return sleep;
}

} // namespace

std::optional<ParsedSleep> parseSleep(fit::ByteView bytes)
{
    try {
        const auto file = fit::FitFile::fromBytes(bytes, {.verifyCrc = false});
        if (!file)
            return std::nullopt;
        return parseSleepFile(*file);
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace tavrolo::health_files
