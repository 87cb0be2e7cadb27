#pragma once

#include "runtime/tasks.h"

#include <qcoro/qcorotask.h>

#include <iterator>
#include <vector>

namespace tavrolo::sleep::internal {

/// The parts that already started tasks give, joined in the tasks' order. Every task is
/// awaited before the first failure is passed on, so none is left running unattended.
template<typename T>
QCoro::Task<std::vector<T>> joinedParts(std::vector<QCoro::Task<std::vector<T>>> parts)
{
    std::vector<std::vector<T>> done = co_await runtime::awaitEvery(std::move(parts));
    std::vector<T> joined;
    for (std::vector<T> &items : done)
        joined.insert(joined.end(),
                      std::make_move_iterator(items.begin()),
                      std::make_move_iterator(items.end()));
    co_return joined;
}

} // namespace tavrolo::sleep::internal
