#pragma once

#include <QString>
#include <QVariant>

#include <memory>
#include <optional>

namespace tavrolo::platform {

/// Plain (non-secret) preferences by key. Secrets go to the SecureStore instead.
class PreferencesStore
{
public:
    virtual ~PreferencesStore() = default;

    [[nodiscard]] virtual std::optional<QVariant> value(const QString &key) const = 0;
    virtual void setValue(const QString &key, const QVariant &value) = 0;
    virtual void remove(const QString &key) = 0;

    /// Stores the value and tells whether the store kept it.
    [[nodiscard]] virtual bool trySetValue(const QString &key, const QVariant &value)
    {
        setValue(key, value);
        return true;
    }

    /// Stores each value at once, as `setValue` does.
    void setValues(const QVariantMap &values);

    /// Stores the values without waiting for the disk: for writes nobody waits on, made while
    /// the window must keep drawing (its place after a move). They read back at once; a later
    /// write waits for them, so writes keep their order.
    virtual void setValuesInBackground(const QVariantMap &values);

    [[nodiscard]] bool contains(const QString &key) const { return value(key).has_value(); }

    [[nodiscard]] std::optional<QString> getString(const QString &key) const;
    [[nodiscard]] std::optional<bool> getBool(const QString &key) const;
    [[nodiscard]] std::optional<qint64> getInt(const QString &key) const;
};

/// Preferences in an INI file (QSettings); written through at once, or by a thread of its own for
/// `setValuesInBackground` (the store's end waits for that write).
class SettingsPreferencesStore final : public PreferencesStore
{
public:
    explicit SettingsPreferencesStore(const QString &filePath);
    ~SettingsPreferencesStore() override;

    [[nodiscard]] std::optional<QVariant> value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;
    /// False when the file could not be written.
    [[nodiscard]] bool trySetValue(const QString &key, const QVariant &value) override;
    void setValuesInBackground(const QVariantMap &values) override;

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Preferences for the life of the object (tests).
class InMemoryPreferencesStore final : public PreferencesStore
{
public:
    [[nodiscard]] std::optional<QVariant> value(const QString &key) const override;
    void setValue(const QString &key, const QVariant &value) override;
    void remove(const QString &key) override;
    [[nodiscard]] bool trySetValue(const QString &key, const QVariant &value) override;

    /// While set, trySetValue keeps nothing and answers false, as a full disk would.
    void setRefusesWrites(bool refuses) { m_refusesWrites = refuses; }

private:
    QVariantMap m_values;
    bool m_refusesWrites = false;
};

/// "preferences.ini" in the application's settings folder of the user's configuration folder.
[[nodiscard]] QString defaultPreferencesFilePath();

} // namespace tavrolo::platform
