/*
 * Turns stored training samples into named series, one for each variable asked for. A static table
 * ties a name to the sample column it needs and to the function that builds its series, so the
 * names first decide what is loaded and then how the result is made. The batch query does the
 * loading; the single-session query wraps it, and the time-window query filters what that one
 * returns.
 */
#include "features/training/data/queries/get_session_samples_by_variable.h"

#include "features/training/data/queries/get_training_samples.h"
#include "features/training/model/number_list.h"

#include <array>
#include <functional>
#include <optional>

namespace tavrolo::training {

namespace {

using samplestore::SampleColumn;

RealSeries paceOf(const RealSeries &speed)
{
    RealSeries::Builder builder;
    builder.reserve(speed.size());
    for (std::size_t i = 0; i < speed.size(); ++i) {
        builder.insert(speed.timeAt(i), calculatePaceFromSpeed(speed.valueAt(i)));
    }
    return std::move(builder).build();
}

// The member pointer picks the half to copy: a position of 47.5, 19.0 gives 47.5 for
// &Coordinate::latitude, under the same timestamp.
RealSeries coordinateOf(const PositionSeries &positions, double Coordinate::*part)
{
    RealSeries::Builder builder;
    builder.reserve(positions.size());
    for (std::size_t i = 0; i < positions.size(); ++i) {
        builder.insert(positions.timeAt(i), positions.valueAt(i).*part);
    }
    return std::move(builder).build();
}

// The column must be the one the series function reads, since only the columns of the requested
// variables are loaded. The function is a plain pointer, so the table's lambdas cannot capture
// anything.
struct Variable
{
    const char *name;
    SampleColumn column;
    VariableSeries (*series)(const TrainingSamplesData &);
};

const std::array<Variable, 10> sampleVariables{{
    {"hr",
     SampleColumn::Hr,
     [](const TrainingSamplesData &s) { return VariableSeries(s.hrSamples()); }},
    {"speed",
     SampleColumn::Speed,
     [](const TrainingSamplesData &s) { return VariableSeries(s.speedSamples()); }},
    {"pace",
     SampleColumn::Speed,
     [](const TrainingSamplesData &s) { return VariableSeries(paceOf(s.speedSamples())); }},
    {"power",
     SampleColumn::Power,
     [](const TrainingSamplesData &s) { return VariableSeries(s.powerSamples()); }},
    {"cadence",
     SampleColumn::Cadence,
     [](const TrainingSamplesData &s) { return VariableSeries(s.cadenceSamples()); }},
    {"altitude",
     SampleColumn::Altitude,
     [](const TrainingSamplesData &s) { return VariableSeries(s.altitudeSamples()); }},
    {"distance",
     SampleColumn::Distance,
     [](const TrainingSamplesData &s) { return VariableSeries(s.distanceSamples()); }},
    {"latitude",
     SampleColumn::Position,
     [](const TrainingSamplesData &s) {
         return VariableSeries(coordinateOf(s.positionSamples(), &Coordinate::latitude));
     }},
    {"longitude",
     SampleColumn::Position,
     [](const TrainingSamplesData &s) {
         return VariableSeries(coordinateOf(s.positionSamples(), &Coordinate::longitude));
     }},
    {"position",
     SampleColumn::Position,
     [](const TrainingSamplesData &s) { return VariableSeries(s.positionSamples()); }},
}};

// The match is exact and case-sensitive: "HR" gives nullptr. The pointer leads into the static
// table, so it outlives the call.
const Variable *variableNamed(const QString &name)
{
    for (const Variable &variable : sampleVariables) {
        if (name == QLatin1String(variable.name)) {
            return &variable;
        }
    }
    return nullptr;
}

} // namespace

// The pointer leads into `samples` and dangles once that vector is changed or destroyed. For a
// name that occurs twice, the first entry is returned.
const VariableSeries *findVariable(const VariableSamples &samples, const QString &variable)
{
    for (const auto &[name, series] : samples) {
        if (name == variable) {
            return &series;
        }
    }
    return nullptr;
}

QCoro::Task<QHash<QString, VariableSamples>> getMultipleSessionsSamplesByVariable(
    runtime::ServiceRegistry &registry, QStringList sessionIds, QStringList names)
{
    QHash<QString, VariableSamples> result;
    if (sessionIds.isEmpty() || names.isEmpty()) {
        co_return result;
    }
    // A set, because variables can share a column: speed and pace together load Speed once.
    std::set<SampleColumn> columns;
    for (const QString &name : names) {
        if (const Variable *variable = variableNamed(name)) {
            columns.insert(variable->column);
        }
    }
    // With only unknown names the hash stays empty, without an entry per session, and the store is
    // not asked.
    if (columns.empty()) {
        co_return result;
    }
    const SamplesBySession samples = co_await getTrainingSamples(registry, sessionIds, columns);
    for (const QString &id : sessionIds) {
        VariableSamples perVariable;
        if (const auto found = samples.constFind(id); found != samples.constEnd()) {
            // Walking the names again, not the columns, keeps the caller's order; a name given
            // twice gives two entries.
            for (const QString &name : names) {
                if (const Variable *variable = variableNamed(name)) {
                    perVariable.emplace_back(name, variable->series(*found));
                }
            }
        }
        // An entry is made even when nothing was loaded for the id, so contains(id) does not tell
        // whether there are samples.
        result.insert(id, std::move(perVariable));
    }
    co_return result;
}

QCoro::Task<VariableSamples> getSessionSamplesByVariable(runtime::ServiceRegistry &registry,
                                                         QString sessionId,
                                                         QStringList variables)
{
    QStringList ids{sessionId};
    const auto all = co_await getMultipleSessionsSamplesByVariable(
        registry, std::move(ids), std::move(variables));
    co_return all.value(sessionId);
}

QCoro::Task<VariableSamples> getSessionSamplesByVariableWithin(runtime::ServiceRegistry &registry,
                                                               QString sessionId,
                                                               QStringList variables,
                                                               std::int64_t startUs,
                                                               std::int64_t endUs)
{
    VariableSamples all =
        co_await getSessionSamplesByVariable(registry, std::move(sessionId), std::move(variables));
    // std::visit calls this with the series type that is held, and the result keeps that type, so
    // integer heart rates stay integers.
    const auto within = [startUs, endUs](const auto &series) {
        using Series = std::decay_t<decltype(series)>;
        typename Series::Builder builder;
        builder.reserve(series.size());
        const auto micros = series.micros();
        for (std::size_t i = 0; i < series.size(); ++i) {
            // For a window of 1,000,000 to 3,000,000, a sample at 3,000,000 stays and one at
            // 3,000,001 goes. Each stamp is tested, so the filter does not depend on the samples
            // being sorted.
            if (micros[i] >= startUs && micros[i] <= endUs) {
                builder.insert(series.timeAt(i), series.valueAt(i));
            }
        }
        return VariableSeries(std::move(builder).build());
    };
    for (auto &[name, series] : all) {
        // A series with no sample in the window keeps its name and place, with an empty series.
        series = std::visit(within, series);
    }
    co_return all;
}

} // namespace tavrolo::training
