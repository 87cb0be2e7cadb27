#pragma once

#include "fit/fit_error.h"
#include "fit/utils/byte_reader.h"

#include <cstdint>

namespace tavrolo::fit {

class DataMessage;
class DefinitionMessage;

/// The one-byte header in front of every record: a normal header (definition or data, local
/// id 0-15) or a time-compressed data header (local id 0-3 and a 5-bit time offset).
struct RecordHeader
{
    struct Options
    {
        bool isDefinition = true;
        bool hasDeveloperFields = false;
        bool isTimeCompressed = false;
        int timeOffsetSeconds = 0;
    };

    bool isTimeCompressed = false;
    bool isDefinition = true;
    bool hasDeveloperFields = false;
    std::uint8_t localId = 0;
    std::uint8_t timeOffsetSeconds = 0;

    /// A local id outside 0-15 (0-3 when time-compressed) is an invalid-argument error for
    /// "localId" carrying the value.
    [[nodiscard]] static FitResult<RecordHeader> create(int localId, const Options &options);

    [[nodiscard]] static FitResult<RecordHeader> create(int localId)
    {
        return create(localId, Options{});
    }

    /// Decodes the first byte; no byte at all is a range error.
    [[nodiscard]] static FitResult<RecordHeader> fromBytes(ByteView bytes);
    [[nodiscard]] static RecordHeader fromByte(std::uint8_t byte);

    /// The header a writer stores a definition with: local id 0, the developer flag when it
    /// lists developer fields.
    [[nodiscard]] static RecordHeader fromMessage(const DefinitionMessage &message);

    /// The header a writer stores a data message with: local id 0, normal (0x00).
    [[nodiscard]] static RecordHeader fromMessage(const DataMessage &message);

    [[nodiscard]] std::uint8_t toByte() const;

    [[nodiscard]] Bytes toBytes() const { return {toByte()}; }

    bool operator==(const RecordHeader &) const = default;
};

} // namespace tavrolo::fit
