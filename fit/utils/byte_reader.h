#pragma once

#include "fit/base_type.h"
#include "fit/fit_error.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tavrolo::fit {

using Bytes = std::vector<std::uint8_t>;
using ByteView = std::span<const std::uint8_t>;

/// Every read of outside bytes goes through here: a read past the end is a range error, never
/// an out-of-bounds access.
class ByteReader final
{
public:
    explicit ByteReader(ByteView bytes)
        : m_bytes(bytes)
    {}

    [[nodiscard]] std::size_t length() const { return m_bytes.size(); }

    /// Whether the `count` bytes at `offset` lie inside: a hot path checks before it reads and
    /// asks `slice` only for the error.
    [[nodiscard]] bool contains(std::size_t offset, std::size_t count) const
    {
        return offset <= m_bytes.size() && count <= m_bytes.size() - offset;
    }

    /// The `count` bytes at `offset`.
    [[nodiscard]] FitResult<ByteView> slice(std::size_t offset, std::size_t count) const;

    [[nodiscard]] FitResult<std::uint8_t> uint8(std::size_t offset) const;

    /// An unsigned number of `width` bytes (1 to 8) at `offset` in the given byte order.
    [[nodiscard]] FitResult<std::uint64_t>
    unsignedAt(std::size_t offset, std::size_t width, Endian endian) const;

private:
    ByteView m_bytes;
};

/// An unsigned number from exactly `bytes` (1 to 8 of them); the caller checked the length.
[[nodiscard]] std::uint64_t loadUnsigned(ByteView bytes, Endian endian);

/// Appends the low `width` bytes of `value` in the given byte order.
void appendUnsigned(Bytes &out, std::uint64_t value, std::size_t width, Endian endian);

} // namespace tavrolo::fit
