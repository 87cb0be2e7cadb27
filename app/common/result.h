#pragma once

// Type traits only, no <concepts>: moc fails on that header, and headers it reads include this.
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

template<typename T>
inline constexpr bool isResultPart = false;

template<typename T>
inline constexpr bool isResultPart<Success<T>> = true;

template<typename T>
inline constexpr bool isResultPart<Failure<T>> = true;

template<typename U, typename R>
inline constexpr bool isResultOrPart =
    std::is_same_v<std::remove_cvref_t<U>, R> || isResultPart<std::remove_cvref_t<U>>;

// A value that converts to T and is not itself a Result or one of its parts.
template<typename U, typename T, typename R>
concept BareValueOf = std::is_convertible_v<U, T> && !isResultOrPart<U, R>;

template<typename T>
concept NotVoid = !std::is_void_v<T>;

} // namespace detail

/// Either a Success carrying the value or a Failure carrying the use case's failure value.
/// Results have no equality: callers dispatch on the case with when(), or test the case and
/// read its side as codecs do (`if (!result) return Failure{result.error()};`).
template<typename T, typename F>
class Result final
{
public:
    using ValueType = T;
    using FailureType = F;

    /// A success without a value: what `return {};` gives in a function that returns one.
    Result()

        requires(std::is_void_v<T>)
        : Result(Success<void>{})
    {}

    /// A bare value is a Success: `return value;`.
    template<detail::BareValueOf<T, Result> U>
    Result(U &&value) // NOLINT(google-explicit-constructor): a value is a Success
        : m_value(std::in_place_index<0>, Success<T>{T(std::forward<U>(value))})
    {}

    Result(Success<T> success) // NOLINT(google-explicit-constructor): a Success is a Result
        : m_value(std::in_place_index<0>, std::move(success))
    {}

    Result(Failure<F> failure) // NOLINT(google-explicit-constructor): a Failure is a Result
        : m_value(std::in_place_index<1>, std::move(failure))
    {}

    /// Lets `return Success{"text"}` or `return Failure{code}` convert to the declared types.
    template<typename U>

    requires(!std::is_void_v<T> && !std::is_same_v<U, T> && std::is_constructible_v<T, U>)
        Result(Success<U> success) // NOLINT(google-explicit-constructor)
        : Result(Success<T>{T(std::move(success.data))})
    {}

    template<typename E>

    requires(!std::is_same_v<E, F> && std::is_constructible_v<F, E>)
        Result(Failure<E> failure) // NOLINT(google-explicit-constructor)
        : Result(Failure<F>{F(std::move(failure.error))})
    {}

    [[nodiscard]] bool isSuccess() const { return m_value.index() == 0; }

    [[nodiscard]] bool isFailure() const { return m_value.index() == 1; }

    explicit operator bool() const { return isSuccess(); }

    /// The value of a Success. Reading it from a Failure throws std::bad_variant_access.
    template<detail::NotVoid U = T>
    [[nodiscard]] const U &value() const &
    {
        return std::get<0>(m_value).data;
    }

    template<detail::NotVoid U = T>
    [[nodiscard]] U &value() &
    {
        return std::get<0>(m_value).data;
    }

    template<detail::NotVoid U = T>
    [[nodiscard]] U &&value() &&
    {
        return std::get<0>(std::move(m_value)).data;
    }

    template<detail::NotVoid U = T>
    [[nodiscard]] const U &operator*() const &
    {
        return value();
    }

    template<detail::NotVoid U = T>
    [[nodiscard]] U &operator*() &
    {
        return value();
    }

    template<detail::NotVoid U = T>
    [[nodiscard]] U &&operator*() &&
    {
        return std::move(*this).value();
    }

    template<detail::NotVoid U = T>
    [[nodiscard]] const U *operator->() const
    {
        return &value();
    }

    template<detail::NotVoid U = T>
    [[nodiscard]] U *operator->()
    {
        return &value();
    }

    /// The error of a Failure. Reading it from a Success throws std::bad_variant_access.
    [[nodiscard]] const F &error() const & { return std::get<1>(m_value).error; }

    [[nodiscard]] F &error() & { return std::get<1>(m_value).error; }

    [[nodiscard]] F &&error() && { return std::get<1>(std::move(m_value)).error; }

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

    /// A Success of fn(value) (fn() for a success without a value); a Failure passes unchanged.
    template<typename Fn>
    auto map(Fn &&fn) const &
    {
        return mapped(*this, std::forward<Fn>(fn));
    }

    template<typename Fn>
    auto map(Fn &&fn) &&
    {
        return mapped(std::move(*this), std::forward<Fn>(fn));
    }

    /// fn(value) for a Success, where fn returns a Result with the same failure type; a Failure
    /// passes unchanged. Chains steps that can each fail.
    template<typename Fn>
    auto andThen(Fn &&fn) const &
    {
        return chained(*this, std::forward<Fn>(fn));
    }

    template<typename Fn>
    auto andThen(Fn &&fn) &&
    {
        return chained(std::move(*this), std::forward<Fn>(fn));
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
    template<typename Self, typename Fn>
    static auto mapped(Self &&self, Fn &&fn)
    {
        using U = std::remove_cvref_t<decltype(detail::callWith<T>(
            std::forward<Fn>(fn), std::get<0>(std::forward<Self>(self).m_value)))>;
        if (self.isFailure()) {
            return Result<U, F>(Failure<F>{std::get<1>(std::forward<Self>(self).m_value).error});
        }
        if constexpr (std::is_void_v<U>) {
            detail::callWith<T>(std::forward<Fn>(fn),
                                std::get<0>(std::forward<Self>(self).m_value));
            return Result<U, F>();
        } else {
            return Result<U, F>(Success<U>{detail::callWith<T>(
                std::forward<Fn>(fn), std::get<0>(std::forward<Self>(self).m_value))});
        }
    }

    template<typename Self, typename Fn>
    static auto chained(Self &&self, Fn &&fn)
    {
        using Next = std::remove_cvref_t<decltype(detail::callWith<T>(
            std::forward<Fn>(fn), std::get<0>(std::forward<Self>(self).m_value)))>;
        if (self.isFailure()) {
            return Next(Failure<F>{std::get<1>(std::forward<Self>(self).m_value).error});
        }
        return Next(detail::callWith<T>(std::forward<Fn>(fn),
                                        std::get<0>(std::forward<Self>(self).m_value)));
    }

    std::variant<Success<T>, Failure<F>> m_value;
};

} // namespace tavrolo::common
