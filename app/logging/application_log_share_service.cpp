/*
 * Packs the daily log files of the app directory into one zip in the temp directory and returns
 * its path. The files are selected by name, compressed into a memory buffer through libzip, and
 * written to disk only once the whole archive exists. Having no logs raises
 * NoApplicationLogsException; other failures checked here raise std::runtime_error.
 */
#include "logging/application_log_share_service.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>

#include <zip.h>

#include <memory>

namespace tavrolo::logging {

namespace {
// Octal: 0100000 marks a regular file, 0644 gives the owner read and write and everyone else read.
constexpr zip_uint32_t unixFileMode0644 = 0100644;

QStringList dailyLogFiles(const QDir &logs)
{
    // Only the digit layout is checked, so a month of 13 would match too.
    static const QRegularExpression name(
        QStringLiteral("^tavrolo_logs_\\d{4}-\\d{2}-\\d{2}\\.txt$"));
    QStringList paths;
    const QFileInfoList entries =
        logs.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        if (entry.isFile() && !entry.isSymLink() && name.match(entry.fileName()).hasMatch())
            paths << entry.absoluteFilePath();
    }
    // The paths share one directory and the dates are zero-padded, so text order is also date
    // order.
    paths.sort();
    return paths;
}

// Builds the zip in memory; libzip keeps the buffer of a memory source after the archive closes.
QByteArray encodeArchive(const QStringList &paths)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t *target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target)
        throw std::runtime_error(zip_error_strerror(&error));
    // The archive takes over one reference when it opens; this extra one, released by targetGuard,
    // keeps the buffer readable after zip_close.
    zip_source_keep(target);
    std::unique_ptr<zip_source_t, void (*)(zip_source_t *)> targetGuard(target, zip_source_free);
    zip_t *archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive)
        throw std::runtime_error(zip_error_strerror(&error));

    // libzip reads these bytes only in zip_close and does not copy or free them, so they must
    // outlive the archive.
    std::vector<QByteArray> contents;
    contents.reserve(paths.size());
    for (const QString &path : paths) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            zip_discard(archive);
            throw std::runtime_error(file.errorString().toStdString());
        }
        contents.push_back(file.readAll());
        const QByteArray &bytes = contents.back();
        zip_source_t *source = zip_source_buffer(
            archive, bytes.constData(), static_cast<zip_uint64_t>(bytes.size()), 0);
        const QByteArray entryName = QFileInfo(path).fileName().toUtf8();
        const zip_int64_t index =
            source ? zip_file_add(archive, entryName.constData(), source, ZIP_FL_ENC_UTF_8) : -1;
        // A negative index covers both a source that could not be created and a failed add. After
        // a failed add the source still belongs to the caller.
        if (index < 0) {
            if (source)
                zip_source_free(source);
            // Copied first, because the text belongs to the archive that zip_discard frees.
            const std::string message = zip_strerror(archive);
            zip_discard(archive);
            throw std::runtime_error(message);
        }
        // The last argument, 0, selects the default deflate level, not "no compression".
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 0);
        // Unix permissions sit in the upper 16 bits of the attributes, hence the shift.
        zip_file_set_external_attributes(
            archive, static_cast<zip_uint64_t>(index), 0, ZIP_OPSYS_UNIX, unixFileMode0644 << 16);
    }
    // A failed close leaves the archive open, so it still has to be discarded.
    if (zip_close(archive) != 0) {
        const std::string message = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error(message);
    }

    // Stays empty if the source cannot be opened or has no bytes; createArchive treats that as
    // failure.
    QByteArray encoded;
    if (zip_source_open(target) == 0) {
        zip_source_seek(target, 0, SEEK_END);
        const zip_int64_t size = zip_source_tell(target);
        zip_source_seek(target, 0, SEEK_SET);
        if (size > 0) {
            encoded.resize(static_cast<qsizetype>(size));
            zip_source_read(target, encoded.data(), static_cast<zip_uint64_t>(size));
        }
        zip_source_close(target);
    }
    return encoded;
}
} // namespace

ApplicationLogShareService::ApplicationLogShareService(QString appDirectory, QString tempDirectory)
    : m_appDirectory(std::move(appDirectory))
    , m_tempDirectory(std::move(tempDirectory))
{}

QString ApplicationLogShareService::createArchive(qint64 nowMillis) const
{
    const QDir logs(QDir(m_appDirectory).filePath(QStringLiteral("logs")));
    if (!logs.exists())
        throw NoApplicationLogsException();
    const QStringList paths = dailyLogFiles(logs);
    if (paths.isEmpty())
        throw NoApplicationLogsException();

    const QByteArray encoded = encodeArchive(paths);
    if (encoded.isEmpty())
        throw std::runtime_error("Failed to create application log archive");

    // A nowMillis of 5000 gives "tavrolo_logs_5000.zip"; repeating a value replaces the earlier
    // file.
    const QString target =
        QDir(m_tempDirectory).filePath(QStringLiteral("tavrolo_logs_%1.zip").arg(nowMillis));
    QSaveFile file(target);
    // QSaveFile writes to a temporary file and renames it in commit(), so a failed write leaves no
    // partial zip under the target name.
    if (!file.open(QIODevice::WriteOnly) || file.write(encoded) != encoded.size() || !file.commit())
        throw std::runtime_error(file.errorString().toStdString());
    return target;
}

} // namespace tavrolo::logging
