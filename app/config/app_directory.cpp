/*
 * Builds the paths of the application folder and its two files, from the override if one is set
 * and otherwise from the documents folder. The path is worked out on each call, so a changed
 * override applies from the next call on.
 */
#include "config/app_directory.h"

#include "config/tavrolo_config.h"

#include <QDir>
#include <QStandardPaths>

namespace tavrolo::config {

namespace {
QString &overrideSlot()
{
    static QString path;
    return path;
}
} // namespace

QString tavroloAppDirectory()
{
    if (!overrideSlot().isEmpty())
        return overrideSlot();
    QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Qt returns an empty path when it cannot determine the location.
    if (documents.isEmpty())
        documents = QDir::homePath() + QStringLiteral("/Documents");
    return QDir(documents).filePath(tavroloStorageDirectoryName());
}

void setTavroloAppDirectoryOverride(const QString &path)
{
    overrideSlot() = path;
}

QString databaseFilePath()
{
    return QDir(tavroloAppDirectory())
        .filePath(namespacedStorageName(QStringLiteral("tavrolo.sqlite")));
}

QString sampleStoreFilePath()
{
    return QDir(tavroloAppDirectory())
        .filePath(namespacedStorageName(QStringLiteral("tavrolo-duckdb.duckdb")));
}

} // namespace tavrolo::config
