#pragma once

#include "support/scoped_time.h"
#include "tavrolo_ui_library/widget_spec/model_read_error.h"

namespace tavrolo::widget_spec::testing {

using tavrolo::testing::ScopedNow;
using tavrolo::testing::ScopedTimeZone;

inline Json parseJson(const char *text)
{
    return Json::parse(text);
}

} // namespace tavrolo::widget_spec::testing
