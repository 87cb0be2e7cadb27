#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <type_traits>
#include <utility>
#include <variant>

namespace tavrolo::common {

/// The value of a use case that succeeded. Success<> (no value) is what write use cases return.
template<typename T = void>
struct Success
{
    T data;
};

template<>
struct Success<void>
{};

template<typename T>
Success(T) -> Success<T>;

/// The typed failure of a use case.
template<typename F>
struct Failure
{
    F error;
};

template<typename F>
Failure(F) -> Failure<F>;

/// The one success without a value.
inline constexpr Success<void> noValueSuccess{};

namespace detail {

// "Or nothing" of a value that may itself already be optional: a failure whose error is
// nothing reads as nothing, not as a present empty optional.
template<typename T>
struct OrNull
{
    using type = std::optional<T>;
};

template<typename T>
struct OrNull<std::optional<T>>
{
    using type = std::optional<T>;
};

template<>
struct OrNull<void>
{
    using type = std::optional<std::monostate>;
};

template<typename T>
using OrNullT = typename OrNull<T>::type;

template<typename T, typename Fn>
decltype(auto) callWith(Fn &&fn, const Success<T> &success)
{
    if constexpr (std::is_void_v<T>) {
        return std::invoke(std::forward<Fn>(fn));
    } else {
        return std::invoke(std::forward<Fn>(fn), success.data);
    }
}

template<typename T, typename Fn>
decltype(auto) callWith(Fn &&fn, Success<T> &&success)
{
    if constexpr (std::is_void_v<T>) {
        return std::invoke(std::forward<Fn>(fn));
    } else {
        return std::invoke(std::forward<Fn>(fn), std::move(success.data));
    }
}

template<typename T, typename Fn>
using SuccessCallResult = decltype(callWith<T>(std::declval<Fn>(), std::declval<Success<T>>()));

} // namespace detail

/// Either a Success carrying the value or a Failure carrying the use case's failure value.
/// Results have no equality: callers dispatch on the case with when().
template<typename T, typename F>
class Result final
{
public:
    using ValueType = T;
    using FailureType = F;

    Result(Success<T> success) // NOLINT(google-explicit-constructor): a Success is a Result
        : m_value(std::in_place_index<0>, std::move(success))
    {}

    Result(Failure<F> failure) // NOLINT(google-explicit-constructor): a Failure is a Result
        : m_value(std::in_place_index<1>, std::move(failure))
    {}

    /// Lets `return Success{"text"}` or `return Failure{code}` convert to the declared types.
    template<typename U>

    requires(!std::is_void_v<T> && !std::same_as<U, T> && std::constructible_from<T, U>)
        Result(Success<U> success) // NOLINT(google-explicit-constructor)
        : Result(Success<T>{T(std::move(success.data))})
    {}

    template<typename E>

    requires(!std::same_as<E, F> && std::constructible_from<F, E>)
        Result(Failure<E> failure) // NOLINT(google-explicit-constructor)
        : Result(Failure<F>{F(std::move(failure.error))})
    {}

    [[nodiscard]] bool isSuccess() const { return m_value.index() == 0; }

    [[nodiscard]] bool isFailure() const { return m_value.index() == 1; }

    /// The value of a Success; nothing for a Failure and for a success without a value.
    [[nodiscard]] detail::OrNullT<T> dataOrNull() const
    {
        if constexpr (std::is_void_v<T>) {
            return std::nullopt;
        } else {
            if (!isSuccess()) {
                return std::nullopt;
            }
            return std::get<0>(m_value).data;
        }
    }

    /// The error of a Failure; nothing for a Success (and for a Failure whose error is nothing).
    [[nodiscard]] detail::OrNullT<F> errorOrNull() const
    {
        if (!isFailure()) {
            return std::nullopt;
        }
        return std::get<1>(m_value).error;
    }

    /// Calls exactly one of the callbacks, synchronously, and returns what it returned:
    /// onSuccess with the data (no argument for a success without a value), onFailure with the
    /// error. The return value may itself be a task.
    template<typename OnSuccess, typename OnFailure>
    decltype(auto) when(OnSuccess &&onSuccess, OnFailure &&onFailure) const &
    {
        using R = detail::SuccessCallResult<T, OnSuccess>;
        static_assert(std::is_convertible_v<std::invoke_result_t<OnFailure, const F &>, R>,
                      "both callbacks of when() must return the same type");
        if (isSuccess()) {
            return static_cast<R>(
                detail::callWith<T>(std::forward<OnSuccess>(onSuccess), std::get<0>(m_value)));
        }
        return static_cast<R>(
            std::invoke(std::forward<OnFailure>(onFailure), std::get<1>(m_value).error));
    }

    template<typename OnSuccess, typename OnFailure>
    decltype(auto) when(OnSuccess &&onSuccess, OnFailure &&onFailure) &&
    {
        using R = detail::SuccessCallResult<T, OnSuccess>;
        static_assert(std::is_convertible_v<std::invoke_result_t<OnFailure, F &&>, R>,
                      "both callbacks of when() must return the same type");
        if (isSuccess()) {
            return static_cast<R>(detail::callWith<T>(std::forward<OnSuccess>(onSuccess),
                                                      std::get<0>(std::move(m_value))));
        }
        return static_cast<R>(
            std::invoke(std::forward<OnFailure>(onFailure), std::get<1>(std::move(m_value)).error));
    }

private:
    std::variant<Success<T>, Failure<F>> m_value;
};

} // namespace tavrolo::common
