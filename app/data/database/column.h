#pragma once

#include "common/optional_traits.h"
#include "data/database/field_traits.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace tavrolo::database {

/// A column default as written into the schema.
struct ColumnDefault
{
    enum class Kind { None, Integer, Real, Text, CurrentTime };

    Kind kind = Kind::None;
    std::int64_t integer = 0;
    double real = 0;
    const char *text = nullptr;

    [[nodiscard]] constexpr bool isSet() const { return kind != Kind::None; }

    static constexpr ColumnDefault none() { return {}; }

    static constexpr ColumnDefault of(std::int64_t value)
    {
        return {Kind::Integer, value, 0, nullptr};
    }

    /// A boolean default is stored as 1 or 0.
    static constexpr ColumnDefault of(bool value) { return of(std::int64_t{value ? 1 : 0}); }

    static constexpr ColumnDefault of(double value) { return {Kind::Real, 0, value, nullptr}; }

    static constexpr ColumnDefault of(const char *value) { return {Kind::Text, 0, 0, value}; }

    /// The time of the insert, in whole unix seconds.
    static constexpr ColumnDefault currentTime() { return {Kind::CurrentTime, 0, 0, nullptr}; }
};

/// What a column declares beyond its name and type.
struct ColumnOptions
{
    /// Written verbatim after NULL/NOT NULL and the default: "REFERENCES devices (id)".
    const char *constraints = nullptr;
    ColumnDefault defaultValue = {};
    /// An INTEGER primary key numbered by SQLite; written "PRIMARY KEY AUTOINCREMENT".
    bool autoIncrement = false;
    /// The key in the row's JSON form when it is not the field name.
    const char *jsonKey = nullptr;
};

using common::OptionalTraits;

/// One column: the row field it maps to, its names and its declaration. A nullable column
/// is a std::optional field; its kind follows from the field's value type.
template<typename Row, typename F>
struct Column
{
    using RowType = Row;
    using Field = F;
    using ValueType = typename OptionalTraits<F>::Value;
    using Traits = FieldTraits<ValueType>;

    static constexpr bool nullable = OptionalTraits<F>::isOptional;
    static constexpr ValueKind kind = Traits::kind;

    F Row::*member = nullptr;
    const char *sqlName = nullptr;
    const char *fieldName = nullptr;
    ColumnOptions options = {};

    [[nodiscard]] constexpr const char *jsonKey() const
    {
        return options.jsonKey ? options.jsonKey : fieldName;
    }

    [[nodiscard]] constexpr bool hasDefault() const { return options.defaultValue.isSet(); }
};

/// Declares a column: column(&DeviceEntity::serialNumber, "serial_number", "serialNumber").
template<typename Row, typename F>
constexpr Column<Row, F>
column(F Row::*member, const char *sqlName, const char *fieldName, ColumnOptions options = {})
{
    return {member, sqlName, fieldName, options};
}

/// The column names of a primary or unique key, in key order (unused slots stay null).
struct Key
{
    std::array<const char *, 6> columns{};

    [[nodiscard]] constexpr std::size_t size() const
    {
        std::size_t count = 0;
        while (count < columns.size() && columns[count])
            ++count;
        return count;
    }
};

} // namespace tavrolo::database
