#include "features/training/data/session_samples_store.h"

#include "common/sample_channels.h"
#include "session_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tavrolo::training {
namespace {

using testrows::at;
using testrows::series;

LapFields lapFields(std::int64_t start, std::int64_t end)
{
    LapFields f;
    f.startTime = at(start);
    f.endTime = at(end);
    f.type = QStringLiteral("Running");
    return f;
}

TrainingSession sessionOfLaps(std::vector<LapFields> laps)
{
    std::vector<Lap> built;
    for (LapFields &f : laps) {
        built.emplace_back(std::move(f));
    }
    TrainingSessionFields f;
    f.id = QStringLiteral("encoded");
    f.type = QStringLiteral("Running");
    f.startTime = at(0);
    f.endTime = at(600);
    f.sessions.push_back(testsessions::subSession("encoded-sub", 0, 600, std::move(built)));
    return TrainingSession(std::move(f));
}

template<typename V>
void addRows(samplestore::LapSamples &out,
             common::SampleChannel channel,
             const TimeSeries<V> &series)
{
    for (std::size_t i = 0; i < series.size(); ++i) {
        out.add(channel, series.timeAt(i), static_cast<double>(series.valueAt(i)));
    }
}

void addRows(samplestore::LapSamples &out,
             common::SampleChannel /*position*/,
             const PositionSeries &series)
{
    for (std::size_t i = 0; i < series.size(); ++i) {
        out.addPosition(series.timeAt(i), series.valueAt(i).latitude, series.valueAt(i).longitude);
    }
}

// The session's samples as rows copied out of it, which the store's writer takes as well.
samplestore::TrainingSessionSamples sampleRowsOf(const TrainingSession &session, const QString &id)
{
    samplestore::TrainingSessionSamples rows{id, {}};
    for (const TrainingSubSession &subSession : session.sessions()) {
        for (const Lap &lap : subSession.laps()) {
            samplestore::LapSamples &out = rows.laps.emplace_back();
            common::forEachSampleChannelSeries(
                lap.fields(),
                [&out](const common::SampleChannelDefinition &definition, const auto &series) {
                    addRows(out, definition.channel, series);
                });
        }
    }
    return rows;
}

struct EncodingCase
{
    const char *name;
    TrainingSession session;
};

std::vector<EncodingCase> encodingCases()
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    std::vector<EncodingCase> cases;
    // Consecutive laps share their boundary instant: the first lap's values win there.
    cases.push_back({"six laps over two sub-sessions", testsessions::session("fixture")});
    {
        // Times out of order, and one instant twice (once as local time); values that do not
        // fit their column (heart rate above 255, steps beyond 32 bits, not finite).
        LapFields f = lapFields(0, 60);
        typename IntSeries::Builder hr;
        hr.insert(at(30), 150);
        hr.insert(at(10), 300);
        hr.insert(at(20), 140);
        hr.insert(at(20, false), 141);
        f.hrSamples = std::move(hr).build();
        f.stepSamples = series<std::int64_t>({{10, 5'000'000'000}, {40, 12}});
        f.powerSamples = series<double>({{10, nan}, {30, 250.5}, {50, 1e300}});
        cases.push_back({"unordered times and values that do not fit", sessionOfLaps({f})});
    }
    {
        // Channels at instants of their own, and a second lap overlapping the first.
        LapFields first = lapFields(0, 60);
        first.hrSamples = series<std::int64_t>({{0, 120}, {30, 125}, {60, 130}});
        first.powerSamples = series<double>({{15, 200}, {45, 210}});
        first.positionSamples = series<Coordinate>({{5, {60.1, 24.9}}, {55, {60.2, 24.8}}});
        LapFields second = lapFields(30, 90);
        second.hrSamples = series<std::int64_t>({{30, 99}, {75, 135}});
        second.altitudeSamples = series<double>({{30, 12.5}, {90, 14.25}});
        cases.push_back({"channels at their own instants", sessionOfLaps({first, second})});
    }
    {
        LapFields onlyPositions = lapFields(0, 60);
        onlyPositions.positionSamples =
            series<Coordinate>({{0, {-33.9, 151.2}}, {1, {-33.8, 151.3}}});
        cases.push_back({"positions alone, after a lap without samples",
                         sessionOfLaps({lapFields(0, 10), onlyPositions})});
    }
    cases.push_back({"no samples at all", sessionOfLaps({lapFields(0, 60)})});
    cases.push_back({"no laps", sessionOfLaps({})});
    return cases;
}

// The save encodes the samples where the session holds them; what it writes must be what the
// store's writer makes of the same samples given as rows.
TEST(SessionSamplesStoreTest, EncodingInPlaceEqualsEncodingTheSampleRows)
{
    for (const EncodingCase &c : encodingCases()) {
        SCOPED_TRACE(c.name);
        const samplestore::EncodedSessionSamples inPlace =
            encodedSessionSamplesOf(c.session, QStringLiteral("stored-id"));
        const samplestore::TrainingSessionSamples rows =
            sampleRowsOf(c.session, QStringLiteral("stored-id"));
        const samplestore::EncodedSessionSamples fromRows = samplestore::encodeSessionSamples(rows);
        EXPECT_EQ(inPlace.sessionId, QStringLiteral("stored-id"));
        EXPECT_EQ(inPlace.rows, fromRows.rows);
        EXPECT_EQ(inPlace.rejected, fromRows.rejected);
        EXPECT_EQ(inPlace.empty, fromRows.empty);
    }
}

TEST(SessionSamplesStoreTest, ValuesThatDoNotFitAreCountedOnce)
{
    const std::vector<EncodingCase> cases = encodingCases();
    const auto &unfit = cases[1];
    // Heart rate 300, steps beyond 32 bits, power not finite and beyond a float.
    EXPECT_EQ(encodedSessionSamplesOf(unfit.session, QStringLiteral("id")).rejected, 4U);
}

} // namespace
} // namespace tavrolo::training
