// Record-level FIT decoding: the walk over headers, definitions and data records, with and
// without reading every value, over the largest recorded file and a generated activity.

#include "fit/fit_file.h"
#include "fit/utils/crc.h"
#include "tests/fit/fit_record_walker.h"
#include "tests/support/build_paths.h"

#include <QFile>

#include <benchmark/benchmark.h>

#include <optional>

namespace {

using namespace tavrolo::fit;

// The file is read on the first call and kept, so later benchmarks don't touch the disk; callers
// get a copy. A file that can't be opened gives empty bytes, which timeReads turns into a skipped
// benchmark.
Bytes largestFixture()
{
    static const Bytes bytes = [] {
        QFile file(QString::fromUtf8(tavrolo::testing::build_paths::carriedFixtures)
                   + QStringLiteral("/fit-benchmarks/large.fit"));
        const QByteArray data = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return Bytes(data.begin(), data.end());
    }();
    return bytes;
}

// About 1 MB: one definition of an hrv_value-shaped record and a generic record, alternating.
Bytes generatedActivity()
{
    Bytes records;
    const Bytes hrvDefinition{0x40, 0, 0, 0x73, 0x01, 2, 253, 4, 0x86, 0, 2, 0x84};
    const Bytes genericDefinition{0x41, 0, 0, 0x00, 0xFF, 3, 0, 4, 0x86, 1, 2, 0x84, 2, 1, 2};
    records.insert(records.end(), hrvDefinition.begin(), hrvDefinition.end());
    records.insert(records.end(), genericDefinition.begin(), genericDefinition.end());
    std::uint32_t time = 1000000000;
    // A round adds 7 + 8 = 15 bytes to the 27 bytes of definitions, so the loop stops after 66,665
    // rounds at 1,000,002 bytes. The data records must keep the lengths their definitions declare,
    // or the decoder loses its place.
    while (records.size() < 1000000) {
        // The time is written low byte first: 1000000000 is 0x3B9ACA00 and becomes 00 CA 9A 3B.
        const Bytes hrv{0x00,
                        std::uint8_t(time),
                        std::uint8_t(time >> 8),
                        std::uint8_t(time >> 16),
                        std::uint8_t(time >> 24),
                        0xD2,
                        0x04};
        const Bytes generic{0x01, 1, 2, 3, 4, 5, 6, 7};
        records.insert(records.end(), hrv.begin(), hrv.end());
        records.insert(records.end(), generic.begin(), generic.end());
        ++time;
    }
    // Created after the records because the header states their total size.
    auto header = FitFileHeader::create(static_cast<long long>(records.size()));
    Bytes bytes = header->toBytes();
    bytes.insert(bytes.end(), records.begin(), records.end());
    // Covers the header and all records, so it has to be computed before its own two bytes are
    // appended, low byte first.
    const std::uint16_t crc = crc16(bytes);
    bytes.push_back(static_cast<std::uint8_t>(crc));
    bytes.push_back(static_cast<std::uint8_t>(crc >> 8));
    return bytes;
}

// How much walk() does beyond decoding. Comparing the runs over the same bytes shows what reading
// the values adds.
enum class Values {
    // The walk only.
    None,
    // Every value the records carry, through the fields their definitions list.
    Present,
    // Every field of the profile message made and read where it has bytes.
    EveryField,
};

// walk() doesn't call this for None; any value other than Present takes the field-by-field path.
void readValues(const DataMessage &message, Values values)
{
    if (values == Values::Present) {
        message.forEachPresentValue(
            [](const FieldDescription &, FieldValue value) { benchmark::DoNotOptimize(value); });
        return;
    }
    const std::size_t count = message.fieldCount();
    for (std::size_t i = 0; i < count; ++i) {
        const Field field = message.fieldAt(i);
        // Fields without bytes in this record are made but not read, so making them is still part
        // of the cost.
        if (field.size() != 0)
            benchmark::DoNotOptimize(field.getValue());
    }
}

// Each iteration reads the bytes through `read`, which answers the records it went through;
// the last count comes back, none when there was nothing to read.
template<typename Read>
std::optional<std::size_t> timeReads(benchmark::State &state, const Bytes &bytes, Read read)
{
    // Without input the timing loop is never entered, and the empty result tells walk() to leave
    // out its record counter.
    if (bytes.empty()) {
        state.SkipWithError("fixture not found");
        return std::nullopt;
    }
    std::size_t records = 0;
    for (auto _ : state) {
        records = read();
        benchmark::DoNotOptimize(records);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
    // kIsRate divides the records of all iterations by the elapsed time and kInvert turns that
    // round, giving seconds per record: 1,000 records in 1 ms come out as 1e-6, which the console
    // prints with a unit prefix.
    state.counters["ns_per_record"] =
        benchmark::Counter(static_cast<double>(records) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    return records;
}

// Decodes the chain anew in each iteration and reads the values `values` asks for. The count
// includes definitions, though values are read from data records alone.
void walk(benchmark::State &state, const Bytes &bytes, Values values)
{
    const auto records = timeReads(state, bytes, [&bytes, values] {
        std::size_t count = 0;
        for (const auto &file : testing::walkChain(bytes)) {
            count += file.records.size();
            if (values == Values::None)
                continue;
            for (const auto &record : file.records) {
                if (!record.isDefinition())
                    readValues(record.data(), values);
            }
        }
        return count;
    });
    if (records)
        state.counters["records"] = static_cast<double>(*records);
}

// The codec's own decoder: FitFile over every segment, values not read.
void decodeFile(benchmark::State &state, const Bytes &bytes)
{
    timeReads(state, bytes, [&bytes] {
        std::size_t count = 0;
        // Bytes that don't decode leave the count at zero.
        if (const auto files = FitFile::fromChainedBytes(bytes)) {
            for (const auto &file : *files)
                count += file.records().size();
        }
        return count;
    });
}

void BM_FitFileLargestFixture(benchmark::State &state)
{
    decodeFile(state, largestFixture());
}

void BM_FitFileGeneratedActivity(benchmark::State &state)
{
    // Static because Google Benchmark may call the function several times while it settles the
    // iteration count; the activity is generated once.
    static const Bytes bytes = generatedActivity();
    decodeFile(state, bytes);
}

void BM_DecodeLargestFixture(benchmark::State &state)
{
    walk(state, largestFixture(), Values::None);
}

void BM_DecodeLargestFixtureReadingValues(benchmark::State &state)
{
    walk(state, largestFixture(), Values::Present);
}

void BM_DecodeLargestFixtureReadingEveryField(benchmark::State &state)
{
    walk(state, largestFixture(), Values::EveryField);
}

void BM_DecodeGeneratedActivity(benchmark::State &state)
{
    static const Bytes bytes = generatedActivity();
    walk(state, bytes, Values::None);
}

void BM_Crc16(benchmark::State &state)
{
    // One MiB of equal bytes, so the reported time is the cost per MiB.
    const Bytes bytes(1 << 20, 0x5A);
    for (auto _ : state)
        benchmark::DoNotOptimize(crc16(bytes));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}

} // namespace

BENCHMARK(BM_DecodeLargestFixture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLargestFixtureReadingValues)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeLargestFixtureReadingEveryField)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodeGeneratedActivity)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitFileLargestFixture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitFileGeneratedActivity)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Crc16)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
