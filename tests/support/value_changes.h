#pragma once

#include <QHash>

#include <gtest/gtest.h>

#include <cstddef>

namespace tavrolo::testing {

/// One change of a value's field, named for the failure trace.
template<typename T>
struct ValueChange
{
    const char *name = nullptr;
    void (*change)(T &) = nullptr;
};

/// Each change turns a copy of `value` into one that compares unequal and hashes otherwise.
template<typename T, std::size_t N>
void expectEachChangeTells(const T &value, const ValueChange<T> (&changes)[N])
{
    for (const ValueChange<T> &change : changes) {
        SCOPED_TRACE(change.name);
        T changed = value;
        change.change(changed);
        EXPECT_NE(value, changed);
        EXPECT_NE(qHash(value), qHash(changed));
    }
}

} // namespace tavrolo::testing
