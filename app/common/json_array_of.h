#pragma once

#include <functional>

namespace tavrolo::common {

/// A JSON array of the items in order, each as `write` gives it: a member such as
/// `&TavroloFilter::toMap` or `&QString::toStdString`, or a function of one item.
template<typename Json, typename Items, typename Write>
[[nodiscard]] Json jsonArrayOf(const Items &items, Write write)
{
    Json list = Json::array();
    for (const auto &item : items)
        list.push_back(std::invoke(write, item));
    return list;
}

} // namespace tavrolo::common
