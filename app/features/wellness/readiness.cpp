#include "features/wellness/readiness.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::wellness {

namespace {
constexpr std::int64_t sevenHours = 25'200;

std::optional<std::int64_t> noneWhenZero(std::int64_t value)
{
    return value == 0 ? std::nullopt : std::optional(value);
}

double mean(const std::vector<double> &values)
{
    double sum = 0;
    for (const double value : values)
        sum += value;
    return sum / static_cast<double>(values.size());
}

double stdDev(const std::vector<double> &values, double average)
{
    double sum = 0;
    for (const double value : values)
        sum += (value - average) * (value - average);
    return std::sqrt(sum / static_cast<double>(values.size()));
}
} // namespace

QString toString(ReadinessLevel level)
{
    switch (level) {
    case ReadinessLevel::optimal:
        return QStringLiteral("ReadinessLevel.optimal");
    case ReadinessLevel::good:
        return QStringLiteral("ReadinessLevel.good");
    case ReadinessLevel::reduced:
        return QStringLiteral("ReadinessLevel.reduced");
    case ReadinessLevel::poor:
        break;
    }
    return QStringLiteral("ReadinessLevel.poor");
}

std::optional<int> ReadinessCalculator::scoreSleep(std::optional<std::int64_t> sleepScore,
                                                   std::optional<std::int64_t> durationSeconds)
{
    if (!sleepScore || !durationSeconds || *durationSeconds <= 0)
        return std::nullopt;
    double score = static_cast<double>(*sleepScore);
    if (*durationSeconds < sevenHours)
        score *= 0.9;
    return std::clamp(static_cast<int>(std::trunc(score)), 0, 100);
}

std::optional<int> ReadinessCalculator::scoreHrv(std::optional<std::int64_t> hrv,
                                                 const ReadinessBaselines &baselines)
{
    if (!hrv)
        return std::nullopt;
    const double z = (static_cast<double>(*hrv) - baselines.hrvMean) / baselines.hrvStdDev;
    if (z >= 0)
        return 100;
    if (z >= -1)
        return 80;
    if (z >= -2)
        return 60;
    return 40;
}

std::optional<int> ReadinessCalculator::scoreRestingHr(std::optional<std::int64_t> restingHr,
                                                       const ReadinessBaselines &baselines)
{
    if (!restingHr)
        return std::nullopt;
    const double d = static_cast<double>(*restingHr) - baselines.restingHrMean;
    if (d <= 0)
        return 100;
    if (d <= 3)
        return 85;
    if (d <= 5)
        return 70;
    return 50;
}

std::optional<int> ReadinessCalculator::scoreTsb(std::optional<double> tsb)
{
    if (!tsb)
        return std::nullopt;
    const double t = *tsb;
    if (t >= 5 && t <= 20)
        return 100;
    if (t > 20 || t >= 0)
        return 80;
    if (t >= -10)
        return 65;
    if (t >= -20)
        return 50;
    return 35;
}

ReadinessCombineResult ReadinessCalculator::combine(const ReadinessFactors &factors)
{
    double weighted = 0;
    double weights = 0;
    int present = 0;
    const auto add = [&](const std::optional<int> &factor, double weight) {
        if (!factor)
            return;
        weighted += weight * *factor;
        weights += weight;
        ++present;
    };
    add(factors.sleep, 0.3);
    add(factors.hrv, 0.3);
    add(factors.restingHr, 0.2);
    add(factors.tsb, 0.2);
    if (present == 0)
        return {};
    return {.score = static_cast<int>(std::round(weighted / weights)), .confidence = present / 4.0};
}

ReadinessLevel ReadinessCalculator::levelOf(int score)
{
    if (score >= 80)
        return ReadinessLevel::optimal;
    if (score >= 60)
        return ReadinessLevel::good;
    if (score >= 40)
        return ReadinessLevel::reduced;
    return ReadinessLevel::poor;
}

QString ReadinessCalculator::recommendationOf(ReadinessLevel level)
{
    switch (level) {
    case ReadinessLevel::optimal:
        return QStringLiteral("Go full training load. Good day for high-intensity work.");
    case ReadinessLevel::good:
        return QStringLiteral("Moderate training recommended. Consider 70–80% intensity.");
    case ReadinessLevel::reduced:
        return QStringLiteral("Easy or recovery session only. Avoid high intensity.");
    case ReadinessLevel::poor:
        break;
    }
    return QStringLiteral("Rest day recommended. Let your body recover fully.");
}

QStringList ReadinessCalculator::generateInsights(std::optional<std::int64_t> hrv,
                                                  std::optional<std::int64_t> restingHr,
                                                  std::optional<std::int64_t> durationSeconds,
                                                  std::optional<double> tsb,
                                                  double hrvMean,
                                                  double hrvStdDev,
                                                  double restingHrMean)
{
    QStringList insights;
    if (hrv && *hrv > 0 && (static_cast<double>(*hrv) - hrvMean) / hrvStdDev < -1) {
        const auto percent =
            static_cast<std::int64_t>(std::round((hrvMean - *hrv) / hrvMean * 100));
        insights
            << QStringLiteral("HRV is %1% below your baseline, may indicate fatigue").arg(percent);
    }
    if (durationSeconds && *durationSeconds >= 1 && *durationSeconds < sevenHours)
        insights << QStringLiteral("Short sleep detected (%1h), consider extra recovery")
                        .arg(QString::number(*durationSeconds / 3600.0, 'f', 1));
    if (tsb && *tsb < -15)
        insights << QStringLiteral("Training fatigue is high (TSB %1), accumulated training stress")
                        .arg(QString::number(std::round(*tsb), 'f', 0));
    if (restingHr && *restingHr > 0 && *restingHr - restingHrMean > 5) {
        const auto above = static_cast<std::int64_t>(std::round(*restingHr - restingHrMean));
        insights
            << QStringLiteral("Resting HR is %1 bpm above baseline, monitor closely").arg(above);
    }
    return insights;
}

