#pragma once

#include "common/date_time.h"
#include "common/optional_traits.h"
#include "common/result.h"
#include "common/session_summary.h"
#include "features/training/model/internal/value_hash.h"
#include "features/training/model/internal/value_text.h"
#include "features/training/model/map_read_failure.h"
#include "features/training/model/time_series.h"
#include "features/training/model/zone_map.h"

#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <type_traits>
#include <unordered_map>
#include <vector>

// The generic half of the training records: each record lists its fields once per concern
// (map keys, compared fields, copyWith arguments) in a table of member pointers, and these
// templates do the work. A record file holds its tables and nothing repeated.
namespace tavrolo::training::internal {

using Json = nlohmann::ordered_json;

/// How a key is read back when it is missing or null.
enum class Presence {
    Required,           ///< fail
    DefaultWhenMissing, ///< the value type's empty value (0, 0.0, "", empty map)
    NoneWhenMissing,    ///< no value (nullable fields)
    WriteOnly,          ///< written by toMap, never read
};

/// Whether a number must be of its own kind (integer vs real) or may be any number.
enum class Numbers { Exact, AnyNumber };

MapReadFailure expected(const char *what);

MapResult<QString> readText(const Json &value);
MapResult<double> readReal(const Json &value, Numbers numbers);
MapResult<std::int64_t> readInteger(const Json &value, Numbers numbers);
/// Integer milliseconds since the epoch, read as a UTC date-time.
MapResult<common::DateTime> readInstant(const Json &value);
/// Integer whole seconds.
MapResult<common::Microseconds> readSeconds(const Json &value);
/// A series key: the decimal text of epoch milliseconds, as microseconds.
std::optional<std::int64_t> parseSampleKey(const std::string &key);

template<typename T>
struct Codec;

template<>
struct Codec<QString>
{
    static Json write(const QString &value) { return value.toStdString(); }

    static MapResult<QString> read(const Json &value, Numbers) { return readText(value); }
};

template<>
struct Codec<double>
{
    static Json write(double value) { return value; }

    static MapResult<double> read(const Json &value, Numbers numbers)
    {
        return readReal(value, numbers);
    }
};

template<>
struct Codec<std::int64_t>
{
    static Json write(std::int64_t value) { return value; }

    static MapResult<std::int64_t> read(const Json &value, Numbers numbers)
    {
        return readInteger(value, numbers);
    }
};

template<>
struct Codec<common::DateTime>
{
    static Json write(const common::DateTime &value) { return value.millisecondsSinceEpoch(); }

    static MapResult<common::DateTime> read(const Json &value, Numbers)
    {
        return readInstant(value);
    }
};

template<>
struct Codec<common::Microseconds>
{
    // The fraction of a second is dropped toward zero.
    static Json write(common::Microseconds value)
    {
        return static_cast<std::int64_t>(
            std::chrono::duration_cast<std::chrono::seconds>(value).count());
    }

    static MapResult<common::Microseconds> read(const Json &value, Numbers)
    {
        return readSeconds(value);
    }
};

template<>
struct Codec<Coordinate>
{
    static Json write(const Coordinate &value)
    {
        Json out = Json::object();
        auto &object = out.get_ref<Json::object_t &>();
        object.emplace_back("lat", value.latitude);
        object.emplace_back("lng", value.longitude);
        return out;
    }

    static MapResult<Coordinate> read(const Json &value, Numbers);
};

template<typename R>
concept HasMapForm = requires(const R &record, const Json &map)
{
    {
        record.toMap()
        } -> std::same_as<Json>;
    {
        R::fromMap(map)
        } -> std::same_as<MapResult<R>>;
};

template<HasMapForm R>
struct Codec<R>
{
    static Json write(const R &value) { return value.toMap(); }

    static MapResult<R> read(const Json &value, Numbers)
    {
        if (!value.is_object()) {
            return common::Failure{expected("a string-keyed map")};
        }
        return R::fromMap(value);
    }
};

template<typename T>
struct Codec<std::vector<T>>
{
    static Json write(const std::vector<T> &list)
    {
        Json out = Json::array();
        auto &array = out.get_ref<Json::array_t &>();
        array.reserve(list.size());
        for (const auto &element : list) {
            array.push_back(Codec<T>::write(element));
        }
        return out;
    }

    static MapResult<std::vector<T>> read(const Json &value, Numbers numbers)
    {
        if (!value.is_array()) {
            return common::Failure{expected("a list")};
        }
        std::vector<T> list;
        list.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            auto element = Codec<T>::read(value[i], numbers);
            if (!element) {
                return common::Failure{element.error().under(QStringLiteral("[%1]").arg(i))};
            }
            list.push_back(std::move(*element));
        }
        return list;
    }
};

