#include "features/settings/internal/settings_reading.h"

#include "logging/log_manager.h"

#include <algorithm>

namespace tavrolo::settings::internal {

SectionReader::SectionReader(const Json &map, QString path)
    : m_map(map)
    , m_path(std::move(path))
{}

const Json *SectionReader::find(const char *key) const
{
    const auto it = m_map.find(key);
    if (it == m_map.end() || it->is_null())
        return nullptr;
    return &*it;
}

QString SectionReader::keyPath(const char *key) const
{
    const QString name = QString::fromLatin1(key);
    return m_path.isEmpty() ? name : m_path + u'.' + name;
}

// The value itself is never quoted: the document holds secrets.
void SectionReader::warnWrongType(const char *key) const
{
    logging::getLogger().warning(QStringLiteral("Settings: \"") + keyPath(key)
                                 + QStringLiteral("\" holds a value of the wrong type; its "
                                                  "default is used"));
}

void SectionReader::warnUnmatched(const char *key) const
{
    logging::getLogger().warning(QStringLiteral("Settings: \"") + keyPath(key)
                                 + QStringLiteral("\" names no known value; its default is used"));
}

bool SectionReader::readBool(const char *key, bool fallback) const
{
    const Json *value = find(key);
    if (!value)
        return fallback;
    if (value->is_boolean())
        return value->get<bool>();
    warnWrongType(key);
    return fallback;
}

std::int64_t SectionReader::readInteger(const char *key,
                                        std::int64_t fallback,
                                        std::int64_t minimum,
                                        std::int64_t maximum) const
{
    const Json *value = find(key);
    if (!value)
        return fallback;
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        if (maximum >= 0 && number <= static_cast<std::uint64_t>(maximum)
            && static_cast<std::int64_t>(number) >= minimum)
            return static_cast<std::int64_t>(number);
    } else if (value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        if (number >= minimum && number <= maximum)
            return number;
    }
    warnWrongType(key);
    return fallback;
}

QString SectionReader::readText(const char *key, const QString &fallback) const
{
    const Json *value = find(key);
    if (!value)
        return fallback;
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    warnWrongType(key);
    return fallback;
}

std::optional<QString> SectionReader::readOptionalText(const char *key) const
{
    const Json *value = find(key);
    if (!value)
        return std::nullopt;
    if (value->is_string())
        return QString::fromStdString(value->get<std::string>());
    warnWrongType(key);
    return std::nullopt;
}

std::optional<common::DateTime> SectionReader::readDateTime(const char *key) const
{
    const Json *value = find(key);
    if (!value)
        return std::nullopt;
    if (value->is_string())
        return common::DateTime::tryParse(QString::fromStdString(value->get<std::string>()));
    warnWrongType(key);
    return std::nullopt;
}

const Json *SectionReader::readObject(const char *key) const
{
    const Json *value = find(key);
    if (!value)
        return nullptr;
    if (value->is_object())
        return value;
    warnWrongType(key);
    return nullptr;
}

Json otherKeys(const Json &map, std::initializer_list<const char *> known)
{
    Json others = Json::object();
    if (!map.is_object())
        return others;
    for (auto it = map.begin(); it != map.end(); ++it) {
        const bool isKnown = std::any_of(
            known.begin(), known.end(), [&it](const char *name) { return it.key() == name; });
        if (!isKnown)
            others[it.key()] = it.value();
    }
    return others;
}

void appendOtherKeys(Json &map, const Json &others)
{
    if (!others.is_object())
        return;
    for (auto it = others.begin(); it != others.end(); ++it) {
        if (!map.contains(it.key()))
            map[it.key()] = it.value();
    }
}

} // namespace tavrolo::settings::internal
