/*
 * Unpacks zip archives into fresh temporary folders, within limits on entry count, size,
 * expansion, name depth and disk space. extractZipToTempIo makes and registers the folder, then
 * Extraction::run() checks the sizes the archive declares before it walks the entries in order.
 * For each entry refuseEntryName judges the name, entryKind the type, makeFolders prepares the
 * parents and writeEntry streams the data, measuring the real bytes against the same limits. A
 * refused name or unreadable data costs one entry, while a limit, a cancel or a disk error ends
 * the run and removes the folder. ExtractionContext carries the limits, the cancel flag and the
 * lists of folders and damaged entries from one archive to the next.
 */
#include "features/integrations/export_archive/archive_extractor.h"

#include "logging/log_manager.h"

#include <QDir>
#include <QFileInfo>
#include <QStorageInfo>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zip.h>

#include <cerrno>
#include <cstring>

namespace tavrolo::export_archive {

namespace {

using common::Failure;

// strerror gives its text in the locale's encoding, hence the local 8-bit decoding.
QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

// Our own folder tree: every component is made here, so an existing one that is not a plain
// folder (a file of an earlier entry) refuses the entry.
bool makeFolders(const QString &root, const QString &relative, QString *error)
{
    QString path = root;
    // Works from the top down: "a/b" makes root/a, then root/a/b. An empty `relative` has no
    // parts, makes nothing and succeeds.
    for (const QString &part : relative.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        const QByteArray native = QFile::encodeName(path);
        // Creating first and looking at errno afterwards needs no separate existence test; EEXIST
        // is the usual case, since many entries share a parent.
        if (::mkdir(native.constData(), 0700) == 0)
            continue;
        if (errno != EEXIST) {
            *error = systemError(errno);
            return false;
        }

        struct stat st
        {};

        // lstat looks at the component itself, so a link that points to a folder is refused like a
        // file would be.
        if (::lstat(native.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            *error = QStringLiteral("Not a folder: ") + path;
            return false;
        }
    }
    return true;
}

// A libzip handle, closed by `close` when it goes.
template<typename Handle, auto close>
class ZipHandle final
{
public:
    // Takes ownership of the handle. Null is allowed, so the result of a failed open can be
    // wrapped first and tested through get() afterwards.
    explicit ZipHandle(Handle *handle)
        : m_handle(handle)
    {}

    ~ZipHandle()
    {
        if (m_handle)
            close(m_handle);
    }

    // A copy would close the same handle a second time.
    ZipHandle(const ZipHandle &) = delete;
    ZipHandle &operator=(const ZipHandle &) = delete;

    [[nodiscard]] Handle *get() const { return m_handle; }

private:
    Handle *m_handle;
};

using ZipArchive = ZipHandle<zip_t, &zip_discard>;
using ZipEntry = ZipHandle<zip_file_t, &zip_fclose>;

// Owns a POSIX descriptor and closes it on every way out of a scope; a negative value, as a failed
// open returns, means there is nothing to close.
class FileDescriptor final
{
public:
    explicit FileDescriptor(int fd)
        : m_fd(fd)
    {}

    ~FileDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }

    FileDescriptor(const FileDescriptor &) = delete;
    FileDescriptor &operator=(const FileDescriptor &) = delete;

    [[nodiscard]] int get() const { return m_fd; }

    // Closes now and returns close's result, which the destructor has to drop. Call it once the
    // last byte is written.
    int release()
    {
        const int result = ::close(m_fd);
        // Reset even when close failed: the number may already belong to another open file, which
        // the destructor would otherwise close.
        m_fd = -1;
        return result;
    }

private:
    int m_fd;
};

enum class EntryKind {
    file,
    folder,
    skipped,
};

// Tells files, folders and the rest apart by the Unix mode if the archive recorded one, else by a
// trailing slash. `name` must already use "/" as its separator, or a folder entry written as "a\"
// would count as a file.
EntryKind entryKind(zip_t *archive, zip_uint64_t index, const QString &name)
{
    zip_uint8_t opsys = 0;
    zip_uint32_t attributes = 0;
    if (zip_file_get_external_attributes(archive, index, 0, &opsys, &attributes) == 0
        && opsys == ZIP_OPSYS_UNIX) {
        // The Unix mode sits in the upper 16 bits: 0x41ED0000 >> 16 is 0x41ED, octal 040755, a
        // folder; 0xA1FF0000 gives octal 0120777, a link, which is skipped.
        const auto mode = static_cast<mode_t>(attributes >> 16);
        const mode_t type = mode & S_IFMT;
        if (type == S_IFDIR)
            return EntryKind::folder;
        // Type 0 means the mode holds permissions without a type; like a regular file it goes on
        // to the test by name.
        if (type != 0 && type != S_IFREG)
            return EntryKind::skipped;
    }
    return name.endsWith(u'/') ? EntryKind::folder : EntryKind::file;
}

// Measured on the volume that holds `root`, which can be another one than the archive's own.
std::int64_t freeSpace(const ExtractionContext &context, const QString &root)
{
    if (context.limits.freeSpaceOverride >= 0)
        return context.limits.freeSpaceOverride;
    return QStorageInfo(root).bytesAvailable();
}

/// Bytes written and their compressed size over the entries handled so far.
struct RunningTotals
{
    std::int64_t written = 0;
    std::int64_t compressed = 0;
};

// Both tests must hold. With the defaults, 100 compressed bytes may grow to 1,000,000 because that
// is below the 1,048,576 floor, while 10,000 compressed bytes may reach 2,000,000 and no more. A
// `compressed` of 0 leaves only the floor.
bool beyondRatio(std::int64_t grown, std::int64_t compressed, const ArchiveLimits &limits)
{
    return grown > limits.ratioFloorBytes && grown > compressed * limits.maxRatio;
}

/// One file entry written: its size, or why it was damaged (its partial file removed).
struct EntryOutcome
{
    std::int64_t written = 0;
    QString damage;
};

// The state of one archive's unpacking. It refers to the caller's path, context and callback, so
// it must not outlive them.
struct Extraction
{
    const QString &zipPath;
    ExtractionContext &context;
    const ExtractionProgress &progress;
    // Must be a normalised path without a trailing slash, since run() tests each target against
    // folder + "/".
    QString folder;
    QStringList damagedEntries;

