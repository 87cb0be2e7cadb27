#pragma once

#include <qcoro/qcorotask.h>

namespace tavrolo::common {

/// The parameter of use cases that take no input.
struct NoParams
{};

/// One operation of the application: call(params) completes with the value.
template<typename T, typename P>
class UseCase
{
public:
    using ValueType = T;
    using ParamsType = P;

    virtual ~UseCase() = default;

    [[nodiscard]] virtual QCoro::Task<T> call(P params) = 0;
};

} // namespace tavrolo::common
