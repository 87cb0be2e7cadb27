#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>
#include <zip.h>

#include <stdexcept>
#include <vector>

namespace tavrolo::testing {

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

inline void writeFile(const QString &path, const QByteArray &data = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write file");
    file.write(data);
}

} // namespace tavrolo::testing