ReadinessScore readinessFromBundle(const ReadinessInputBundle &bundle, const common::DateTime &date)
{
    const ReadinessDayInputs &in = bundle.inputs;
    const ReadinessBaselines &base = bundle.baselines;
    using C = ReadinessCalculator;
    const ReadinessFactors factors{.sleep = C::scoreSleep(in.sleepScore, in.sleepDurationSeconds),
                                   .hrv = C::scoreHrv(in.hrv, base),
                                   .restingHr = C::scoreRestingHr(in.restingHr, base),
                                   .tsb = C::scoreTsb(in.tsb)};
    const ReadinessCombineResult combined = C::combine(factors);
    const ReadinessLevel level = C::levelOf(combined.score);
    return {.date = date,
            .score = combined.score,
            .level = level,
            .confidence = combined.confidence,
            .factors = factors,
            .recommendation = C::recommendationOf(level),
            .insights = C::generateInsights(in.hrv,
                                            in.restingHr,
                                            in.sleepDurationSeconds,
                                            in.tsb,
                                            base.hrvMean,
                                            base.hrvStdDev,
                                            base.restingHrMean)};
}

ReadinessDayInputs extractTodayInputs(const std::vector<ReadinessNight> &nights, const QDate &day)
{
    const ReadinessNight *longest = nullptr;
    for (const ReadinessNight &night : nights)
        if (night.date == day && (!longest || night.durationSeconds > longest->durationSeconds))
            longest = &night;
    if (!longest)
        return {};
    return {.sleepScore = longest->sleepScore,
            .hrv = noneWhenZero(longest->hrvAverage),
            .restingHr = noneWhenZero(longest->hrAverage),
            .sleepDurationSeconds = noneWhenZero(longest->durationSeconds)};
}

ReadinessBaselines computeBaselines(const std::vector<ReadinessNight> &history)
{
    if (history.size() < 7)
        return {};
    std::vector<double> hrv;
    std::vector<double> hr;
    for (const ReadinessNight &night : history) {
        if (night.hrvAverage > 0)
            hrv.push_back(static_cast<double>(night.hrvAverage));
        if (night.hrAverage > 0)
            hr.push_back(static_cast<double>(night.hrAverage));
    }
    if (hrv.empty() || hr.empty())
        return {};
    const double hrvMean = mean(hrv);
    return {.hrvMean = hrvMean,
            .hrvStdDev = std::max(stdDev(hrv, hrvMean), 1.0),
            .restingHrMean = mean(hr)};
}

std::map<common::DateTime, ReadinessInputBundle>
buildBundlesForRange(std::vector<ReadinessNight> nights,
                     const common::DateTime &end,
                     const common::DateTime &start,
                     const std::map<common::DateTime, double> &tsbByDate)
{
    std::ranges::stable_sort(nights, {}, &ReadinessNight::date);
    // The TSB series by local calendar date (a later entry of a date wins).
    std::vector<std::pair<QDate, double>> tsb;
    for (const auto &[date, value] : tsbByDate) {
        const QDate day = date.toLocal().date();
        if (!tsb.empty() && tsb.back().first == day)
            tsb.back().second = value;
        else
            tsb.emplace_back(day, value);
    }
    std::ranges::sort(tsb, {}, &std::pair<QDate, double>::first);

    std::map<common::DateTime, ReadinessInputBundle> bundles;
    std::size_t windowStart = 0;
    std::size_t windowEnd = 0;
    std::size_t tsbIndex = 0;
    std::optional<double> currentTsb;
    std::vector<ReadinessNight> window;
    std::vector<ReadinessNight> history;
    // Calendar days, so a day of 23 or 25 hours is still one day.
    for (common::DateTime day = start.startOfDay(); day < end; day = day.addCalendarDays(1)) {
        const QDate date = day.date();
        const QDate first = date.addDays(-30);
        while (windowEnd < nights.size() && nights[windowEnd].date <= date)
            ++windowEnd;
        while (windowStart < windowEnd && nights[windowStart].date < first)
            ++windowStart;
        while (tsbIndex < tsb.size() && tsb[tsbIndex].first <= date)
            currentTsb = tsb[tsbIndex++].second;

        window.assign(nights.begin() + static_cast<std::ptrdiff_t>(windowStart),
                      nights.begin() + static_cast<std::ptrdiff_t>(windowEnd));
        history.clear();
        for (const ReadinessNight &night : window)
            if (night.date != date)
                history.push_back(night);
        ReadinessDayInputs inputs = extractTodayInputs(window, date);
        inputs.tsb = currentTsb;
        bundles.emplace(
            day, ReadinessInputBundle{.inputs = inputs, .baselines = computeBaselines(history)});
    }
    return bundles;
}

} // namespace tavrolo::wellness