template<typename V>
struct Codec<TimeSeries<V>>
{
    // Keys are the epoch milliseconds as text. Two samples in the same millisecond share a
    // key, and the first position wins, as writing the same key twice into a map would do.
    static Json write(const TimeSeries<V> &series)
    {
        Json out = Json::object();
        auto &object = out.get_ref<Json::object_t &>();
        object.reserve(series.size());
        std::unordered_map<std::int64_t, std::size_t> positions;
        std::optional<std::int64_t> last;
        for (std::size_t i = 0; i < series.size(); ++i) {
            const std::int64_t millis = series.timeAt(i).millisecondsSinceEpoch();
            if (last && millis <= *last && positions.empty()) {
                for (std::size_t j = 0; j < object.size(); ++j) {
                    positions.emplace(std::stoll((object.begin() + j)->first), j);
                }
            }
            if (!positions.empty()) {
                const auto [found, inserted] = positions.try_emplace(millis, object.size());
                if (!inserted) {
                    (object.begin() + found->second)->second = Codec<V>::write(series.valueAt(i));
                    continue;
                }
            }
            object.emplace_back(std::to_string(millis), Codec<V>::write(series.valueAt(i)));
            last = millis;
        }
        return out;
    }

    static MapResult<TimeSeries<V>> read(const Json &value, Numbers)
    {
        if (!value.is_object()) {
            return common::Failure{expected("a map of sample times to values")};
        }
        typename TimeSeries<V>::Builder builder;
        const auto &object = value.get_ref<const Json::object_t &>();
        builder.reserve(object.size());
        for (const auto &[key, sample] : object) {
            const auto micros = parseSampleKey(key);
            if (!micros) {
                return common::Failure{MapReadFailure{
                    QString::fromStdString(key),
                    QStringLiteral("a key holding integer milliseconds since the epoch")}};
            }
            auto parsed = Codec<V>::read(sample, Numbers::Exact);
            if (!parsed) {
                return common::Failure{parsed.error().under(QString::fromStdString(key))};
            }
            builder.insert(*micros, true, std::move(*parsed));
        }
        return std::move(builder).build();
    }
};

template<typename V>
struct Codec<ZoneMap<V>>
{
    static Json write(const ZoneMap<V> &zones)
    {
        Json out = Json::object();
        auto &object = out.get_ref<Json::object_t &>();
        object.reserve(zones.size());
        for (const auto &[name, value] : zones.entries()) {
            object.emplace_back(name.toStdString(), Codec<V>::write(value));
        }
        return out;
    }

    static MapResult<ZoneMap<V>> read(const Json &value, Numbers)
    {
        if (!value.is_object()) {
            return common::Failure{expected("a map of zone names to values")};
        }
        const auto &object = value.get_ref<const Json::object_t &>();
        std::vector<typename ZoneMap<V>::Entry> entries;
        entries.reserve(object.size());
        for (const auto &[key, zoneValue] : object) {
            QString name = QString::fromStdString(key);
            auto parsed = Codec<V>::read(zoneValue, Numbers::Exact);
            if (!parsed) {
                return common::Failure{parsed.error().under(name)};
            }
            entries.emplace_back(std::move(name), std::move(*parsed));
        }
        return ZoneMap<V>(std::move(entries));
    }
};

/// One key of a record's map form.
template<typename Owner, typename T>
struct MapKey
{
    const char *key = nullptr;
    T Owner::*member = nullptr;
    Presence presence = Presence::Required;
    Numbers numbers = Numbers::Exact;
    /// A nullable field without a value is written as 0.0 instead of null.
    bool noneWritesZero = false;
};

template<typename Owner, typename T>
constexpr MapKey<Owner, T>
mapKey(const char *key, T Owner::*member, Presence presence, Numbers numbers = Numbers::Exact)
{
    return MapKey<Owner, T>{key, member, presence, numbers};
}

template<typename Owner, typename T, typename Member>
constexpr bool isKeyOf(const MapKey<Owner, T> &key, Member member)
{
    if constexpr (std::is_same_v<T Owner::*, Member>)
        return key.member == member;
    return false;
}

/// A key read leniently: missing or null gives the empty value and any number converts.
template<typename Owner, typename T>
constexpr auto lenient(const char *key, T Owner::*member)
{
    return mapKey(key, member, Presence::DefaultWhenMissing, Numbers::AnyNumber);
}

/// A key that must be present.
template<typename Owner, typename T>
constexpr auto required(const char *key, T Owner::*member)
{
    return mapKey(key, member, Presence::Required);
}

/// A summary value read leniently, under its key from the shared summary table.
template<typename T>
constexpr auto lenient(T common::PlainSessionSummary::*member)
{
    return lenient(common::sessionSummaryMapKey(member), member);
}

/// A summary value that must be present, under its key from the shared summary table.
template<typename T>
constexpr auto required(T common::PlainSessionSummary::*member)
{
    return required(common::sessionSummaryMapKey(member), member);
}

/// True when the table has a key for each value of the shared summary, so a value added to
/// the summary cannot be left out of a record's map form.
template<typename... Keys>
constexpr bool hasEverySummaryKey(const std::tuple<Keys...> &table)
{
    bool every = true;
    common::forEachSessionSummaryField<common::PlainSessionSummary>([&](const auto &field) {
        bool found = false;
        std::apply(
            [&](const auto &...keys) { ((found = found || isKeyOf(keys, field.member)), ...); },
            table);
        every = every && found;
    });
    return every;
}

