#include "platform/preferences_store.h"

#include "config/tavrolo_config.h"
#include "logging/log_manager.h"

#include <QCoreApplication>
#include <QFile>
#include <QMutex>
#include <QSettings>
#include <QStandardPaths>
#include <QThreadPool>

#include <sys/stat.h>

#include <cstdint>

namespace tavrolo::platform {

std::optional<QString> PreferencesStore::getString(const QString &key) const
{
    const auto stored = value(key);
    if (!stored || !stored->canConvert<QString>())
        return std::nullopt;
    return stored->toString();
}

std::optional<bool> PreferencesStore::getBool(const QString &key) const
{
    const auto stored = value(key);
    if (!stored)
        return std::nullopt;
    // INI files give back texts: read "true"/"false" and numbers, nothing else.
    const QString text = stored->toString().trimmed().toLower();
    if (text == QLatin1String("true") || text == QLatin1String("1"))
        return true;
    if (text == QLatin1String("false") || text == QLatin1String("0"))
        return false;
    return std::nullopt;
}

std::optional<qint64> PreferencesStore::getInt(const QString &key) const
{
    const auto stored = value(key);
    if (!stored)
        return std::nullopt;
    bool ok = false;
    const qint64 number = stored->toString().trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(number) : std::nullopt;
}

void PreferencesStore::setValues(const QVariantMap &values)
{
    for (auto it = values.constBegin(); it != values.constEnd(); ++it)
        setValue(it.key(), it.value());
}

void PreferencesStore::setValuesInBackground(const QVariantMap &values)
{
    setValues(values);
}

namespace {
/// What tells one write of the file from another: a write replaces the file (a new inode) or,
/// where the folder takes no new file, rewrites it in place (a new modification time).
struct FileStamp
{
    bool exists = false;
    ino_t inode = 0;
    off_t size = 0;
    std::int64_t modifiedNs = 0;

    bool operator==(const FileStamp &) const = default;
};

FileStamp stampOf(const QString &path)
{
    struct stat status
    {};

    if (::stat(QFile::encodeName(path).constData(), &status) != 0)
        return {};
    return {true,
            status.st_ino,
            status.st_size,
            std::int64_t{status.st_mtim.tv_sec} * 1'000'000'000 + status.st_mtim.tv_nsec};
}
} // namespace

struct SettingsPreferencesStore::Private
{
    explicit Private(const QString &filePath)
        : settings(filePath, QSettings::IniFormat)
    {
        // One writer: background writes reach the file in the order they were made.
        writer.setMaxThreadCount(1);
    }

    /// Before a write on the caller's thread, so that a background write made earlier cannot
    /// land after it with older values.
    void finishBackgroundWrites() { writer.waitForDone(); }

    [[nodiscard]] std::optional<QVariant> pendingValue(const QString &key) const
    {
        const QMutexLocker lock(&pendingMutex);
        const auto it = pending.constFind(key);
        return it == pending.constEnd() ? std::nullopt : std::optional<QVariant>(*it);
    }

    /// Whether the sync that followed `before` wrote the file. QSettings keeps the first error
    /// it met for its whole life, so once a write failed its status says nothing of later ones;
    /// the file itself does.
    [[nodiscard]] bool wrote(const FileStamp &before) const
    {
        if (settings.status() == QSettings::NoError)
            return true;
        const FileStamp after = stampOf(settings.fileName());
        return after.exists && after != before;
    }

    QSettings settings;
    /// Values handed to the writer and not yet in the settings; read before them.
    QVariantMap pending;
    mutable QMutex pendingMutex;
    // Last, so that it is destroyed first: its end waits for the write under way.
    QThreadPool writer;
};

SettingsPreferencesStore::SettingsPreferencesStore(const QString &filePath)
    : d(std::make_unique<Private>(filePath))
{}

SettingsPreferencesStore::~SettingsPreferencesStore() = default;

std::optional<QVariant> SettingsPreferencesStore::value(const QString &key) const
{
    if (auto pending = d->pendingValue(key))
        return pending;
    if (!d->settings.contains(key))
        return std::nullopt;
    return d->settings.value(key);
}

void SettingsPreferencesStore::setValue(const QString &key, const QVariant &value)
{
    d->finishBackgroundWrites();
    d->settings.setValue(key, value);
    d->settings.sync();
}

bool SettingsPreferencesStore::trySetValue(const QString &key, const QVariant &value)
{
    d->finishBackgroundWrites();
    const std::optional<QVariant> previous = this->value(key);
    const FileStamp before = stampOf(d->settings.fileName());
    setValue(key, value);
    if (d->wrote(before))
        return true;
    // Not on disk: the value must neither read as stored in this run nor reach the file with a
    // later write of another key.
    if (previous)
        d->settings.setValue(key, *previous);
    else
        d->settings.remove(key);
    logging::getLogger().warning(QStringLiteral("[Preferences] Cannot write ")
                                 + d->settings.fileName());
    return false;
}

void SettingsPreferencesStore::remove(const QString &key)
{
    d->finishBackgroundWrites();
    d->settings.remove(key);
    d->settings.sync();
}

void SettingsPreferencesStore::setValuesInBackground(const QVariantMap &values)
{
    {
        const QMutexLocker lock(&d->pendingMutex);
        d->pending.insert(values);
    }
    // A settings object of the writer's own over the same file: in one process they share the
    // file's values (behind Qt's lock), so this store reads them as soon as they are set there.
    Private *shared = d.get();
    d->writer.start([shared, values, path = d->settings.fileName()] {
        QSettings file(path, QSettings::IniFormat);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it)
            file.setValue(it.key(), it.value());
        file.sync();
        if (file.status() != QSettings::NoError) {
            // The log is written from the application's thread.
            QMetaObject::invokeMethod(QCoreApplication::instance(), [path] {
                logging::getLogger().warning(QStringLiteral("[Preferences] Cannot write ") + path);
            });
        }
        const QMutexLocker lock(&shared->pendingMutex);
        for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
            if (shared->pending.value(it.key()) == it.value())
                shared->pending.remove(it.key());
        }
    });
}

std::optional<QVariant> InMemoryPreferencesStore::value(const QString &key) const
{
    const auto it = m_values.constFind(key);
    if (it == m_values.constEnd())
        return std::nullopt;
    return *it;
}

void InMemoryPreferencesStore::setValue(const QString &key, const QVariant &value)
{
    m_values.insert(key, value);
}

bool InMemoryPreferencesStore::trySetValue(const QString &key, const QVariant &value)
{
    if (m_refusesWrites)
        return false;
    setValue(key, value);
    return true;
}

void InMemoryPreferencesStore::remove(const QString &key)
{
    m_values.remove(key);
}

QString defaultPreferencesFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QLatin1Char('/') + config::tavroloStorageDirectoryName()
           + QStringLiteral("/preferences.ini");
}

} // namespace tavrolo::platform
