#pragma once

#include "runtime/tasks.h"
#include "support/await_task.h"

#include <QString>
#include <qcoro/qcorotask.h>

namespace tavrolo::testing {

/// The message of what the task threw, or empty when it finished.
template<typename T>
QString failureOf(QCoro::Task<T> task)
{
    try {
        (void)awaitTask(std::move(task));
    } catch (...) {
        return runtime::errorMessage();
    }
    return {};
}

} // namespace tavrolo::testing
