#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tavrolo::common {

/// A summary value held as itself, as the training model holds it.
template<typename T>
using PlainValue = T;

/// The summary values that a training session, each of its sub-sessions and each lap hold
/// alike. `Slot` wraps each value: the model holds it plainly (empty or zero when unknown), a
/// stored row as std::optional (NULL when unknown).
template<template<typename> typename Slot>
struct SessionSummaryValues
{
    Slot<QString> notes{};
    /// How the part ended, as the source gives it (a FIT lap trigger number as text,
    /// "intervals_icu").
    Slot<QString> triggerMethod{};
    /// Kilocalories.
    Slot<std::int64_t> caloriesTotal{};
    /// Metres.
    Slot<double> totalDistance{};
    /// Seconds per kilometre.
    Slot<double> paceAverage{};
    Slot<double> altitudeAverage{};
    Slot<double> altitudeMax{};
    Slot<double> altitudeMin{};
    Slot<double> ascentTotal{};
    Slot<double> descentTotal{};
    Slot<double> cadenceAverage{};
    Slot<double> cadenceMax{};
    Slot<double> speedMax{};
    Slot<double> speedAvg{};
    Slot<double> powerAverage{};
    Slot<double> powerMax{};
    Slot<std::int64_t> stepsTotal{};
    Slot<std::int64_t> stridesTotal{};
    Slot<double> strideLengthAverage{};
    Slot<std::int64_t> hrAverage{};
    Slot<std::int64_t> hrMax{};
};

using PlainSessionSummary = SessionSummaryValues<PlainValue>;

/// One summary value: its member, its column, the key of a stored row's JSON form and the key
/// of the model's map form. Its kind follows from the member's type.
template<typename Member>
struct SessionSummaryField
{
    Member member;
    const char *sqlName;
    const char *rowKey;
    const char *mapKey;
};

// Spelled out for compilers without deduction from an aggregate's members (clang before 17,
// which clang-tidy runs on).
template<typename Member>
SessionSummaryField(Member, const char *, const char *, const char *)
    -> SessionSummaryField<Member>;

/// The one table of the summary values, over either form of them (`Summary` is a
/// SessionSummaryValues). Sessions and sub-sessions store the columns in this order.
template<typename Summary>
constexpr auto sessionSummaryFields()
{
    using S = Summary;
    return std::tuple{
        SessionSummaryField{&S::notes, "notes", "notes", "notes"},
        SessionSummaryField{&S::triggerMethod, "trigger_method", "triggerMethod", "trigger_method"},
        SessionSummaryField{&S::caloriesTotal, "calories_total", "caloriesTotal", "calories"},
        SessionSummaryField{&S::totalDistance, "total_distance", "totalDistance", "distance"},
        SessionSummaryField{&S::paceAverage, "pace_average", "paceAverage", "pace_average"},
        SessionSummaryField{
            &S::altitudeAverage, "altitude_average", "altitudeAverage", "altitude_average"},
        SessionSummaryField{&S::altitudeMax, "altitude_max", "altitudeMax", "altitude_max"},
        SessionSummaryField{&S::altitudeMin, "altitude_min", "altitudeMin", "altitude_min"},
        SessionSummaryField{&S::ascentTotal, "ascent_total", "ascentTotal", "ascent_total"},
        SessionSummaryField{&S::descentTotal, "descent_total", "descentTotal", "descent_total"},
        SessionSummaryField{
            &S::cadenceAverage, "cadence_average", "cadenceAverage", "cadence_average"},
        SessionSummaryField{&S::cadenceMax, "cadence_max", "cadenceMax", "cadence_max"},
        SessionSummaryField{&S::speedMax, "speed_max", "speedMax", "speed_max"},
        SessionSummaryField{&S::speedAvg, "speed_avg", "speedAvg", "speed_avg"},
        SessionSummaryField{&S::powerAverage, "power_average", "powerAverage", "power_average"},
        SessionSummaryField{&S::powerMax, "power_max", "powerMax", "power_max"},
        SessionSummaryField{&S::stepsTotal, "steps_total", "stepsTotal", "steps_total"},
        SessionSummaryField{&S::stridesTotal, "strides_total", "stridesTotal", "strides_total"},
        SessionSummaryField{&S::strideLengthAverage,
                            "stride_length_average",
                            "strideLengthAverage",
                            "stride_length_average"},
        SessionSummaryField{&S::hrAverage, "hr_average", "hrAverage", "hr_average"},
        SessionSummaryField{&S::hrMax, "hr_max", "hrMax", "hr_max"},
    };
}

inline constexpr std::size_t sessionSummaryFieldCount =
    std::tuple_size_v<decltype(sessionSummaryFields<PlainSessionSummary>())>;

/// Calls fn(field) for each summary field of `Summary`, in table order.
template<typename Summary, typename Fn>
constexpr void forEachSessionSummaryField(Fn &&fn)
{
    std::apply([&](const auto &...fields) { (fn(fields), ...); }, sessionSummaryFields<Summary>());
}

/// Calls fn(targetMember, sourceMember) for each summary value, pairing the members of two
/// forms of the summary.
template<typename Target, typename Source, typename Fn>
constexpr void forEachSessionSummaryPair(Fn &&fn)
{
    constexpr auto targets = sessionSummaryFields<Target>();
    constexpr auto sources = sessionSummaryFields<Source>();
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (fn(std::get<I>(targets).member, std::get<I>(sources).member), ...);
    }
    (std::make_index_sequence<sessionSummaryFieldCount>{});
}

namespace detail {
template<typename Summary, typename T, typename Pick>
constexpr const char *findSessionSummaryName(T Summary::*member, Pick pick)
{
    const char *name = nullptr;
    forEachSessionSummaryField<Summary>([&](const auto &field) {
        if constexpr (std::is_same_v<decltype(field.member), T Summary::*>) {
            if (field.member == member)
                name = pick(field);
        }
    });
    return name;
}
} // namespace detail

/// The key of `member` in the model's map form; null for a member that is no summary value.
template<typename Summary, typename T>
constexpr const char *sessionSummaryMapKey(T Summary::*member)
{
    return detail::findSessionSummaryName(member, [](const auto &field) { return field.mapKey; });
}

/// The column of `member`; null for a member that is no summary value.
template<typename Summary, typename T>
constexpr const char *sessionSummarySqlName(T Summary::*member)
{
    return detail::findSessionSummaryName(member, [](const auto &field) { return field.sqlName; });
}

} // namespace tavrolo::common
