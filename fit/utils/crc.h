#pragma once

#include <cstdint>
#include <span>

namespace tavrolo::fit {

/// The FIT CRC-16 of `bytes`, continuing from `crc` (0 starts a new checksum). Feeding a
/// sequence in pieces, each call taking the previous result, equals one call over the whole.
[[nodiscard]] std::uint16_t crc16(std::span<const std::uint8_t> bytes, std::uint16_t crc = 0);

} // namespace tavrolo::fit
