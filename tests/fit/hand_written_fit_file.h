#pragma once

// FIT files around records written byte by byte, for tests of what the decoder makes of the
// bytes themselves (local ids, compressed timestamps, damage).

#include "fit/fit_file_header.h"
#include "fit/utils/byte_reader.h"
#include "fit/utils/crc.h"

#include <cstdint>
#include <optional>
#include <tuple>
#include <vector>

namespace tavrolo::fit::testing {

/// The records behind a header that declares `declaredLength` bytes of them (by default their
/// own length), of 14 bytes when `headerCrc` is given, and followed by the file's CRC.
inline Bytes fitFileOf(const Bytes &records,
                       std::optional<long long> declaredLength = std::nullopt,
                       std::optional<long long> headerCrc = std::nullopt)
{
    const long long length = declaredLength.value_or(static_cast<long long>(records.size()));
    Bytes bytes = FitFileHeader::create(length, {.crc = headerCrc})->toBytes();
    bytes.insert(bytes.end(), records.begin(), records.end());
    appendUnsigned(bytes, crc16(bytes), 2, Endian::Little);
    return bytes;
}

/// A file of one little-endian definition under local id 0 (the global id, its fields as
/// number, size and base type) and one data record of it.
inline Bytes singleRecordFile(std::uint16_t globalId,
                              const std::vector<std::tuple<int, int, int>> &fields,
                              const Bytes &data)
{
    Bytes records{0x40, 0, 0};
    appendUnsigned(records, globalId, 2, Endian::Little);
    records.push_back(static_cast<std::uint8_t>(fields.size()));
    for (const auto &[number, size, type] : fields) {
        records.push_back(static_cast<std::uint8_t>(number));
        records.push_back(static_cast<std::uint8_t>(size));
        records.push_back(static_cast<std::uint8_t>(type));
    }
    records.push_back(0x00);
    records.insert(records.end(), data.begin(), data.end());
    return fitFileOf(records);
}

} // namespace tavrolo::fit::testing
