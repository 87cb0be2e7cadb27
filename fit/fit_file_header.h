#pragma once

#include "fit/fit_error.h"
#include "fit/utils/byte_reader.h"

#include <cstdint>
#include <optional>

namespace tavrolo::fit {

/// Major and minor in one byte: major in the high nibble, minor in the low one.
struct ProtocolVersion
{
    int major = 0;
    int minor = 0;

    /// One byte; an empty input is a range error.
    [[nodiscard]] static FitResult<ProtocolVersion> fromBytes(ByteView bytes);
    [[nodiscard]] Bytes toBytes() const;

    bool operator==(const ProtocolVersion &) const = default;
};

/// Stored as one little-endian unsigned 16-bit number, major * 100 + minor.
struct ProfileVersion
{
    int major = 0;
    int minor = 0;

    /// Two bytes; fewer is a range error.
    [[nodiscard]] static FitResult<ProfileVersion> fromBytes(ByteView bytes);
    [[nodiscard]] Bytes toBytes() const;

    bool operator==(const ProfileVersion &) const = default;
};

/// The versions written into new files.
struct Fit
{
    /// 2.3, the byte 0x23.
    static const ProtocolVersion protocolVersion;
    /// 21.60, the bytes 0x70 0x08.
    static const ProfileVersion profileVersion;
};

/// The 12- or 14-byte file header. Its CRC is carried, never computed or verified.
class FitFileHeader final
{
public:
    struct Options
    {
        std::optional<ProtocolVersion> protocolVersion;
        std::optional<ProfileVersion> profileVersion;
        std::optional<long long> crc;
    };

    /// Checks that recordsLength fits 32 bits ("recordsLength", "not in range [0,4294967295]")
    /// and a present crc 16 bits ("crc", "not in range [0,65535]"); versions default to Fit's.
    [[nodiscard]] static FitResult<FitFileHeader> create(long long recordsLength,
                                                         const Options &options);

    [[nodiscard]] static FitResult<FitFileHeader> create(long long recordsLength)
    {
        return create(recordsLength, Options{});
    }

    /// Decodes exactly the header's own bytes: the first byte must equal their count. Logs
    /// ".FIT not in header" for another data type and goes on.
    [[nodiscard]] static FitResult<FitFileHeader> fromBytes(ByteView bytes);

    /// 12 bytes, or 14 with the crc.
    [[nodiscard]] Bytes toBytes() const;

    [[nodiscard]] const ProtocolVersion &protocolVersion() const { return m_protocolVersion; }

    [[nodiscard]] const ProfileVersion &profileVersion() const { return m_profileVersion; }

    [[nodiscard]] std::uint32_t recordsLength() const { return m_recordsLength; }

    [[nodiscard]] std::optional<std::uint16_t> crc() const { return m_crc; }

    /// 14 when the crc is present, else 12.
    [[nodiscard]] std::size_t size() const { return m_crc ? 14 : 12; }

    bool operator==(const FitFileHeader &) const = default;

private:
    FitFileHeader() = default;

    ProtocolVersion m_protocolVersion;
    ProfileVersion m_profileVersion;
    std::uint32_t m_recordsLength = 0;
    std::optional<std::uint16_t> m_crc;
};

} // namespace tavrolo::fit