    common::Result<std::int64_t, QString> run();
    common::Result<EntryOutcome, QString> writeEntry(zip_t *archive,
                                                     zip_uint64_t index,
                                                     const zip_stat_t &stat,
                                                     const QString &target,
                                                     std::int64_t budget,
                                                     const RunningTotals &before);
};

// Streams one entry to `target`, whose parent folder must exist. A Failure ends the whole
// extraction and can leave a partial file, which goes with the folder in extractZipToTempIo; an
// EntryOutcome with `damage` set lets the run go on with the next entry. `budget` is what is left
// for this entry, `before` the totals without it.
common::Result<EntryOutcome, QString> Extraction::writeEntry(zip_t *archive,
                                                             zip_uint64_t index,
                                                             const zip_stat_t &stat,
                                                             const QString &target,
                                                             std::int64_t budget,
                                                             const RunningTotals &before)
{
    const ArchiveLimits &limits = context.limits;
    const QByteArray native = QFile::encodeName(target);

    struct stat existing
    {};

    // A later entry of the same name replaces the earlier file, never what a link points at.
    if (::lstat(native.constData(), &existing) == 0 && S_ISREG(existing.st_mode))
        ::unlink(native.constData());
    // O_EXCL demands that nothing bears the name any more. Whatever the lstat above did not
    // remove, such as a folder made for an earlier entry, makes the open fail and ends the
    // extraction.
    FileDescriptor out(
        ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.get() < 0)
        return Failure{QStringLiteral("Cannot create ") + target + QStringLiteral(": ")
                       + systemError(errno)};
    // Unlinking works while `out` is still open; the descriptor is closed on return. The size is
    // reported as 0 because nothing of the entry stays on disk.
    const auto damaged = [&native](QString reason) {
        ::unlink(native.constData());
        return EntryOutcome{0, std::move(reason)};
    };
    ZipEntry entry(zip_fopen_index(archive, index, 0));
    if (!entry.get())
        return damaged(QString::fromUtf8(zip_strerror(archive)));
    // Without a known compressed size the entry counts as 0 bytes, so it may grow to
    // ratioFloorBytes and no further.
    const std::int64_t compressed =
        (stat.valid & ZIP_STAT_COMP_SIZE) ? static_cast<std::int64_t>(stat.comp_size) : 0;
    // The chunk size also sets how often the cancel flag and the limits are looked at: at most one
    // chunk is unpacked past a limit, and that chunk is not written.
    std::vector<char> buffer(static_cast<std::size_t>(limits.chunkBytes));
    std::int64_t written = 0;
    while (true) {
        // Read before each chunk, so a cancel also stops in the middle of a large entry. A null
        // flag means the extraction cannot be cancelled.
        if (context.cancelled && context.cancelled->load())
            return Failure{QStringLiteral("Extraction cancelled")};
        // libzip compares the checksum when it reaches the end of the data, so an error can still
        // come after all bytes were written; the damaged path therefore removes the file.
        const zip_int64_t read = zip_fread(entry.get(), buffer.data(), buffer.size());
        if (read < 0)
            return damaged(QString::fromUtf8(zip_file_strerror(entry.get())));
        if (read == 0)
            break;
        written += read;
        // The checks from here on use the bytes really unpacked, because the sizes checked in
        // run() are only what the archive claims.
        if (written > limits.maxEntryBytes)
            return Failure{QStringLiteral("Archive entry exceeds the size limit: ") + target};
        if (written > budget)
            return Failure{QStringLiteral("Archive exceeds the space available for it")};
        if (beyondRatio(written, compressed, limits))
            return Failure{QStringLiteral("Archive entry expands too far: ") + target};
        // Counts this entry together with the earlier ones. With the defaults, entries growing
        // from 100 to 100,000 bytes each stay below the floor alone, but during the eleventh the
        // sum passes 1,048,576 and is far above 1,100 * 200 = 220,000.
        if (beyondRatio(before.written + written, before.compressed + compressed, limits))
            return Failure{QStringLiteral("Archive expands too far: ") + zipPath};
        const char *data = buffer.data();
        auto left = static_cast<std::size_t>(read);
        // write may take fewer bytes than offered: if 40,000 of 65,536 are taken, the next round
        // offers the remaining 25,536 from where it stopped.
        while (left > 0) {
            const ssize_t done = ::write(out.get(), data, left);
            if (done < 0) {
                // A signal came before any byte was taken, so the same bytes are offered again.
                if (errno == EINTR)
                    continue;
                return Failure{QStringLiteral("Cannot write ") + target + QStringLiteral(": ")
                               + systemError(errno)};
            }
            data += done;
            left -= static_cast<std::size_t>(done);
        }
    }
    // Some file systems report a failed write only on close, so the entry counts as written only
    // after this succeeds.
    if (out.release() != 0)
        return Failure{QStringLiteral("Cannot write ") + target + QStringLiteral(": ")
                       + systemError(errno)};
    return EntryOutcome{written, {}};
}

// Checks the whole archive first and writes afterwards, so an archive that declares too much fails
// with the folder still empty.
common::Result<std::int64_t, QString> Extraction::run()
{
    const ArchiveLimits &limits = context.limits;
    int errorCode = 0;
    ZipArchive archive(zip_open(QFile::encodeName(zipPath).constData(), ZIP_RDONLY, &errorCode));
    if (!archive.get()) {
        // A failed open leaves no archive to ask for a message, only a code. The text belongs to
        // `error`, so it is copied into the QString before zip_error_fini releases it.
        zip_error_t error;
        zip_error_init_with_code(&error, errorCode);
        QString text = QString::fromUtf8(zip_error_strerror(&error));
        zip_error_fini(&error);
        return Failure{text};
    }
    const zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    if (count < 0)
        return Failure{QString::fromUtf8(zip_strerror(archive.get()))};
    if (count > limits.maxEntries)
        return Failure{QStringLiteral("Archive holds too many entries: ") + QString::number(count)};

    // The sizes the archive declares are checked before anything is written.
    std::vector<zip_stat_t> stats(static_cast<std::size_t>(count));
    std::int64_t declared = 0;
    for (zip_int64_t i = 0; i < count; ++i) {
        // Kept for the second loop. stat.name points to memory of the archive, so the entries of
        // `stats` are usable only while `archive` is open.
        zip_stat_t &stat = stats[static_cast<std::size_t>(i)];
        zip_stat_init(&stat);
        if (zip_stat_index(archive.get(), static_cast<zip_uint64_t>(i), 0, &stat) != 0)
            return Failure{QString::fromUtf8(zip_strerror(archive.get()))};
        // An undeclared size counts as 0 here; writeEntry still measures what the entry really
        // yields.
        const auto size = (stat.valid & ZIP_STAT_SIZE) ? static_cast<std::int64_t>(stat.size) : 0;
        if (size > limits.maxEntryBytes)
            return Failure{QStringLiteral("Archive entry exceeds the size limit: ")
                           + QString::fromUtf8(stat.name)};
        declared += size;
    }
    // Compared with the size of the zip file on disk, not with the compressed sizes its entries
    // state: by default a file of 5,000,000 bytes may declare up to 1,000,000,000.
    if (beyondRatio(declared, QFileInfo(zipPath).size(), limits))
        return Failure{QStringLiteral("Archive expands too far: ") + zipPath};
    // With the default limits and 10 GiB free, the budget is min(32, 10 - 1) = 9 GiB. Free space
    // is read once, before writing, so the loop below subtracts totals.written itself.
    const std::int64_t budget =
        std::min(limits.maxTotalBytes, freeSpace(context, folder) - limits.freeSpaceReserve);
    if (declared > budget)
        return Failure{QStringLiteral("Archive exceeds the space available for it")};

    RunningTotals totals;
    for (zip_int64_t i = 0; i < count; ++i) {
        if (context.cancelled && context.cancelled->load())
            return Failure{QStringLiteral("Extraction cancelled")};
        const zip_stat_t &stat = stats[static_cast<std::size_t>(i)];
        // Separators are unified before entryKind looks for a trailing slash.
        const QString name = QString::fromUtf8(stat.name).replace(u'\\', u'/');
        QString relative;
        // `relative` stays empty when the name is refused, which makes `target` the folder itself;
        // the branch below then skips the entry.
        const QString refusal = refuseEntryName(name, limits, &relative);
        const EntryKind kind = entryKind(archive.get(), static_cast<zip_uint64_t>(i), name);
        const QString target = QDir::cleanPath(folder + u'/' + relative);
        // The second test checks the joined path independently of the name rules. The slash
        // matters: without it "/tmp/x10/a" would pass as lying in "/tmp/x1".
        if (!refusal.isEmpty() || !target.startsWith(folder + u'/')) {
            logging::getLogger().warning(QStringLiteral("Skipping archive entry: ")
                                         + (refusal.isEmpty() ? name : refusal));
        } else if (kind == EntryKind::skipped) {
            logging::getLogger().warning(QStringLiteral("Skipping archive entry that is not a "
                                                        "file or folder: ")
                                         + relative);
        } else {
            QString error;
            // A folder entry is made in full, a file entry only up to its parent: "a/b/c.fit"
            // gives "a/b", and "c.fit" gives an empty path that makes nothing.
            const QString parent = kind == EntryKind::folder
                                       ? relative
                                       : relative.section(u'/', 0, -2, QString::SectionSkipEmpty);
            // Failing here ends the extraction, also when an earlier file entry has taken the name
            // of a needed folder.
            if (!makeFolders(folder, parent, &error))
                return Failure{error};
            if (kind == EntryKind::file) {
                auto outcome = writeEntry(archive.get(),
                                          static_cast<zip_uint64_t>(i),
                                          stat,
                                          target,
                                          budget - totals.written,
                                          totals);
                if (!outcome)
                    return Failure{outcome.error()};
                if (!outcome.value().damage.isEmpty()) {
                    logging::getLogger().warning(QStringLiteral("Skipping damaged archive entry: ")
                                                     + relative,
                                                 outcome.value().damage);
                    damagedEntries << relative;
                }
                totals.written += outcome.value().written;
                if (stat.valid & ZIP_STAT_COMP_SIZE)
                    totals.compressed += static_cast<std::int64_t>(stat.comp_size);
            }
        }
        // Reported for skipped entries too, so the fraction moves evenly and reaches 1 with the
        // last entry. An archive without entries never gets here, so `count` is not 0.
        if (progress)
            progress(static_cast<double>(i + 1) / static_cast<double>(count));
    }
    // Counts all entries of the archive, including folders and skipped ones.
    return static_cast<std::int64_t>(count);
}

} // namespace

// No default label, so compilers can warn when a new PathType has no case here.
QString pathTypeName(PathType type)
{
    switch (type) {
    case PathType::file:
        return QStringLiteral("file");
    case PathType::directory:
        return QStringLiteral("directory");
    case PathType::link:
        return QStringLiteral("link");
    case PathType::notFound:
        return QStringLiteral("notFound");
    case PathType::other:
        break;
    }
    return QStringLiteral("unixDomainSock");
}

// stat follows links, so PathType::link is not among the results. Any failure of stat counts as
// notFound, a parent folder that may not be entered included.
PathType getPathType(const QString &path)
{
    struct stat st
    {};

    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return PathType::notFound;
    if (S_ISREG(st.st_mode))
        return PathType::file;
    if (S_ISDIR(st.st_mode))
        return PathType::directory;
    return PathType::other;
}

// Goes by the name alone and would accept a folder called "a.zip", so callers make sure they hold
// a file first.
bool isZipFile(const QString &path)
{
    return path.toLower().endsWith(QStringLiteral(".zip"));
}

// Returns at the first rule broken and writes `relative` only on success: "a\b//c.fit" is accepted
// as "a/b/c.fit", "a/../c.fit" is refused.
QString refuseEntryName(const QString &name, const ArchiveLimits &limits, QString *relative)
{
    QString text = name;
    text.replace(u'\\', u'/');
    if (text.isEmpty())
        return QStringLiteral("an empty name");
    if (text.size() > limits.maxNameLength)
        return QStringLiteral("a name longer than ") + QString::number(limits.maxNameLength);
    // Must come before the split, which drops empty parts and with them the leading slash.
    if (text.startsWith(u'/'))
        return QStringLiteral("an absolute name: ") + text;
    if (text.size() >= 2 && text[1] == u':' && text[0].isLetter())
        return QStringLiteral("a drive letter: ") + text;
    // Covers the NUL character and line breaks, which would cut a path short or split a log line;
    // the reason leaves the name out.
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return QStringLiteral("a control character in a name");
    }
    const QStringList parts = text.split(u'/', Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        // Compares whole parts, so a name such as "..a" passes.
        if (part == u"." || part == u"..")
            return QStringLiteral("a \".\" or \"..\" part: ") + text;
    }
    // The file name counts as a part: with the default of 32, a file may lie in at most 31 nested
    // folders.
    if (parts.size() > limits.maxDepth)
        return QStringLiteral("a name deeper than ") + QString::number(limits.maxDepth);
    if (parts.isEmpty())
        return QStringLiteral("an empty name");
    if (relative)
        *relative = parts.join(u'/');
    return {};
}

