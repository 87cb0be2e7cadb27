#pragma once

#include "common/date_time.h"
#include "fit/data_message.h"
#include "fit/fit_file.h"
#include "fit/health_files/signal_summary.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace tavrolo::health_files::internal {

constexpr int kTimestampField = 253;

/// The data messages of one global number, in file order.
[[nodiscard]] std::vector<const fit::DataMessage *> messagesOf(const fit::FitFile &file,
                                                               std::uint16_t globalId);

/// The global message number of file_id, which every FIT file starts with.
inline constexpr std::uint16_t fileIdMessage = 0;

[[nodiscard]] bool hasMessage(const fit::FitFile &file, std::uint16_t globalId);

/// A FIT date-time field (Unix milliseconds from the decoder) as a local date-time.
[[nodiscard]] std::optional<common::DateTime> localTimeOf(const fit::DataMessage &message,
                                                          int fieldId);

/// Sums and extremes of the accepted values; the mean truncates toward zero.
class SummaryBuilder final
{
public:
    /// Stores the value at its time and counts it.
    void accept(const common::DateTime &time, std::int64_t value);
    /// Counts a value that has no time of its own.
    void count(std::int64_t value);

    [[nodiscard]] bool hasValues() const { return m_count > 0; }

    [[nodiscard]] SignalSummary finish() &&;

private:
    SignalSummary m_summary;
    std::int64_t m_sum = 0;
    std::int64_t m_count = 0;
};

} // namespace tavrolo::health_files::internal
