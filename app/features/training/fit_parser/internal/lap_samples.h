#pragma once

#include "features/training/model/lap.h"
#include "fit/data_message.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace tavrolo::fit_parser {

/// A record message with its time in microseconds since the epoch (0 without a timestamp).
struct RecordView
{
    const fit::DataMessage *message = nullptr;
    std::int64_t micros = 0;
    bool hasTime = false;
    /// A heart rate the file stored apart from its records, for a record without one.
    std::optional<std::int64_t> mergedHeartRate{};
};

/// The lap with the sample series of the given records (indices into `records`, in file
/// order), its altitude statistics and its pace values.
[[nodiscard]] training::Lap withSamples(const training::Lap &lap,
                                        std::span<const RecordView> records,
                                        std::span<const std::size_t> members);

} // namespace tavrolo::fit_parser
