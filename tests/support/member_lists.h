#pragma once

#include <QStringList>

#include <functional>

namespace tavrolo::testing {

/// The text member of each item, in the items' order.
template<typename Items, typename Member>
QStringList membersOf(const Items &items, Member member)
{
    QStringList texts;
    for (const auto &item : items)
        texts << std::invoke(member, item);
    return texts;
}

} // namespace tavrolo::testing
