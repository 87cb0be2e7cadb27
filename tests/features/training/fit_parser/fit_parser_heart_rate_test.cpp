#include "built_activity.h"
#include "features/training/fit_parser/fit_parser.h"
#include "fit/definition_message.h"

#include <gtest/gtest.h>

#include <map>

// Heart rates a strap stored apart from the records (hr messages, as after a swim): their
// times in full and packed 12-bit event times, tied to the file's clock by an anchor message,
// become the heart rate of the records that have none.
// Its own namespace: the helpers' names would meet those of the other files of the batch.
namespace tavrolo::fit_parser::heart_rate {
namespace {

using testing::BuiltActivity;
using testing::kFileIdMessage;
using testing::kLapMessage;
using testing::kRecordMessage;
using testing::kSessionMessage;

// 2024-05-01 10:00:00 UTC.
constexpr std::int64_t kStart = 1714557600000;
constexpr std::int64_t kSecond = 1000;
constexpr std::uint32_t kTicksPerSecond = 1024;
constexpr std::uint32_t kFitEpochSeconds = 631065600;

void appendLe(fit::Bytes &out, std::uint64_t value, std::size_t width)
{
    fit::appendUnsigned(out, value, width, fit::Endian::Little);
}

fit::DataMessage hrMessage(const std::vector<fit::FieldDefinition> &fields, const fit::Bytes &data)
{
    auto definition = fit::DefinitionMessage::create(fit::Endian::Little, 132, fields);
    auto message = fit::DataMessage::fromBytes(
        std::make_shared<const fit::DefinitionMessage>(std::move(*definition)), {}, data);
    if (!message) {
        throw std::runtime_error(message.error().toString());
    }
    return std::move(*message);
}

// The message that ties the strap's clock to the file's: at `millis` the strap's event time
// was `ticks`, with the heart rate `bpm`.
fit::DataMessage anchor(std::int64_t millis, std::uint32_t ticks, std::uint8_t bpm)
{
    fit::Bytes data;
    appendLe(data, static_cast<std::uint64_t>(millis / 1000 - kFitEpochSeconds), 4);
    appendLe(data, 0, 2);
    data.push_back(bpm);
    appendLe(data, ticks, 4);
    return hrMessage({{253, 4, fit::BaseType::Uint32},
                      {0, 2, fit::BaseType::Uint16},
                      {6, 1, fit::BaseType::Uint8},
                      {9, 4, fit::BaseType::Uint32}},
                     data);
}

// Eight heart rates at the event times given (in ticks), packed as the low 12 bits of each,
// two to three bytes, low bits first.
fit::DataMessage packed(const std::vector<std::uint32_t> &ticks,
                        const std::vector<std::uint8_t> &bpm)
{
    fit::Bytes data(bpm.begin(), bpm.end());
    fit::Bytes times(ticks.size() * 3 / 2, 0);
    for (std::size_t i = 0; i < ticks.size(); ++i) {
        const std::uint32_t low = ticks[i] & 0xFFF;
        const std::size_t bit = i * 12;
        for (std::size_t b = 0; b < 12; ++b) {
            if ((low >> b) & 1U) {
                times[(bit + b) / 8] |= static_cast<std::uint8_t>(1U << ((bit + b) % 8));
            }
        }
    }
    data.insert(data.end(), times.begin(), times.end());
    return hrMessage({{6, static_cast<std::uint8_t>(bpm.size()), fit::BaseType::Uint8},
                      {10, static_cast<std::uint8_t>(times.size()), fit::BaseType::Byte}},
                     data);
}

std::map<std::int64_t, std::int64_t> heartRatesBySecond(const training::TrainingSession &session)
{
    std::map<std::int64_t, std::int64_t> rates;
    for (const training::Lap &lap : session.sessions().front().laps()) {
        const auto &samples = lap.hrSamples();
        for (std::size_t i = 0; i < samples.size(); ++i) {
            rates[(samples.timeAt(i).millisecondsSinceEpoch() - kStart) / kSecond] =
                samples.valueAt(i);
        }
    }
    return rates;
}

// A swim of eleven records a second apart that hold only their time (the one at 3 s also a
// heart rate of its own), and the strap's messages sent after it: an anchor at the start
// (strap time 1 s, 90 bpm) and eight packed events from strap time 2 s on, a second apart,
// their 12-bit times rolling over twice.
TEST(FitParserHeartRateTest, TheStrapsHeartRatesBecomeTheRecordsHeartRate)
{
    BuiltActivity file;
    file.add(kFileIdMessage,
             {{0, std::int64_t{4}}, {1, std::int64_t{1}}, {2, std::int64_t{3906}}, {4, kStart}});
    for (std::int64_t s = 0; s <= 10; ++s) {
        if (s == 3) {
            file.add(kRecordMessage, {{253, kStart + s * kSecond}, {3, std::int64_t{150}}});
        } else {
            file.add(kRecordMessage, {{253, kStart + s * kSecond}});
        }
    }
    file.add(kLapMessage, {{2, kStart}, {7, 10.0}, {25, std::int64_t{5}}});
    file.add(kSessionMessage, {{2, kStart}, {5, std::int64_t{5}}, {7, 10.0}});
    file.add(anchor(kStart, kTicksPerSecond, 90));
    std::vector<std::uint32_t> ticks;
    for (std::uint32_t k = 0; k < 8; ++k) {
        ticks.push_back((2 + k) * kTicksPerSecond);
    }
    file.add(packed(ticks, {100, 101, 102, 103, 104, 105, 106, 107}));

    const auto result = parseFit(file.bytes());
    ASSERT_TRUE(result.isSuccess()) << result.error().message.toStdString();
    ASSERT_TRUE(result->has_value());
    const std::map<std::int64_t, std::int64_t> expected{
        {0, 90}, {1, 100}, {2, 101}, {3, 150}, {4, 103}, {5, 104}, {6, 105}, {7, 106}, {8, 107}};
    EXPECT_EQ(heartRatesBySecond(**result), expected);
    // The session message has no heart rate: it comes from the merged records.
    EXPECT_EQ((*result)->hrMax(), 150);
}

// Records with heart rates of their own keep them; events before any anchor have no time.
TEST(FitParserHeartRateTest, RecordedHeartRatesStayAndUnanchoredEventsAreLeftOut)
{
    BuiltActivity file;
    file.add(kFileIdMessage,
             {{0, std::int64_t{4}}, {1, std::int64_t{1}}, {2, std::int64_t{3906}}, {4, kStart}});
    for (std::int64_t s = 0; s <= 4; ++s) {
        file.add(kRecordMessage, {{253, kStart + s * kSecond}, {3, std::int64_t{140}}});
    }
    file.add(kRecordMessage, {{253, kStart + 5 * kSecond}});
    file.add(kSessionMessage, {{2, kStart}, {5, std::int64_t{1}}, {7, 5.0}});
    std::vector<std::uint32_t> ticks;
    for (std::uint32_t k = 0; k < 8; ++k) {
        ticks.push_back(k * kTicksPerSecond);
    }
    file.add(packed(ticks, {60, 60, 60, 60, 60, 60, 60, 60}));
    file.add(anchor(kStart, 0, 70));
    file.add(packed(ticks, {80, 80, 80, 80, 80, 80, 80, 80}));

    const auto result = parseFit(file.bytes());
    ASSERT_TRUE(result && result->has_value());
    const std::map<std::int64_t, std::int64_t> expected{
        {0, 140}, {1, 140}, {2, 140}, {3, 140}, {4, 140}, {5, 80}};
    EXPECT_EQ(heartRatesBySecond(**result), expected);
}

} // namespace
} // namespace tavrolo::fit_parser::heart_rate
