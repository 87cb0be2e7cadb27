#pragma once

#include "core/widget_spec/model_read_error.h"

namespace tavrolo::widget_spec {

/// The map form (`toMap()`) of each item, in order, as a JSON list.
template<typename Items>
[[nodiscard]] Json toMapList(const Items &items)
{
    Json list = Json::array();
    for (const auto &item : items)
        list.push_back(item.toMap());
    return list;
}

} // namespace tavrolo::widget_spec
