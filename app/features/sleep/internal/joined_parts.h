#pragma once

#include <qcoro/qcorotask.h>

#include <exception>
#include <iterator>
#include <vector>

namespace tavrolo::sleep::internal {

/// The parts that already started tasks give, joined in the tasks' order. Every task is
/// awaited before the first failure is passed on, so none is left running unattended.
template<typename T>
QCoro::Task<std::vector<T>> joinedParts(std::vector<QCoro::Task<std::vector<T>>> parts)
{
    std::vector<T> joined;
    std::exception_ptr failure;
    for (QCoro::Task<std::vector<T>> &part : parts) {
        try {
            std::vector<T> items = co_await std::move(part);
            joined.insert(joined.end(),
                          std::make_move_iterator(items.begin()),
                          std::make_move_iterator(items.end()));
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    }
    if (failure)
        std::rethrow_exception(failure);
    co_return joined;
}

} // namespace tavrolo::sleep::internal
