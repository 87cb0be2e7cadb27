#pragma once

#include "core/widget_spec/model_read_error.h"

#include <QString>

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

namespace tavrolo::widget_spec {

/// A name given as a template argument ("GraphType").
template<std::size_t Size>
struct FixedName
{
    char text[Size]{};

    // Implicit, so that a string literal stands for it.
    constexpr FixedName(const char (&name)[Size])
    {
        for (std::size_t i = 0; i < Size; ++i)
            text[i] = name[i];
    }

    [[nodiscard]] constexpr std::string_view view() const { return {text, Size - 1}; }
};

/// An enumeration's type name and the names of its values, in declaration order.
template<FixedName TypeName, FixedName... Names>
struct EnumNames
{
    static constexpr std::string_view typeName = TypeName.view();
    static constexpr std::array<std::string_view, sizeof...(Names)> names = {Names.view()...};
};

/// Names of an enumeration's values in declaration order, specialised beside each enumeration:
///   template <> struct EnumInfo<GraphType> : EnumNames<"GraphType", "line", ...> {};
/// The values must be numbered 0, 1, 2, … in the same order.
template<typename E>
struct EnumInfo;

template<typename E>
inline constexpr std::size_t enumCount = EnumInfo<E>::names.size();

/// The name a value is stored under in JSON ("line").
template<typename E>
[[nodiscard]] constexpr std::string_view enumName(E value)
{
    return EnumInfo<E>::names[static_cast<std::size_t>(value)];
}

/// The type-qualified text form of a value ("GraphType.line").
template<typename E>
[[nodiscard]] QString enumTextForm(E value)
{
    const std::string_view type = EnumInfo<E>::typeName;
    const std::string_view name = enumName(value);
    return QString::fromUtf8(type.data(), static_cast<qsizetype>(type.size())) + QLatin1Char('.')
           + QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
}

/// Every value of an enumeration in declaration order.
template<typename E>
[[nodiscard]] constexpr std::array<E, enumCount<E>> enumValues()
{
    std::array<E, enumCount<E>> values{};
    for (std::size_t i = 0; i < values.size(); ++i)
        values[i] = static_cast<E>(i);
    return values;
}

/// The lenient enumeration reader of the models: an absent (or null) value gives the default;
/// a text matches, in the order of `values`, either a value's type-qualified form whole
/// ("GraphType.bar") or, by its part after the last ".", the value's name. Case-sensitive, no
/// trimming; anything else gives the default. Never fails.
template<typename E>
[[nodiscard]] std::optional<E> attemptToParseEnum(const Json &value,
                                                  std::span<const E> values,
                                                  std::optional<E> defaultValue = std::nullopt)
{
    // Only a text can match: the text form of a number, boolean, list or map never equals or
    // ends in ".name" of an identifier.
    if (!value.is_string())
        return defaultValue;
    const std::string &text = value.get_ref<const std::string &>();
    const std::size_t dot = text.rfind('.');
    const std::string_view lastPart =
        dot == std::string::npos ? std::string_view(text) : std::string_view(text).substr(dot + 1);
    const std::string_view typeName = EnumInfo<E>::typeName;
    for (const E candidate : values) {
        const std::string_view name = enumName(candidate);
        const bool wholeMatches = text.size() == typeName.size() + 1 + name.size()
                                  && text.starts_with(typeName) && text[typeName.size()] == '.'
                                  && text.ends_with(name);
        if (wholeMatches || lastPart == name)
            return candidate;
    }
    return defaultValue;
}

template<typename E>
[[nodiscard]] std::optional<E> attemptToParseEnum(const Json &value,
                                                  std::optional<E> defaultValue = std::nullopt)
{
    static constexpr auto all = enumValues<E>();
    return attemptToParseEnum<E>(value, std::span<const E>(all), defaultValue);
}

} // namespace tavrolo::widget_spec
