#pragma once

#include "common/result.h"
#include "core/widget_spec/argb_color.h"
#include "core/widget_spec/attempt_to_parse_enum.h"
#include "core/widget_spec/internal/field_reader.h"
#include "core/widget_spec/internal/json_values.h"
#include "core/widget_spec/tavrolo_color.h"

#include <QHashFunctions>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

// One descriptor per JSON key of a model; reading, writing and hashing are written once over
// the descriptors. A model's member initialisers are its read defaults: a missing key, a null
// and an unmatched enumeration name keep them. Optional members are written only when present.

namespace tavrolo::widget_spec::internal {

/// Which directions a descriptor takes part in: ReadOnly for keys kept from older documents,
/// WriteOnly for keys whose reading needs the model's own code.
enum class FieldUse { ReadWrite, ReadOnly, WriteOnly };

template<typename Owner, typename T>
struct FieldSpec
{
    std::string_view key;
    T Owner::*member;
    FieldUse use = FieldUse::ReadWrite;
    /// Lists of models read from outside hold at most this many entries.
    std::size_t maxCount = FieldReader::unlimitedCount;
};

template<typename Owner, typename T>
constexpr FieldSpec<Owner, T> field(std::string_view key,
                                    T Owner::*member,
                                    FieldUse use = FieldUse::ReadWrite,
                                    std::size_t maxCount = FieldReader::unlimitedCount)
{
    return {key, member, use, maxCount};
}

template<typename T>
concept Enumeration = std::is_enum_v<T>;

template<typename T>
concept MapModel = requires(const Json &map, const T &model)
{
    {T::fromMap(map)};
    {
        model.toMap()
        } -> std::same_as<Json>;
};

template<typename T>
struct IsOptional : std::false_type
{};

template<typename T>
struct IsOptional<std::optional<T>> : std::true_type
{};

template<typename T>
void readValue(FieldReader &reader, std::string_view key, std::size_t maxCount, T &target)
{
    if constexpr (std::is_same_v<T, bool>) {
        target = reader.boolean(key).value_or(target);
    } else if constexpr (std::is_same_v<T, int>) {
        target = reader.integer(key).value_or(target);
    } else if constexpr (std::is_same_v<T, double>) {
        target = reader.number(key).value_or(target);
    } else if constexpr (std::is_same_v<T, QString>) {
        target = reader.text(key).value_or(target);
    } else if constexpr (Enumeration<T>) {
        if (const Json *value = reader.find(key))
            target = *attemptToParseEnum<T>(*value, std::optional(target));
    } else if constexpr (std::is_same_v<T, ArgbColor>) {
        // A colour that cannot be read keeps the default rather than failing the document.
        if (const Json *value = reader.find(key))
            target = tryParseTavroloColor(*value).value_or(target);
    } else if constexpr (std::is_same_v<T, std::vector<QString>>) {
        if (reader.find(key) != nullptr)
            target = reader.textList(key);
    } else if constexpr (IsOptional<T>::value) {
        using Inner = typename T::value_type;
        if (reader.find(key) == nullptr)
            return;
        if constexpr (Enumeration<Inner>) {
            target = attemptToParseEnum<Inner>(*reader.find(key));
        } else {
            Inner inner{};
            readValue(reader, key, maxCount, inner);
            target = std::move(inner);
        }
    } else {
        using Element = typename T::value_type;
        static_assert(MapModel<Element>, "no reader for this member type");
        if (reader.find(key) != nullptr)
            target = reader.mapList<Element>(key, Element::fromMap, maxCount);
    }
}

template<typename T>
Json valueJson(const T &value)
{
    if constexpr (std::is_same_v<T, QString>) {
        return value.toStdString();
    } else if constexpr (Enumeration<T>) {
        return std::string(enumName(value));
    } else if constexpr (std::is_same_v<T, ArgbColor>) {
        return value.argb;
    } else if constexpr (std::is_same_v<T, std::vector<QString>>) {
        Json list = Json::array();
        for (const QString &text : value)
            list.push_back(text.toStdString());
        return list;
    } else if constexpr (MapModel<T>) {
        return value.toMap();
    } else if constexpr (requires { typename T::value_type; }) {
        Json list = Json::array();
        for (const auto &element : value)
            list.push_back(valueJson(element));
        return list;
    } else {
        // bool, int and double; a double is written as a real even when it holds a whole number.
        return value;
    }
}

template<typename T>
std::size_t valueHash(const T &value)
{
    if constexpr (std::is_same_v<T, double>) {
        return std::hash<double>{}(value == 0.0 ? 0.0 : value);
    } else if constexpr (std::is_same_v<T, QString>) {
        return qHash(value);
    } else if constexpr (Enumeration<T> || std::is_integral_v<T>) {
        return static_cast<std::size_t>(value);
    } else if constexpr (std::is_same_v<T, ArgbColor>) {
        return value.argb;
    } else if constexpr (IsOptional<T>::value) {
        return value ? hashCombine(1, valueHash(*value)) : 0;
    } else if constexpr (requires { typename T::value_type; }) {
        std::size_t seed = value.size();
        for (const auto &element : value)
            seed = hashCombine(seed, valueHash(element));
        return seed;
    } else {
        return qHash(value);
    }
}

/// Reads every readable descriptor of table from reader into model.
template<typename Owner, typename Table>
void readFields(FieldReader &reader, const Table &table, Owner &model)
{
    std::apply(
        [&](const auto &...spec) {
            (
                [&] {
                    if (spec.use != FieldUse::WriteOnly)
                        readValue(reader, spec.key, spec.maxCount, model.*(spec.member));
                }(),
                ...);
        },
        table);
}

/// Appends every writable descriptor of table to map, in table order.
template<typename Owner, typename Table>
void writeFields(const Table &table, const Owner &model, Json &map)
{
    std::apply(
        [&](const auto &...spec) {
            (
                [&] {
                    if (spec.use == FieldUse::ReadOnly)
                        return;
                    const auto &value = model.*(spec.member);
                    if constexpr (IsOptional<std::decay_t<decltype(value)>>::value) {
                        if (value)
                            map[std::string(spec.key)] = valueJson(*value);
                    } else {
                        map[std::string(spec.key)] = valueJson(value);
                    }
                }(),
                ...);
        },
        table);
}

/// An order-dependent hash of every member the table names.
template<typename Owner, typename Table>
std::size_t hashFields(const Table &table, const Owner &model, std::size_t seed)
{
    std::apply(
        [&](const auto &...spec) {
            ((seed = hashCombine(seed, valueHash(model.*(spec.member)))), ...);
        },
        table);
    return seed;
}

/// A model read by its table alone.
template<typename Owner, typename Table>
ReadResult<Owner> readModel(const Json &map, const Table &table)
{
    if (!map.is_object())
        return common::Failure{notAMapError(map)};
    FieldReader reader(map);
    Owner model{};
    readFields(reader, table, model);
    if (reader.failure())
        return common::Failure{*reader.failure()};
    return model;
}

/// {"view": name} followed by the table's keys.
template<typename Owner, typename Table>
Json presentationMap(std::string_view view, const Table &table, const Owner &model)
{
    Json map = Json::object();
    map["view"] = std::string(view);
    writeFields(table, model, map);
    return map;
}

} // namespace tavrolo::widget_spec::internal
