/*
 * Reads and writes whole numbers in either byte order. The reader's methods go through one bounds
 * check in slice, while the free functions work on bytes they are given.
 */
#include "fit/utils/byte_reader.h"

#include <string>

namespace tavrolo::fit {

FitResult<ByteView> ByteReader::slice(std::size_t offset, std::size_t count) const
{
    if (!contains(offset, count)) {
        return common::Failure{rangeError("Read of " + std::to_string(count) + " bytes at offset "
                                          + std::to_string(offset) + " exceeds the length "
                                          + std::to_string(m_bytes.size()))};
    }
    return m_bytes.subspan(offset, count);
}

FitResult<std::uint8_t> ByteReader::uint8(std::size_t offset) const
{
    // The lambda runs only after slice succeeded, so the first byte exists.
    return slice(offset, 1).map([](ByteView bytes) { return bytes[0]; });
}

FitResult<std::uint64_t>
ByteReader::unsignedAt(std::size_t offset, std::size_t width, Endian endian) const
{
    return slice(offset, width).map([endian](ByteView bytes) {
        return loadUnsigned(bytes, endian);
    });
}

std::uint64_t loadUnsigned(ByteView bytes, Endian endian)
{
    std::uint64_t value = 0;
    const std::size_t count = bytes.size() < 8 ? bytes.size() : 8;
    for (std::size_t i = 0; i < count; ++i) {
        // The most significant byte is taken first: little-endian 34 12 visits index 1, then 0,
        // and gives 0x1234.
        const std::size_t index = endian == Endian::Little ? count - 1 - i : i;
        value = (value << 8) | bytes[index];
    }
    return value;
}

void appendUnsigned(Bytes &out, std::uint64_t value, std::size_t width, Endian endian)
{
    for (std::size_t i = 0; i < width; ++i) {
        // Little-endian starts with the lowest byte, so 0x1234 with width 2 appends 34, then 12.
        const std::size_t shift = endian == Endian::Little ? i : width - 1 - i;
        out.push_back(static_cast<std::uint8_t>(value >> (8 * shift)));
    }
}

} // namespace tavrolo::fit
