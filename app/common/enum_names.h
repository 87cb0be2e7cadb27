#pragma once

#include <QString>
#include <QStringView>

#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

namespace tavrolo::common {

template<typename E>
struct EnumName
{
    E value;
    std::string_view name;
};

/// The stored names of an enum, in declaration order, and the enum's own type name (the
/// prefix of its full text form "Type.name").
template<typename E>
struct EnumNames
{
    std::string_view typeName;
    std::span<const EnumName<E>> values;

    /// The stored name of a value; empty for a value missing from the table.
    [[nodiscard]] QString nameOf(E value) const
    {
        for (const EnumName<E> &entry : values) {
            if (entry.value == value) {
                return QString::fromLatin1(entry.name.data(), qsizetype(entry.name.size()));
            }
        }
        return {};
    }

    /// "Type.name", the form some stored texts carry.
    [[nodiscard]] QString fullNameOf(E value) const
    {
        return QString::fromLatin1(typeName.data(), qsizetype(typeName.size())) + u'.'
               + nameOf(value);
    }
};

namespace detail {
/// The part of text after its last ".", or the whole text.
[[nodiscard]] QStringView shortEnumName(QStringView text);
[[nodiscard]] bool equalsLatin1(QStringView text, std::string_view latin1);
} // namespace detail

/// The first value whose full text form equals text or whose name equals the part of text
/// after its last "." ("X.pace" and "pace" read pace); otherwise the default. An empty text
/// gives the default.
template<typename E>
[[nodiscard]] std::optional<E>
attemptToParseEnum(QStringView text,
                   const EnumNames<E> &names,
                   std::type_identity_t<std::optional<E>> defaultValue = std::nullopt)
{
    if (text.isEmpty()) {
        return defaultValue;
    }
    // The full form "Type.name" has the value's name after its last dot, so comparing the
    // short name covers both forms (and any other prefix).
    const QStringView shortName = detail::shortEnumName(text);
    for (const EnumName<E> &entry : names.values) {
        if (detail::equalsLatin1(shortName, entry.name)) {
            return entry.value;
        }
    }
    return defaultValue;
}

} // namespace tavrolo::common