template<typename Owner, typename T>
Json writeValue(const T &value, const MapKey<Owner, T> &key)
{
    using Value = typename common::OptionalTraits<T>::Value;
    if constexpr (common::OptionalTraits<T>::isOptional) {
        if (!value) {
            return key.noneWritesZero ? Json(0.0) : Json(nullptr);
        }
        return Codec<Value>::write(*value);
    } else {
        return Codec<Value>::write(value);
    }
}

template<typename Fields, typename... Keys>
Json writeMap(const Fields &fields, const std::tuple<Keys...> &table)
{
    Json out = Json::object();
    auto &object = out.get_ref<Json::object_t &>();
    object.reserve(sizeof...(Keys));
    // The table's keys are distinct, so appending keeps the map valid without a lookup each.
    std::apply(
        [&](const auto &...keys) {
            (object.emplace_back(keys.key, writeValue(fields.*(keys.member), keys)), ...);
        },
        table);
    return out;
}

template<typename Fields, typename Owner, typename T>
std::optional<MapReadFailure> readKey(const Json &map, Fields &fields, const MapKey<Owner, T> &key)
{
    using Value = typename common::OptionalTraits<T>::Value;
    if (key.presence == Presence::WriteOnly) {
        return std::nullopt;
    }
    const auto found = map.find(key.key);
    const bool missing = found == map.end() || found->is_null();
    if constexpr (std::is_default_constructible_v<Value>) {
        if (missing && key.presence == Presence::DefaultWhenMissing) {
            fields.*(key.member) = T(Value{});
            return std::nullopt;
        }
    }
    if (missing && key.presence == Presence::NoneWhenMissing) {
        fields.*(key.member) = T{};
        return std::nullopt;
    }
    // A missing required key fails with the same wording as a null one.
    auto value = Codec<Value>::read(missing ? Json(nullptr) : *found, key.numbers);
    if (!value) {
        return value.error().under(QString::fromUtf8(key.key));
    }
    fields.*(key.member) = std::move(*value);
    return std::nullopt;
}

/// Reads the keys in table order; the first failing key ends the read.
template<typename Fields, typename... Keys>
std::optional<MapReadFailure>
readMap(const Json &map, Fields &fields, const std::tuple<Keys...> &table)
{
    if (!map.is_object()) {
        return expected("a string-keyed map");
    }
    std::optional<MapReadFailure> failure;
    std::apply(
        [&](const auto &...keys) {
            (void)((failure = readKey(map, fields, keys), !failure.has_value()) && ...);
        },
        table);
    return failure;
}

/// One field that equality compares; `inText` says whether toString shows it.
template<typename Owner, typename T>
struct Compared
{
    const char *label = nullptr;
    T Owner::*member = nullptr;
    bool inText = true;
};

template<typename Owner, typename T>
constexpr Compared<Owner, T> shown(const char *label, T Owner::*member)
{
    return {label, member, true};
}

template<typename Owner, typename T>
constexpr Compared<Owner, T> hidden(T Owner::*member)
{
    return {"", member, false};
}

template<typename Fields, typename... Entries>
bool equalFields(const Fields &a, const Fields &b, const std::tuple<Entries...> &table)
{
    return std::apply(
        [&](const auto &...entries) {
            return ((a.*(entries.member) == b.*(entries.member)) && ...);
        },
        table);
}

template<typename Fields, typename... Entries>
std::size_t hashFields(const Fields &fields, const std::tuple<Entries...> &table, std::size_t seed)
{
    std::apply(
        [&](const auto &...entries) {
            ((seed = combineHash(seed, hashOf(fields.*(entries.member)))), ...);
        },
        table);
    return seed;
}

/// "Name(label: value, ...)" over the shown entries, in table order.
template<typename Fields, typename... Entries>
QString describeFields(const char *name, const Fields &fields, const std::tuple<Entries...> &table)
{
    QStringList parts;
    parts.reserve(sizeof...(Entries));
    std::apply(
        [&](const auto &...entries) {
            ((entries.inText ? parts.append(QString::fromUtf8(entries.label) + QStringLiteral(": ")
                                            + valueText(fields.*(entries.member)))
                             : void()),
             ...);
        },
        table);
    return QString::fromUtf8(name) + u'(' + parts.join(QStringLiteral(", ")) + u')';
}

/// A copyWith argument and the field it replaces when given.
template<typename Changes, typename Owner, typename T>
struct Change
{
    std::optional<T> Changes::*given = nullptr;
    T Owner::*target = nullptr;
};

template<typename Changes, typename Owner, typename T>
constexpr Change<Changes, Owner, T> change(std::optional<T> Changes::*given, T Owner::*target)
{
    return {given, target};
}

template<typename Fields, typename Changes, typename... Entries>
void applyChanges(Fields &fields, const Changes &changes, const std::tuple<Entries...> &table)
{
    std::apply(
        [&](const auto &...entries) {
            ((changes.*(entries.given)
                  ? void(fields.*(entries.target) = *(changes.*(entries.given)))
                  : void()),
             ...);
        },
        table);
}

} // namespace tavrolo::training::internal
