#pragma once

#include "support/scoped_time.h"
#include "tavrolo_ui_library/widget_spec/model_read_error.h"

#include <iterator>
#include <random>

namespace tavrolo::widget_spec::testing {

using tavrolo::testing::ScopedNow;
using tavrolo::testing::ScopedTimeZone;

inline Json parseJson(const char *text)
{
    return Json::parse(text);
}

/// A random value inside `document` (maps and lists included, the document itself too): a walk
/// down at most `maxDepth` levels that stops early one time in `stopOneIn` at each level.
inline Json *randomNode(Json &document, std::mt19937 &random, int maxDepth, unsigned stopOneIn)
{
    Json *node = &document;
    for (int depth = 0;
         depth < maxDepth && (node->is_object() || node->is_array()) && !node->empty();
         ++depth) {
        if (random() % stopOneIn == 0)
            break;
        auto it = node->begin();
        std::advance(it, static_cast<long>(random() % node->size()));
        node = &*it;
    }
    return node;
}

} // namespace tavrolo::widget_spec::testing
