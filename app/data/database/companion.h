#pragma once

#include "data/database/table_definition.h"

#include <optional>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tavrolo::database {

/// A companion's value of one column: absent (not written) or present. The value of a
/// nullable column is a std::optional, so only those can be present with NULL.
template<typename F>
class Value final
{
public:
    Value() = default;

    explicit Value(F value)
        : m_value(std::move(value))
    {}

    static Value absent() { return {}; }

    [[nodiscard]] bool isPresent() const { return m_value.has_value(); }

    /// Only when present.
    [[nodiscard]] const F &get() const { return *m_value; }

    bool operator==(const Value &) const = default;

private:
    std::optional<F> m_value;
};

namespace detail {
template<TableDefinition D, std::size_t... I>
auto companionValues(std::index_sequence<I...>)
    -> std::tuple<Value<typename std::remove_cvref_t<decltype(std::get<I>(D::columns))>::Field>...>;

template<TableDefinition D>
using CompanionValues = decltype(companionValues<D>(std::make_index_sequence<columnCount<D>>{}));
} // namespace detail

/// A partial row for inserts and updates: one present-or-absent value per column. Build it
/// with set(); what is not set stays absent.
template<TableDefinition D>
class Companion
{
public:
    using Definition = D;
    using Row = typename D::Row;

    Companion() = default;

    /// The insert form: every column required on insert present with the row's value, every
    /// other column absent (set() the ones to write).
    static Companion insert(const Row &row) { return fromRow(row, true); }

    /// Every column present with the row's value, NULLs included: an upsert of it overwrites
    /// the whole stored row.
    static Companion wholeRow(const Row &row) { return fromRow(row, false); }

    /// Makes the column of `member` present with `value` (std::nullopt writes NULL).
    template<typename F>
    Companion &set(F Row::*member, std::type_identity_t<F> value)
    {
        requireColumn(member);
        forEachSlot(m_values, [&]<typename C>(const C &column, auto &slot) {
            if constexpr (std::is_same_v<typename C::Field, F>) {
                if (column.member == member)
                    slot = Value<F>(std::move(value));
            }
        });
        return *this;
    }

    /// Makes the column of `member` absent again.
    template<typename F>
    Companion &unset(F Row::*member)
    {
        requireColumn(member);
        forEachSlot(m_values, [&]<typename C>(const C &column, auto &slot) {
            if constexpr (std::is_same_v<typename C::Field, F>) {
                if (column.member == member)
                    slot = Value<F>();
            }
        });
        return *this;
    }

    template<typename F>
    [[nodiscard]] Value<F> get(F Row::*member) const
    {
        requireColumn(member);
        Value<F> result;
        forEachSlot(m_values, [&]<typename C>(const C &column, const auto &slot) {
            if constexpr (std::is_same_v<typename C::Field, F>) {
                if (column.member == member)
                    result = slot;
            }
        });
        return result;
    }

    /// Calls fn(column, value) for each column in column order.
    template<typename Fn>
    void forEachValue(Fn &&fn) const
    {
        forEachSlot(m_values, fn);
    }

    /// SQLite's row id; only tables without an INTEGER key have it, and nothing sets it.
    [[nodiscard]] const Value<std::int64_t> &rowid() const { return m_rowid; }

    Companion &setRowid(std::int64_t rowid) requires(hasRowIdValue<D>())
    {
        m_rowid = Value<std::int64_t>(rowid);
        return *this;
    }

    bool operator==(const Companion &) const = default;

private:
    // A row member without a column declaration is a programming error, not a silent no-op.
    template<typename F>
    static void requireColumn(F Row::*member)
    {
        if (columnIndexOf<D>(member) < 0)
            throw std::logic_error("the member is not a declared column of the table");
    }

    static Companion fromRow(const Row &row, bool requiredOnly)
    {
        Companion companion;
        forEachSlot(companion.m_values, [&]<typename C>(const C &column, auto &slot) {
            if (!requiredOnly || isRequiredOnInsert<D>(column))
                slot = Value<typename C::Field>(row.*column.member);
        });
        return companion;
    }

    // The value is passed by reference rather than by its index, so a generic fn is
    // instantiated once per distinct column type, not once per column.
    template<typename Values, typename Fn>
    static void forEachSlot(Values &values, Fn &&fn)
    {
        [&]<std::size_t... I>(std::index_sequence<I...>)
        {
            (fn(std::get<I>(D::columns), std::get<I>(values)), ...);
        }
        (std::make_index_sequence<columnCount<D>>{});
    }

    detail::CompanionValues<D> m_values;
    Value<std::int64_t> m_rowid;
};

} // namespace tavrolo::database
