/*
 * Loads one session's heart-rate samples and turns them into cumulative time per zone, published
 * through the notifier's state and changed(). loadSessionData stamps each load with a generation
 * number, awaits the loader, passes the samples to accumulateZoneTimes and hands the outcome to
 * finishLoad. finishLoad applies it only while that number is still the newest. clear() and
 * dispose() advance the same number, which is how they drop a running load without cancelling it.
 */
#include "screens/training/charts/cumulative_hr_zone_notifier.h"

#include "runtime/tasks.h"

#include <QPointer>

#include <cmath>
#include <stdexcept>

namespace tavrolo::training_charts {

namespace {

const QString heartRateVariable = QStringLiteral("hr");

/// The whole-number beats per minute of the series; other values are left out.
training::IntSeries wholeHeartRates(const training::VariableSeries &series)
{
    // An integer series is returned as it is; only real values need the filter below.
    if (const auto *ints = std::get_if<training::IntSeries>(&series)) {
        return *ints;
    }
    training::IntSeries::Builder builder;
    if (const auto *reals = std::get_if<training::RealSeries>(&series)) {
        for (std::size_t i = 0; i < reals->size(); ++i) {
            const double value = reals->valueAt(i);
            // A real value of 142.0 is kept as 142, while 142.5 is skipped. The finite test must
            // stay, because infinity equals its own floor and would otherwise reach the integer
            // cast.
            if (std::isfinite(value) && std::floor(value) == value) {
                builder.insert(reals->timeAt(i), static_cast<std::int64_t>(value));
            }
        }
    }
    return std::move(builder).build();
}

std::size_t seriesSize(const training::VariableSeries &series)
{
    return std::visit([](const auto &one) { return one.size(); }, series);
}

// Needs a non-empty series, which the isEmpty() check in accumulateZoneTimes ensures. It scans all
// times instead of relying on their order: for micros 5, 2, 9 it returns the time at index 1.
common::DateTime earliestTime(const training::IntSeries &series)
{
    const auto micros = series.micros();
    std::size_t first = 0;
    for (std::size_t i = 1; i < micros.size(); ++i) {
        if (micros[i] < micros[first]) {
            first = i;
        }
    }
    return series.timeAt(first);
}

// Carries either the zone data or an error text; each return in accumulateZoneTimes sets exactly
// one of them.
struct LoadOutcome
{
    std::optional<zones::CumulativeZoneTimeData> data{};
    std::optional<QString> error{};
};

QString failedText(const QString &description)
{
    return QStringLiteral("Failed to load HR data: ") + description;
}

LoadOutcome accumulateZoneTimes(const training::VariableSamples &samples,
                                const std::vector<settings::HeartRateZone> &heartRateZones)
{
    const training::VariableSeries *series = training::findVariable(samples, heartRateVariable);
    // The raw size is tested before filtering, so a series holding only 142.5 passes here and gets
    // the whole-number message further down instead of "No heart rate data available".
    if (!series || seriesSize(*series) == 0) {
        return {.error = QStringLiteral("No heart rate data available for this session")};
    }
    const training::IntSeries heartRates = wholeHeartRates(*series);
    if (heartRateZones.empty()) {
        return {.error = QStringLiteral("No heart rate zones configured")};
    }
    if (heartRates.isEmpty()) {
        return {.error = failedText(QStringLiteral("no heart rate value is a whole number"))};
    }
    return {.data = zones::HRZoneTimeCalculator::accumulate(
                heartRates, heartRateZones, earliestTime(heartRates))};
}

} // namespace

CumulativeHRZoneNotifier::CumulativeHRZoneNotifier(settings::AthleteSettings athleteSettings,
                                                   SessionSamplesLoader loadSamples,
                                                   QObject *parent)
    : QObject(parent)
    , m_athleteSettings(std::move(athleteSettings))
    , m_loadSamples(std::move(loadSamples))
{}

QCoro::Task<void> CumulativeHRZoneNotifier::loadSessionData(QString sessionId)
{
    // A failed load leaves m_data empty, so the same session can be requested again after an
    // error.
    if (m_disposed || (sessionId == m_sessionId && m_data)) {
        co_return;
    }
    // If load 1 is still waiting when load 2 starts, the counter is 2 and the result stamped 1 is
    // ignored in finishLoad.
    const int generation = ++m_loadGeneration;
    m_isLoading = true;
    m_error.reset();
    m_sessionId = sessionId;
    emit changed();

    // The loader and the zones are copied: the notifier may go away while the samples load.
    const SessionSamplesLoader loader = m_loadSamples;
    const std::vector<settings::HeartRateZone> heartRateZones = m_athleteSettings.heartRateZones;
    const QStringList variables{heartRateVariable};
    const QPointer<CumulativeHRZoneNotifier> self(this);
    std::optional<training::VariableSamples> samples;
    QString failure;
    try {
        samples = co_await loader(sessionId, variables);
    } catch (...) {
        failure = runtime::errorMessage();
    }
    // The QPointer turns null if the notifier was destroyed during the await, so no member may be
    // touched before this test.
    if (!self) {
        co_return;
    }
    LoadOutcome outcome = samples ? accumulateZoneTimes(*samples, heartRateZones)
                                  : LoadOutcome{.error = failedText(failure)};
    finishLoad(generation, std::move(outcome.data), std::move(outcome.error));
}

void CumulativeHRZoneNotifier::finishLoad(int generation,
                                          std::optional<zones::CumulativeZoneTimeData> data,
                                          std::optional<QString> error)
{
    if (!isCurrentLoad(generation)) {
        return;
    }
    m_data = std::move(data);
    m_error = std::move(error);
    m_isLoading = false;
    emit changed();
}

void CumulativeHRZoneNotifier::clear()
{
    if (m_disposed) {
        return;
    }
    // The dropped load returns early from finishLoad and never resets m_isLoading, so that has to
    // happen here.
    ++m_loadGeneration;
    m_data.reset();
    m_sessionId.clear();
    m_error.reset();
    m_isLoading = false;
    emit changed();
}

void CumulativeHRZoneNotifier::dispose()
{
    m_disposed = true;
    ++m_loadGeneration;
}

} // namespace tavrolo::training_charts
