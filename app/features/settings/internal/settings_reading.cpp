/*
 * Reads typed values out of one JSON object and carries unknown keys through to the next save. The
 * readers share one lookup in which a missing key and a null are the same, and each falls back to
 * a default or to nothing when the type is wrong. One free function collects the members that are
 * not known, and the other appends them behind those already written.
 */
#include "features/settings/internal/settings_reading.h"

#include "common/json_member.h"
#include "logging/log_manager.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <unordered_set>

namespace tavrolo::settings::internal {

// Keeps a reference to `map`, not a copy: the map must outlive the reader, and also the pointers
// that find and readObject hand out.
SectionReader::SectionReader(const Json &map, QString path)
    : m_map(map)
    , m_path(std::move(path))
{}

const Json *SectionReader::find(const char *key) const
{
    const auto *it = common::presentJsonMember(m_map, key);
    if (!it)
        return nullptr;
    return &*it;
}

QString SectionReader::keyPath(const char *key) const
{
    const QString name = QString::fromLatin1(key);
    // With the path "httpServer" the key "port" reads "httpServer.port"; with an empty path it is
    // just "port".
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
    // is_number_integer is true of unsigned numbers too, so these are tested first:
    // 18446744073709551615 fetched as a signed number would become -1 and might pass the range
    // check.
    if (value->is_number_unsigned()) {
        const auto number = value->get<std::uint64_t>();
        // A negative maximum is ruled out before its cast, which would turn it into a huge number.
        // A number not above the maximum fits the signed type, so casting it back keeps its value.
        if (maximum >= 0 && number <= static_cast<std::uint64_t>(maximum)
            && static_cast<std::int64_t>(number) >= minimum)
            return static_cast<std::int64_t>(number);
    } else if (value->is_number_integer()) {
        const auto number = value->get<std::int64_t>();
        if (number >= minimum && number <= maximum)
            return number;
    }
    // A number out of range falls through to here as well: 70000 against a maximum of 65535 gives
    // the warning and the fallback.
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
    // Text that does not parse gives no warning; only a value of another type does.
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

// Both run once per load or save over every key a newer build wrote: each key is looked up in
// a set, never by walking the map (the map's own lookups are linear).
Json otherKeys(const Json &map, std::initializer_list<const char *> known)
{
    Json others = Json::object();
    // Anything but an object has no keys to keep, and get_ref below would throw for it.
    if (!map.is_object())
        return others;
    const std::unordered_set<std::string_view> knownKeys(known.begin(), known.end());
    // Appends to the underlying vector directly, since the ordered map's own insertion first
    // searches all its members for the key.
    auto &kept = others.get_ref<Json::object_t &>();
    // The map's keys are unique already: the parse merges a key given twice.
    for (const auto &[key, value] : map.get_ref<const Json::object_t &>()) {
        if (!knownKeys.contains(key))
            kept.emplace_back(key, value);
    }
    return others;
}

void appendOtherKeys(Json &map, const Json &others)
{
    if (!others.is_object() || !map.is_object())
        return;
    auto &members = map.get_ref<Json::object_t &>();
    // Holds copies of the keys, not views: the vector reallocates as it grows, which would leave
    // views of short strings dangling.
    std::unordered_set<std::string> written;
    written.reserve(members.size());
    for (const auto &member : members)
        written.insert(member.first);
    members.reserve(members.size() + others.size());
    for (const auto &[key, value] : others.get_ref<const Json::object_t &>()) {
        // insert tells whether the key is new. With a and b written and b and c kept, the result
        // is a, b, c, where b has the value already written.
        if (written.insert(key).second)
            members.emplace_back(key, value);
    }
}

} // namespace tavrolo::settings::internal