// On failure the folder is removed but its path stays in context.tempDirectories; removing it
// again later does nothing, since cleanupTempDirectory ignores a missing folder.
common::Result<ZipExtractionResult, QString> extractZipToTempIo(const QString &zipPath,
                                                                ExtractionContext &context,
                                                                const ExtractionProgress &progress)
{
    auto &log = logging::getLogger();
    if (!QFileInfo(zipPath).isFile()) {
        const QString message = QStringLiteral("Zip file does not exist: ") + zipPath;
        log.error(QStringLiteral("Failed to extract zip file: ") + zipPath, message);
        return Failure{message};
    }
    const QString root = context.tempRoot.isEmpty() ? QDir::tempPath() : context.tempRoot;
    // QTemporaryDir replaces the XXXXXX with characters that make the name unique, so extractions
    // running side by side do not share a folder.
    QTemporaryDir temp(root + u'/' + context.prefix + QStringLiteral("XXXXXX"));
    if (!temp.isValid()) {
        const QString message = temp.errorString();
        log.error(QStringLiteral("Failed to extract zip file: ") + zipPath, message);
        return Failure{message};
    }
    // The folder has to outlive this function for the caller to read it; from here on it goes away
    // only through cleanupTempDirectory.
    temp.setAutoRemove(false);
    Extraction extraction{zipPath, context, progress, QDir::cleanPath(temp.path()), {}};
    // Registered before the first write, so that any way out removes it.
    context.tempDirectories << extraction.folder;
    QFile::setPermissions(extraction.folder,
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    log.debug(QStringLiteral("Extracting ") + zipPath + QStringLiteral(" to ") + extraction.folder);
    auto count = extraction.run();
    if (!count) {
        log.error(QStringLiteral("Failed to extract zip file: ") + zipPath, count.error());
        cleanupTempDirectory(extraction.folder);
        return Failure{count.error()};
    }
    log.info(QStringLiteral("Successfully extracted ") + QString::number(count.value())
             + QStringLiteral(" files to ") + extraction.folder);
    if (!extraction.damagedEntries.isEmpty()) {
        log.warning(QStringLiteral("Skipped ") + QString::number(extraction.damagedEntries.size())
                    + QStringLiteral(" damaged entries of ") + QFileInfo(zipPath).fileName()
                    + QStringLiteral(": ") + extraction.damagedEntries.join(QStringLiteral(", ")));
        // Prefixed with the archive's name because one context gathers the entries of many
        // archives.
        for (const QString &entry : extraction.damagedEntries)
            context.damagedEntries << QFileInfo(zipPath).fileName() + QStringLiteral(": ") + entry;
    }
    // Also gives an archive without entries its final 1, as run() reports nothing for it.
    if (progress)
        progress(1.0);
    return ZipExtractionResult{extraction.folder, extraction.damagedEntries};
}

// The first archive that fails ends the loop. Folders of the archives before it are not removed
// here; they stay listed in context.tempDirectories for the caller.
common::Result<std::vector<std::pair<QString, ZipExtractionResult>>, QString>
extractAllZipsInDirectoryIo(const QString &folder, ExtractionContext &context)
{
    auto &log = logging::getLogger();
    QDir dir(folder);
    if (!dir.exists()) {
        const QString message = QStringLiteral("Directory does not exist: ") + folder;
        log.error(QStringLiteral("Failed to extract zips in directory: ") + folder, message);
        return Failure{message};
    }
    QFileInfoList archives;
    for (const QFileInfo &info :
         dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoSymLinks, QDir::Name)) {
        if (isZipFile(info.filePath()))
            archives << info;
    }
    log.debug(QStringLiteral("Found ") + QString::number(archives.size())
              + QStringLiteral(" zip files in ") + folder);
    std::vector<std::pair<QString, ZipExtractionResult>> result;
    for (const QFileInfo &info : archives) {
        auto extracted = extractZipToTempIo(info.filePath(), context);
        if (!extracted) {
            log.error(QStringLiteral("Failed to extract zips in directory: ") + folder,
                      extracted.error());
            return Failure{extracted.error()};
        }
        result.emplace_back(info.fileName(), extracted.value());
    }
    return result;
}

void cleanupTempDirectory(const QString &folder)
{
    QDir dir(folder);
    // QDir takes an empty path for the current folder, which exists, so without the isEmpty test
    // an empty string would delete the working directory.
    if (folder.isEmpty() || !dir.exists())
        return;
    // removeRecursively removes links themselves, never what they point at.
    if (dir.removeRecursively())
        logging::getLogger().debug(QStringLiteral("Cleaned up temporary directory: ") + folder);
    else
        logging::getLogger().warning(QStringLiteral("Failed to clean up temporary directory: ")
                                     + folder);
}

// A path that is listed twice or already gone is passed over, and one failure does not stop the
// rest.
void cleanupTempDirectories(const QStringList &folders)
{
    for (const QString &folder : folders)
        cleanupTempDirectory(folder);
}

} // namespace tavrolo::export_archive
