/*
 * Swaps a file's content by two renames: the old file moves to ".bak", then the finished ".tmp"
 * takes its name. Between the two only the ".bak" holds the old content, so every write first runs
 * the repair, which readers can also call.
 */
#include "screens/settings/storage_transition/internal/atomic_text_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

namespace tavrolo::settings::storage_transition {

namespace {

[[noreturn]] void fail(const QString &what, const QString &path)
{
    throw std::runtime_error(QString(what + QStringLiteral(": ") + path).toStdString());
}

} // namespace

void repairInterruptedWrite(const QString &path)
{
    const QString backup = path + QStringLiteral(".bak");
    if (!QFile::exists(backup)) {
        return;
    }
    // Without the main file the ".bak" is the only copy left, so it must be renamed back, not
    // deleted.
    if (!QFile::exists(path)) {
        if (!QFile::rename(backup, path)) {
            fail(QStringLiteral("Could not restore the backup"), backup);
        }
        return;
    }
    QFile::remove(backup);
}

void writeTextFileAtomically(const QString &path, const QByteArray &bytes)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath())) {
        fail(QStringLiteral("Could not create the folder of"), path);
    }
    const QString temporary = path + QStringLiteral(".tmp");
    const QString backup = path + QStringLiteral(".bak");
    // QFile::rename refuses an existing target, so a leftover ".bak" must be gone before the old
    // file can be set aside.
    repairInterruptedWrite(path);
    QFile::remove(temporary);
    {
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()
            || !file.flush()) {
            file.close();
            QFile::remove(temporary);
            fail(QStringLiteral("Could not write"), temporary);
        }
    }
    const bool hadFile = QFile::exists(path);
    if (hadFile && !QFile::rename(path, backup)) {
        QFile::remove(temporary);
        fail(QStringLiteral("Could not set aside"), path);
    }
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        // Puts the old file back before throwing, so a failed swap normally leaves the earlier
        // content under its name.
        if (!QFile::exists(path)) {
            QFile::rename(backup, path);
        }
        fail(QStringLiteral("Could not replace"), path);
    }
    QFile::remove(backup);
}

} // namespace tavrolo::settings::storage_transition
