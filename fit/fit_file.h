#pragma once

#include "fit/fit_error.h"
#include "fit/fit_file_header.h"
#include "fit/fit_record.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrolo::fit {

/// What a decoding that keeps the whole messages of a damaged file found wrong with it.
struct FitFileDamage
{
    /// The header stores a CRC (not 0) other than the one of its first 12 bytes.
    bool headerCrcMismatch = false;
    /// The file CRC is missing or differs from the one of the header and the declared data.
    bool fileCrcMismatch = false;
    /// The last message runs past the data end the header declares: a recording cut off.
    bool cutAtDataEnd = false;
    /// The byte where the message that could not be read starts (the cut one among them), and
    /// why; none when every message up to the declared data end was read.
    std::optional<std::size_t> stoppedAt;
    std::string reason;
    /// The file's length in bytes.
    std::size_t fileSize = 0;

    bool operator==(const FitFileDamage &) const = default;
};

/// A whole FIT file in memory: its header, its records in file order and its file CRC.
class FitFile final
{
public:
    struct DecodeOptions
    {
        /// Off for readers of files whose writers are known to store a wrong CRC; the file
        /// then keeps the CRC it stored.
        bool verifyCrc = true;
        /// For readers that would rather keep a damaged recording than lose it. A file the
        /// default decoding reads is read the same (`damage` then says only whether the
        /// header's CRC is wrong). Otherwise the file keeps every whole message before the
        /// first one that cannot be read (one cut at the data end, or one of a local type no
        /// definition gave, as the FIT SDK reads), and `damage` says where and why; it fails
        /// only when the header cannot be read.
        bool keepMessagesBeforeDamage = false;
    };

    FitFile(FitFileHeader header,
            std::vector<FitRecord> records,
            std::uint16_t crc,
            std::optional<FitFileDamage> damage = std::nullopt)
        : m_header(std::move(header))
        , m_records(std::move(records))
        , m_crc(crc)
        , m_damage(std::move(damage))
    {}

    /// The first file in `bytes`; bytes after its CRC are ignored. Copies the bytes once and
    /// decodes values only when they are read.
    [[nodiscard]] static FitResult<FitFile> fromBytes(ByteView bytes, DecodeOptions options);

    [[nodiscard]] static FitResult<FitFile> fromBytes(ByteView bytes)
    {
        return fromBytes(bytes, DecodeOptions{});
    }

    /// Every file of a chain (files written one after another, each with its own header and
    /// CRC), in order. Any segment failing fails the whole chain.
    [[nodiscard]] static FitResult<std::vector<FitFile>> fromChainedBytes(ByteView bytes,
                                                                          DecodeOptions options);

    [[nodiscard]] static FitResult<std::vector<FitFile>> fromChainedBytes(ByteView bytes)
    {
        return fromChainedBytes(bytes, DecodeOptions{});
    }

    /// The header as held (its recordsLength is not recomputed), the records and the CRC. A
    /// stored CRC other than 0 must match the written bytes.
    [[nodiscard]] FitResult<Bytes> toBytes() const;

    [[nodiscard]] const FitFileHeader &header() const { return m_header; }

    [[nodiscard]] const std::vector<FitRecord> &records() const { return m_records; }

    [[nodiscard]] std::uint16_t crc() const { return m_crc; }

    /// What was wrong with the bytes, for a file decoded with `keepMessagesBeforeDamage`;
    /// none for a whole file.
    [[nodiscard]] const std::optional<FitFileDamage> &damage() const { return m_damage; }

private:
    FitFileHeader m_header;
    std::vector<FitRecord> m_records;
    std::uint16_t m_crc = 0;
    std::optional<FitFileDamage> m_damage;
};

} // namespace tavrolo::fit
