/*
 * Reads one FIT file or a chain of them from bytes and writes a file back. Reading copies the
 * input into a shared buffer and hands it to a decoder, which returns the file together with the
 * position after it. Writing goes header, records, CRC, and computes the CRC along the way to
 * check the stored one.
 */
#include "fit/fit_file.h"

#include "fit/internal/fit_file_decoder.h"
#include "fit/utils/crc.h"

namespace tavrolo::fit {

FitResult<FitFile> FitFile::fromBytes(ByteView bytes, DecodeOptions options)
{
    auto buffer = std::make_shared<const Bytes>(bytes.begin(), bytes.end());
    auto decoded = internal::FitFileDecoder(buffer, options).decode(0);
    // Without the option an error goes straight to the caller; with it, the normal decoding still
    // comes first, and only its failure leads to the second, keeping one.
    if (!options.keepMessagesBeforeDamage) {
        return decoded.map([](auto &&whole) { return std::move(whole.first); });
    }
    if (decoded) {
        FitFile &file = decoded->first;
        const auto headerBytes = ByteView(*buffer).first(file.header().size());
        if (!internal::headerCrcMismatch(file.header(), headerBytes)) {
            return std::move(file);
        }
        // The records are intact here, so they move into a new file that carries the damage.
        // fileSize counts the whole input, including bytes after the first file.
        FitFileDamage damage{.headerCrcMismatch = true, .fileSize = buffer->size()};
        return FitFile(file.header(), std::move(file.m_records), file.crc(), damage);
    }
    // Read again without the leniency that whole files of some writers need, so that the
    // messages kept are those the FIT SDK reads before the damage.
    internal::FitFileDecoder keeping(
        buffer, options, internal::FitFileDecoder::Mode::KeepWholeMessages);
    return keeping.decode(0).map([](auto &&kept) { return std::move(kept.first); });
}

FitResult<std::vector<FitFile>> FitFile::fromChainedBytes(ByteView bytes, DecodeOptions options)
{
    auto buffer = std::make_shared<const Bytes>(bytes.begin(), bytes.end());
    std::vector<FitFile> files;
    std::size_t start = 0;
    // The body runs at least once, so empty input reaches the decoder instead of giving an empty
    // list. Bytes left after a file are read as another file, where fromBytes ignores them.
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
        // An index stays valid when appending reallocates the buffer. The CRC continues from its
        // previous value over just the new bytes.
        const std::size_t start = out.size();
        if (auto status = record.appendBytes(out); !status) {
            return common::Failure{status.error()};
        }
        crc = crc16(ByteView(out).subspan(start), crc);
    }
    // A stored 0 skips the check and is written as 0, not replaced by the calculated CRC.
    if (m_crc != 0 && m_crc != crc) {
        return common::Failure{plainError("Calculated crc (" + std::to_string(crc)
                                          + ") != defined crc (" + std::to_string(m_crc) + ")")};
    }
    appendUnsigned(out, m_crc, 2, Endian::Little);
    return out;
}

} // namespace tavrolo::fit
