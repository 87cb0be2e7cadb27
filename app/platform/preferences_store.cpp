#include "platform/preferences_store.h"

#include "config/tavrolo_config.h"

#include <QSettings>
#include <QStandardPaths>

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

struct SettingsPreferencesStore::Private
{
    explicit Private(const QString &filePath)
        : settings(filePath, QSettings::IniFormat)
    {}

    QSettings settings;
};

SettingsPreferencesStore::SettingsPreferencesStore(const QString &filePath)
    : d(std::make_unique<Private>(filePath))
{}

SettingsPreferencesStore::~SettingsPreferencesStore() = default;

std::optional<QVariant> SettingsPreferencesStore::value(const QString &key) const
{
    if (!d->settings.contains(key))
        return std::nullopt;
    return d->settings.value(key);
}

void SettingsPreferencesStore::setValue(const QString &key, const QVariant &value)
{
    d->settings.setValue(key, value);
    d->settings.sync();
}

bool SettingsPreferencesStore::trySetValue(const QString &key, const QVariant &value)
{
    setValue(key, value);
    return d->settings.status() == QSettings::NoError;
}

void SettingsPreferencesStore::remove(const QString &key)
{
    d->settings.remove(key);
    d->settings.sync();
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
