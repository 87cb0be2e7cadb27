#pragma once

#include "tests/support/file_io.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tavrolo::testing {

/// A placeholder file where only its presence matters.
inline void writeFile(const QString &path)
{
    writeFile(path, "x");
}

/// One entry of a crafted archive: a name taken as it is, its bytes, and a Unix mode (a link
/// or a device) when mode is not zero.
struct CraftedZipEntry
{
    QByteArray name;
    QByteArray data;
    unsigned mode = 0;
    bool stored = false;
};

/// Writes the entries into a new archive at `path`.
inline void writeZip(const QString &path, const std::vector<CraftedZipEntry> &entries)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    int error = 0;
    zip_t *archive =
        zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error("cannot create archive");
    // libzip keeps the buffers until zip_close.
    std::vector<QByteArray> keep;
    keep.reserve(entries.size());
    for (const CraftedZipEntry &entry : entries) {
        zip_int64_t index = 0;
        if (entry.name.endsWith('/') && entry.data.isEmpty() && entry.mode == 0) {
            index = zip_dir_add(archive, entry.name.chopped(1).constData(), ZIP_FL_ENC_RAW);
        } else {
            keep.push_back(entry.data);
            zip_source_t *source =
                zip_source_buffer(archive, keep.back().constData(), keep.back().size(), 0);
            index = zip_file_add(archive, entry.name.constData(), source, ZIP_FL_ENC_RAW);
        }
        if (index < 0)
            throw std::runtime_error(zip_strerror(archive));
        if (entry.stored)
            zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
        if (entry.mode != 0)
            zip_file_set_external_attributes(archive,
                                             static_cast<zip_uint64_t>(index),
                                             0,
                                             ZIP_OPSYS_UNIX,
                                             static_cast<zip_uint32_t>(entry.mode) << 16);
    }
    if (zip_close(archive) != 0)
        throw std::runtime_error("cannot write archive");
}

/// One entry of an archive written byte by byte: its name, the bytes as stored, their CRC and
/// size once inflated, and the method (8 deflate, 0 stored).
struct RawZipEntry
{
    QByteArray name;
    QByteArray stored;
    std::uint32_t crc = 0;
    std::uint32_t size = 0;
    std::uint16_t method = 8;
};

/// The raw deflate stream of `data` at the best compression, as a zip entry stores it.
inline QByteArray deflated(const QByteArray &data)
{
    z_stream stream{};
    if (deflateInit2(&stream, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 9, Z_DEFAULT_STRATEGY) != Z_OK)
        throw std::runtime_error("cannot deflate");
    QByteArray out(static_cast<qsizetype>(deflateBound(&stream, static_cast<uLong>(data.size()))),
                   '\0');
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    const int done = deflate(&stream, Z_FINISH);
    out.resize(static_cast<qsizetype>(stream.total_out));
    deflateEnd(&stream);
    if (done != Z_STREAM_END)
        throw std::runtime_error("cannot deflate");
    return out;
}

inline RawZipEntry rawEntry(const QByteArray &name, const QByteArray &data, bool stored = false)
{
    const auto crc = static_cast<std::uint32_t>(crc32(
        0, reinterpret_cast<const Bytef *>(data.constData()), static_cast<uInt>(data.size())));
    return {name,
            stored ? data : deflated(data),
            crc,
            static_cast<std::uint32_t>(data.size()),
            static_cast<std::uint16_t>(stored ? 0 : 8)};
}

/// Writes the entries as a zip archive without a library: one deflated payload can then stand
/// for thousands of entries, as in a crafted archive, without deflating each again.
inline void writeRawZip(const QString &path, const std::vector<RawZipEntry> &entries)
{
    QByteArray out;
    QByteArray directory;
    const auto put16 = [](QByteArray &to, std::uint32_t value) {
        to.append(static_cast<char>(value & 0xff));
        to.append(static_cast<char>((value >> 8) & 0xff));
    };
    const auto put32 = [&put16](QByteArray &to, std::uint32_t value) {
        put16(to, value & 0xffff);
        put16(to, value >> 16);
    };
    for (const RawZipEntry &entry : entries) {
        const auto offset = static_cast<std::uint32_t>(out.size());
        const auto header = [&](QByteArray &to, bool central) {
            put32(to, central ? 0x02014b50 : 0x04034b50);
            if (central)
                put16(to, 20);
            put16(to, 20);
            put16(to, 0);
            put16(to, entry.method);
            put16(to, 0);
            put16(to, 0x21);
            put32(to, entry.crc);
            put32(to, static_cast<std::uint32_t>(entry.stored.size()));
            put32(to, entry.size);
            put16(to, static_cast<std::uint32_t>(entry.name.size()));
            put16(to, 0);
            if (central) {
                put16(to, 0);
                put16(to, 0);
                put16(to, 0);
                put32(to, 0);
                put32(to, offset);
            }
            to.append(entry.name);
        };
        header(out, false);
        out.append(entry.stored);
        header(directory, true);
    }
    const auto directoryOffset = static_cast<std::uint32_t>(out.size());
    out.append(directory);
    put32(out, 0x06054b50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, static_cast<std::uint32_t>(directory.size()));
    put32(out, directoryOffset);
    put16(out, 0);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
        throw std::runtime_error("cannot write archive");
}

/// Changes the first byte of "MARKER" in the archive at `path`: the entry that holds it, stored
/// uncompressed, then fails its CRC check when read.
inline void damageMarker(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        throw std::runtime_error("cannot open archive");
    QByteArray bytes = file.readAll();
    const auto at = bytes.indexOf("MARKER");
    if (at < 0)
        throw std::runtime_error("no marker in archive");
    bytes[at] = 'N';
    file.seek(0);
    file.write(bytes);
}

} // namespace tavrolo::testing
