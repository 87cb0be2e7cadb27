/*
 * Turns the hr messages into timed heart rates, then gives them to records that carry none.
 * heartRateEvents carries two values from one message to the next, the running event time and the
 * latest clock anchor, so the messages must come in file order. It puts the strap's ticks on the
 * records' microsecond scale, which lets mergeHeartRateEvents compare the two directly.
 */
#include "features/training/fit_parser/internal/heart_rate_events.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tavrolo::fit_parser {

namespace {

constexpr double kTicksPerSecond = 1024.0;
constexpr std::uint32_t kLow12Bits = 0xFFF;
constexpr int kRecordHeartRate = 3;

// The strap's event time that stands at a known time of the file.
struct ClockAnchor
{
    std::uint32_t ticks = 0;
    double fileMillis = 0.0;
};

std::optional<ClockAnchor> anchorOf(const fit::HrMessage &message)
{
    const auto timestamp = message.timestamp();
    const auto events = message.eventTimestampTicks();
    if (!timestamp || events.size() != 1 || !events.front()) {
        return std::nullopt;
    }
    return ClockAnchor{*events.front(),
                       static_cast<double>(*timestamp)
                           + message.fractionalTimestamp().value_or(0.0) * 1000.0};
}

} // namespace

// The bytes 0x21 0x43 0x65 give 0x321 and 0x654: an even index takes a byte and the low half of
// the next, an odd one the high half and the following byte. Rounding the count down keeps byte +
// 1 inside the span.
std::vector<std::uint16_t> unpack12BitValues(std::span<const std::uint8_t> bytes)
{
    std::vector<std::uint16_t> values;
    const std::size_t count = bytes.size() * 8 / 12;
    values.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::size_t byte = i * 3 / 2;
        const unsigned low = bytes[byte];
        const unsigned high = bytes[byte + 1];
        values.push_back(static_cast<std::uint16_t>(i % 2 == 0 ? (low | (high << 8U)) & kLow12Bits
                                                               : (low >> 4U) | (high << 4U)));
    }
    return values;
}

std::vector<HeartRateEvent> heartRateEvents(std::span<const fit::HrMessage> messages)
{
    std::vector<HeartRateEvent> events;
    std::optional<ClockAnchor> anchor;
    std::uint32_t running = 0;
    for (const fit::HrMessage &message : messages) {
        // The anchor is replaced before this message's own events are converted, so they already
        // use it.
        if (const auto own = anchorOf(message)) {
            anchor = own;
        }
        std::vector<std::optional<std::uint32_t>> ticks = message.eventTimestampTicks();
        for (const auto &full : ticks) {
            running = full.value_or(running);
        }
        for (const std::uint16_t low : unpack12BitValues(message.eventTimestamp12())) {
            // The masked difference is the forward step modulo 4096. With running at 0x1FFE and
            // low at 0x003 the step is 5, giving 0x2003; an equal low adds nothing.
            running += (low - running) & kLow12Bits;
            ticks.emplace_back(running);
        }
        const auto bpm = message.filteredBpm();
        // Skipped after the running time has moved on, so that packed times in later messages
        // still unpack correctly.
        if (!anchor) {
            continue;
        }
        // Times and rates pair by position, the full times before the packed ones; a surplus on
        // either side is ignored.
        for (std::size_t i = 0; i < ticks.size() && i < bpm.size(); ++i) {
            if (!ticks[i] || !bpm[i]) {
                continue;
            }
            // Signed: an event may lie before the anchor.
            const double seconds =
                (static_cast<double>(*ticks[i]) - static_cast<double>(anchor->ticks))
                / kTicksPerSecond;
            events.push_back(
                {static_cast<std::int64_t>(std::llround((anchor->fileMillis + seconds * 1000.0)))
                     * 1000,
                 *bpm[i]});
        }
    }
    return events;
}

void mergeHeartRateEvents(std::vector<RecordView> &records, std::vector<HeartRateEvent> events)
{
    if (events.empty()) {
        return;
    }
    std::stable_sort(events.begin(), events.end(), [](const auto &a, const auto &b) {
        return a.micros < b.micros;
    });
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < records.size(); ++i) {
        if (records[i].hasTime) {
            order.push_back(i);
        }
    }
    if (order.empty()) {
        return;
    }
    std::stable_sort(order.begin(), order.end(), [&records](std::size_t a, std::size_t b) {
        return records[a].micros < records[b].micros;
    });
    constexpr std::int64_t kSecondMicros = 1'000'000;
    const std::int64_t after = records[order.front()].micros - kSecondMicros;
    // Strictly later than the limit: an event exactly one second before the first record is left
    // out.
    auto next = std::upper_bound(
        events.begin(), events.end(), after, [](std::int64_t t, const HeartRateEvent &event) {
            return t < event.micros;
        });
    for (const std::size_t index : order) {
        RecordView &record = records[index];
        double sum = 0.0;
        std::size_t count = 0;
        auto end = next;
        while (end != events.end() && end->micros <= record.micros) {
            sum += static_cast<double>(end->bpm);
            ++count;
            ++end;
        }
        // Also avoids dividing by zero below.
        if (count == 0) {
            continue;
        }
        // The events are used up even when the record has its own heart rate, so they never reach
        // a later record.
        next = end;
        if (!record.message->integerValue(kRecordHeartRate)) {
            record.mergedHeartRate = std::llround(sum / static_cast<double>(count));
        }
    }
}

} // namespace tavrolo::fit_parser
