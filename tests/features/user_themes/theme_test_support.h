/*
 * Shared support for the theme tests: preferences held in memory that can be told to fail, a log
 * output that keeps its events, and a fixture joining both. Tests put raw theme text in through
 * the fixture, run the code under test on the same preferences and logger, then read the stored
 * text and logged errors back.
 */
#pragma once

#include "logging/log_manager.h"
#include "platform/preferences_store.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <vector>

namespace tavrolo::user_themes::testing {

/// In-memory preferences whose writes can be made to fail.
class FlakyPreferencesStore final : public platform::PreferencesStore
{
public:
    [[nodiscard]] std::optional<QVariant> value(const QString &key) const override
    {
        return m_store.value(key);
    }

    // Throws before the inner store is touched, so a failed write leaves the earlier value in
    // place.
    void setValue(const QString &key, const QVariant &value) override
    {
        if (failWrites)
            throw std::runtime_error("disk full");
        m_store.setValue(key, value);
    }

    // Not affected by failWrites, so a test can still clear a key while writes fail.
    void remove(const QString &key) override { m_store.remove(key); }

    bool failWrites = false;

private:
    platform::InMemoryPreferencesStore m_store;
};

/// The events a logger wrote, debug included.
struct CapturedLog final : logging::LogOutput
{
    void output(const logging::LogEvent &event) override { events.push_back(event); }

    // Matches the level exactly and keeps the order of logging, so warnings do not appear among
    // the errors.
    [[nodiscard]] QStringList messages(logging::LogLevel level) const
    {
        QStringList result;
        for (const logging::LogEvent &event : events) {
            if (event.level == level)
                result << event.message;
        }
        return result;
    }

    std::vector<logging::LogEvent> events;
};

/// Preferences, a logger that keeps what it is told, and the stored theme texts.
class ThemeStoreTest : public ::testing::Test
{
protected:
    void store(const char *themesJson)
    {
        preferences->setValue(QStringLiteral("tavrolo_themes"), QString::fromUtf8(themesJson));
    }

    void storeActiveId(const char *id)
    {
        preferences->setValue(QStringLiteral("active_tavrolo_theme"), QString::fromUtf8(id));
    }

    // Empty when the key holds nothing, which lets tests tell "never written" from an empty list.
    [[nodiscard]] std::optional<QString> stored(const char *key) const
    {
        return preferences->getString(QString::fromLatin1(key));
    }

    [[nodiscard]] QStringList errors() const { return log->messages(logging::LogLevel::Error); }

    std::shared_ptr<FlakyPreferencesStore> preferences = std::make_shared<FlakyPreferencesStore>();
    // Must be declared before the logger, whose initializer uses it; members are initialized in
    // order of declaration.
    std::shared_ptr<CapturedLog> log = std::make_shared<CapturedLog>();
    logging::Logger logger{logging::LogLevel::All, log};
};

} // namespace tavrolo::user_themes::testing
