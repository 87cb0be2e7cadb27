#pragma once

#include "common/date_time.h"

#include <QStringView>

namespace tavrolo::polar_import {

/// An ISO-8601 duration ("PT1H2M3.5S", "-PT30M", "P1DT2H") with millisecond resolution for
/// the seconds; zero for empty text. Values need not be normalised (PT90M is 90 minutes).
[[nodiscard]] common::Microseconds parseDuration(QStringView text);

} // namespace tavrolo::polar_import
