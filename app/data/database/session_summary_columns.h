#pragma once

#include "common/session_summary.h"
#include "data/database/column.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string_view>
#include <tuple>
#include <utility>

namespace tavrolo::database {

/// The summary values as a session, a sub-session and a lap store them: the shared summary
/// (common/session_summary.h) plus the duration in whole seconds. The rows of those three
/// tables derive from it.
struct StoredSessionSummary : common::SessionSummaryValues<std::optional>
{
    std::optional<std::int64_t> durationSeconds;
};

namespace detail {
template<typename Member>
constexpr auto summaryColumn(const common::SessionSummaryField<Member> &field)
{
    return column(field.member, field.sqlName, field.rowKey);
}
} // namespace detail

/// The summary columns: the shared summary's fields in their order, then the duration.
inline constexpr auto sessionSummaryColumns = std::tuple_cat(
    std::apply([](const auto &...fields) { return std::tuple{detail::summaryColumn(fields)...}; },
               common::sessionSummaryFields<common::SessionSummaryValues<std::optional>>()),
    std::tuple{
        column(&StoredSessionSummary::durationSeconds, "duration_seconds", "durationSeconds")});

inline constexpr std::size_t sessionSummaryColumnCount =
    std::tuple_size_v<std::remove_cvref_t<decltype(sessionSummaryColumns)>>;

/// The summary column names in declaration order.
inline constexpr auto sessionSummarySqlNames = std::apply(
    [](const auto &...columns) {
        return std::array<const char *, sessionSummaryColumnCount>{columns.sqlName...};
    },
    sessionSummaryColumns);

/// An order of the summary columns, as indexes into sessionSummaryColumns.
using SessionSummaryOrder = std::array<std::size_t, sessionSummaryColumnCount>;

/// One column placed just before another.
struct SummaryColumnMove
{
    std::string_view moved;
    std::string_view before;
};

namespace detail {
constexpr std::size_t summaryIndexOf(std::string_view sqlName)
{
    for (std::size_t i = 0; i < sessionSummarySqlNames.size(); ++i) {
        if (sqlName == sessionSummarySqlNames[i])
            return i;
    }
    // Fails the constant evaluation of the table declaration that names no summary column.
    throw "not a summary column";
}

constexpr void applyMove(SessionSummaryOrder &order, const SummaryColumnMove &move)
{
    const std::size_t moved = summaryIndexOf(move.moved);
    const std::size_t before = summaryIndexOf(move.before);
    SessionSummaryOrder result{};
    std::size_t next = 0;
    for (const std::size_t index : order) {
        if (index == before)
            result[next++] = moved;
        if (index != moved)
            result[next++] = index;
    }
    order = result;
}

template<typename Row, typename Owner, typename F>
constexpr Column<Row, F> asColumnOf(const Column<Owner, F> &summary)
{
    return {summary.member, summary.sqlName, summary.fieldName, summary.options};
}
} // namespace detail

/// The order of sessions and sub-sessions after the moves, applied one after the other.
constexpr SessionSummaryOrder
sessionSummaryOrder(std::initializer_list<SummaryColumnMove> moves = {})
{
    SessionSummaryOrder order{};
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    // The duration follows the trigger method, where the first release stored it.
    detail::applyMove(order, {"duration_seconds", "calories_total"});
    for (const SummaryColumnMove &move : moves)
        detail::applyMove(order, move);
    return order;
}

/// The summary columns as columns of `Row` (a row deriving from StoredSessionSummary), in
/// `Order`.
template<typename Row, SessionSummaryOrder Order = sessionSummaryOrder()>
constexpr auto sessionSummaryColumnsOf()
{
    static_assert(std::is_base_of_v<StoredSessionSummary, Row>);
    return [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        return std::tuple{detail::asColumnOf<Row>(std::get<Order[I]>(sessionSummaryColumns))...};
    }
    (std::make_index_sequence<sessionSummaryColumnCount>{});
}

} // namespace tavrolo::database
