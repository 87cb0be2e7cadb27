#pragma once

#include "common/date_time.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

namespace tavrolo::wellness {

enum class ReadinessLevel { optimal, good, reduced, poor };

/// "ReadinessLevel.optimal", …
[[nodiscard]] QString toString(ReadinessLevel level);

/// Each factor's score 0 to 100, none when its input is missing.
struct ReadinessFactors
{
    std::optional<int> sleep{};
    std::optional<int> hrv{};
    std::optional<int> restingHr{};
    std::optional<int> tsb{};

    bool operator==(const ReadinessFactors &) const = default;
};

/// How ready the body is for training on one day.
struct ReadinessScore
{
    /// Local midnight of the day.
    common::DateTime date{};
    int score = 0;
    ReadinessLevel level = ReadinessLevel::reduced;
    /// Share of the four factors that could be scored.
    double confidence = 0;
    ReadinessFactors factors{};
    QString recommendation{};
    QStringList insights{};
};

/// What the readiness reads of one night.
struct ReadinessNight
{
    QDate date{};
    std::int64_t durationSeconds = 0;
    std::int64_t hrAverage = 0;
    std::int64_t hrvAverage = 0;
    std::optional<std::int64_t> sleepScore{};
};

struct ReadinessDayInputs
{
    std::optional<std::int64_t> sleepScore{};
    std::optional<std::int64_t> hrv{};
    std::optional<std::int64_t> restingHr{};
    std::optional<std::int64_t> sleepDurationSeconds{};
    std::optional<double> tsb{};

    bool operator==(const ReadinessDayInputs &) const = default;
};

struct ReadinessBaselines
{
    double hrvMean = 45.0;
    double hrvStdDev = 10.0;
    double restingHrMean = 62.0;

    bool operator==(const ReadinessBaselines &) const = default;
};

struct ReadinessInputBundle
{
    ReadinessDayInputs inputs{};
    ReadinessBaselines baselines{};
};

struct ReadinessCombineResult
{
    int score = 50;
    double confidence = 0.0;
};

/// The scoring steps, pure functions of their inputs.
class ReadinessCalculator final
{
public:
    ReadinessCalculator() = delete;

    [[nodiscard]] static std::optional<int> scoreSleep(std::optional<std::int64_t> sleepScore,
                                                       std::optional<std::int64_t> durationSeconds);
    [[nodiscard]] static std::optional<int> scoreHrv(std::optional<std::int64_t> hrv,
                                                     const ReadinessBaselines &baselines);
    [[nodiscard]] static std::optional<int> scoreRestingHr(std::optional<std::int64_t> restingHr,
                                                           const ReadinessBaselines &baselines);
    [[nodiscard]] static std::optional<int> scoreTsb(std::optional<double> tsb);
    /// The weighted mean of the present factors (sleep and HRV 0.3, resting HR and TSB 0.2),
    /// rounded half away from zero; score 50 and confidence 0 without any.
    [[nodiscard]] static ReadinessCombineResult combine(const ReadinessFactors &factors);
    [[nodiscard]] static ReadinessLevel levelOf(int score);
    [[nodiscard]] static QString recommendationOf(ReadinessLevel level);
    [[nodiscard]] static QStringList generateInsights(std::optional<std::int64_t> hrv,
                                                      std::optional<std::int64_t> restingHr,
                                                      std::optional<std::int64_t> durationSeconds,
                                                      std::optional<double> tsb,
                                                      double hrvMean,
                                                      double hrvStdDev,
                                                      double restingHrMean);
};

/// The score of one day from its inputs and baselines.
[[nodiscard]] ReadinessScore readinessFromBundle(const ReadinessInputBundle &bundle,
                                                 const common::DateTime &date);

/// The inputs of the day's longest night (the first of equally long ones); all none without a
/// night of that date.
[[nodiscard]] ReadinessDayInputs extractTodayInputs(const std::vector<ReadinessNight> &nights,
                                                    const QDate &day);
/// HRV and resting heart rate of the nights; the defaults with fewer than 7 nights or without
/// values above 0.
[[nodiscard]] ReadinessBaselines computeBaselines(const std::vector<ReadinessNight> &history);

/// One bundle per local calendar day from `start` up to, not including, `end` (both local
/// midnights): the day's inputs with the latest TSB not after it, and the baselines of the
/// 30 days before it. Linear in nights and days.
[[nodiscard]] std::map<common::DateTime, ReadinessInputBundle>
buildBundlesForRange(std::vector<ReadinessNight> nights,
                     const common::DateTime &end,
                     const common::DateTime &start,
                     const std::map<common::DateTime, double> &tsbByDate);

} // namespace tavrolo::wellness
