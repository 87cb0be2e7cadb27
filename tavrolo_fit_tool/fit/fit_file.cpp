/*
 * Turns bytes into FitFile values and back. Decoding copies the input into one shared buffer and
 * hands it to a FitFileDecoder; a chain uses a new decoder per segment, started where the previous
 * one ended. Writing appends header, records and CRC to one byte vector and checksums along the
 * way.
 */
#include "tavrolo_fit_tool/fit/fit_file.h"

#include "tavrolo_fit_tool/fit/internal/fit_file_decoder.h"
#include "tavrolo_fit_tool/fit/utils/crc.h"

namespace tavrolo::fit {

FitResult<FitFile> FitFile::fromBytes(ByteView bytes, DecodeOptions options)
{
    auto buffer = std::make_shared<const Bytes>(bytes.begin(), bytes.end());
    internal::FitFileDecoder decoder(std::move(buffer), options);
    return decoder.decode(0).map([](auto &&decoded) { return std::move(decoded.first); });
}

FitResult<std::vector<FitFile>> FitFile::fromChainedBytes(ByteView bytes, DecodeOptions options)
{
    auto buffer = std::make_shared<const Bytes>(bytes.begin(), bytes.end());
    std::vector<FitFile> files;
    std::size_t start = 0;
    // The body runs before the size test, so empty input reaches the decoder instead of giving an
    // empty list.
    do {
        // Each file of a chain starts with no definitions and no developer fields.
        internal::FitFileDecoder decoder(buffer, options);
        auto decoded = decoder.decode(start);
        if (!decoded) {
            return common::Failure{decoded.error()};
        }
        files.push_back(std::move(decoded->first));
        start = decoded->second;
    } while (start < buffer->size());
    return files;
}

FitResult<Bytes> FitFile::toBytes() const
{
    Bytes out = m_header.toBytes();
    std::uint16_t crc = crc16(out);
    for (const auto &record : m_records) {
        const std::size_t start = out.size();
        if (auto status = record.appendBytes(out); !status) {
            return common::Failure{status.error()};
        }
        // Hashes just the bytes this record added, continuing from the running value.
        crc = crc16(ByteView(out).subspan(start), crc);
    }
    // A held CRC of 0 skips this check and is written as 0.
    if (m_crc != 0 && m_crc != crc) {
        return common::Failure{plainError("Calculated crc (" + std::to_string(crc)
                                          + ") != defined crc (" + std::to_string(m_crc) + ")")};
    }
    appendUnsigned(out, m_crc, 2, Endian::Little);
    return out;
}

} // namespace tavrolo::fit
