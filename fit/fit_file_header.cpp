/*
 * Converts the FIT file header and its two version numbers to and from bytes. Decoding checks the
 * length, reads the fields at fixed offsets and passes them to create, so decoded and newly made
 * headers meet the same range checks. Whether a CRC is present decides the header's size, both in
 * size() and in the bytes written.
 */
#include "fit/fit_file_header.h"

#include "fit/utils/utf8.h"
#include "logging/log_manager.h"

namespace tavrolo::fit {

namespace {

constexpr std::uint8_t kDataType[] = {'.', 'F', 'I', 'T'};

} // namespace

const ProtocolVersion Fit::protocolVersion{2, 3};
const ProfileVersion Fit::profileVersion{21, 60};

FitResult<ProtocolVersion> ProtocolVersion::fromBytes(ByteView bytes)
{
    return ByteReader(bytes).uint8(0).map([](std::uint8_t byte) {
        // The byte 0x23 splits into major 2 and minor 3.
        return ProtocolVersion{byte >> 4, byte & 0x0F};
    });
}

Bytes ProtocolVersion::toBytes() const
{
    // Both numbers must lie in 0 to 15 to survive a round trip, as each has four bits.
    return {static_cast<std::uint8_t>(((major << 4) | minor) & 0xFF)};
}

FitResult<ProfileVersion> ProfileVersion::fromBytes(ByteView bytes)
{
    return ByteReader(bytes).unsignedAt(0, 2, Endian::Little).map([](std::uint64_t number) {
        // 2160 gives major 21 and minor 60.
        return ProfileVersion{static_cast<int>(number / 100), static_cast<int>(number % 100)};
    });
}

Bytes ProfileVersion::toBytes() const
{
    Bytes out;
    // The minor must stay below 100 to read back the same: 21 and 100 would be stored as 2200,
    // which reads as 22.0. The mask keeps the low 16 bits.
    appendUnsigned(
        out, static_cast<std::uint64_t>(major * 100 + minor) & 0xFFFF, 2, Endian::Little);
    return out;
}

FitResult<FitFileHeader> FitFileHeader::create(long long recordsLength, const Options &options)
{
    // The parameter is wider than the stored field so that a negative or too large length is
    // caught here, before the cast below could wrap it.
    if (recordsLength < 0 || recordsLength > 4294967295LL) {
        return common::Failure{invalidArgumentError(
            "recordsLength", "not in range [0,4294967295]", std::to_string(recordsLength))};
    }
    if (options.crc && (*options.crc < 0 || *options.crc > 65535)) {
        return common::Failure{
            invalidArgumentError("crc", "not in range [0,65535]", std::to_string(*options.crc))};
    }
    FitFileHeader header;
    header.m_protocolVersion = options.protocolVersion.value_or(Fit::protocolVersion);
    header.m_profileVersion = options.profileVersion.value_or(Fit::profileVersion);
    header.m_recordsLength = static_cast<std::uint32_t>(recordsLength);
    // A crc of 0 is still a present one and makes a 14-byte header; only an absent one gives 12
    // bytes.
    if (options.crc) {
        header.m_crc = static_cast<std::uint16_t>(*options.crc);
    }
    return header;
}

FitResult<FitFileHeader> FitFileHeader::fromBytes(ByteView bytes)
{
    const ByteReader reader(bytes);
    auto headerSize = reader.uint8(0);
    if (!headerSize) {
        return common::Failure{headerSize.error()};
    }
    // The caller must pass the header alone, cut to its declared size, not the whole file.
    if (*headerSize != bytes.size()) {
        return common::Failure{invalidArgumentError({},
                                                    "Size " + std::to_string(*headerSize)
                                                        + " does not match bytes length: "
                                                        + std::to_string(bytes.size()))};
    }
    // The successful read of byte 0 guarantees that subspan(1) is within bounds. The results are
    // tested in file order below, so a short header reports the first field it lacks.
    auto protocol = ProtocolVersion::fromBytes(bytes.subspan(1));
    auto profile = reader.slice(2, 2).andThen(ProfileVersion::fromBytes);
    auto recordsLength = reader.unsignedAt(4, 4, Endian::Little);
    auto dataType = reader.slice(8, 4);
    if (!protocol) {
        return common::Failure{protocol.error()};
    }
    if (!profile) {
        return common::Failure{profile.error()};
    }
    if (!recordsLength) {
        return common::Failure{recordsLength.error()};
    }
    if (!dataType) {
        return common::Failure{dataType.error()};
    }
    const auto text = decodeUtf8Strict(*dataType);
    // Bytes that are not UTF-8 fail the decoding, while readable text other than .FIT only logs a
    // warning.
    if (!text) {
        return common::Failure{formatError("Invalid UTF-8 in the header's data type")};
    }
    // The length is given because kDataType has no terminating zero.
    if (*text != std::string_view(reinterpret_cast<const char *>(kDataType), 4)) {
        logging::getLogger().warning(QStringLiteral(".FIT not in header"));
    }

    Options options{*protocol, *profile, std::nullopt};
    // Only a 14-byte header yields a CRC. Any other accepted length gives a header without one,
    // which size() and toBytes() treat as 12 bytes.
    if (bytes.size() == 14) {
        options.crc = static_cast<long long>(loadUnsigned(bytes.subspan(12, 2), Endian::Little));
    }
    return create(static_cast<long long>(*recordsLength), options);
}

Bytes FitFileHeader::toBytes() const
{
    Bytes out;
    out.reserve(size());
    // The size byte and the CRC at the end both depend on m_crc, so the stored size matches the
    // bytes written: 1 + 1 + 2 + 4 + 4 = 12, plus 2 with the CRC.
    out.push_back(static_cast<std::uint8_t>(size()));
    const Bytes protocol = m_protocolVersion.toBytes();
    const Bytes profile = m_profileVersion.toBytes();
    out.insert(out.end(), protocol.begin(), protocol.end());
    out.insert(out.end(), profile.begin(), profile.end());
    appendUnsigned(out, m_recordsLength, 4, Endian::Little);
    out.insert(out.end(), std::begin(kDataType), std::end(kDataType));
    if (m_crc) {
        appendUnsigned(out, *m_crc, 2, Endian::Little);
    }
    return out;
}

} // namespace tavrolo::fit
