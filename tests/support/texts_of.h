#pragma once

#include <QStringList>

#include <functional>

namespace tavrolo::testing {

/// One text per item, in the items' order (a member, a getter or a lambda picks it): what a test
/// compares a listed result with.
template<typename Items, typename Text>
QStringList textsOf(const Items &items, Text text)
{
    QStringList texts;
    for (const auto &item : items)
        texts << std::invoke(text, item);
    return texts;
}

} // namespace tavrolo::testing
