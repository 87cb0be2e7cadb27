#pragma once

#include "tavrolo_fit_tool/fit/fit_error.h"
#include "tavrolo_fit_tool/fit/fit_file_header.h"
#include "tavrolo_fit_tool/fit/fit_record.h"

#include <cstdint>
#include <vector>

namespace tavrolo::fit {

/// A whole FIT file in memory: its header, its records in file order and its file CRC.
class FitFile final
{
public:
    struct DecodeOptions
    {
        /// Off for readers of files whose writers are known to store a wrong CRC; the file
        /// then keeps the CRC it stored.
        bool verifyCrc = true;
    };

    FitFile(FitFileHeader header, std::vector<FitRecord> records, std::uint16_t crc)
        : m_header(std::move(header))
        , m_records(std::move(records))
        , m_crc(crc)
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

private:
    FitFileHeader m_header;
    std::vector<FitRecord> m_records;
    std::uint16_t m_crc = 0;
};

} // namespace tavrolo::fit
