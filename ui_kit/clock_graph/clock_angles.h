#pragma once

#include "common/date_time.h"
#include "common/local_calendar.h"
#include "core/widget_spec/presentation_enums.h"

#include <QPointF>

namespace tavrolo::clock_graph {

/// Clock angles run clockwise in degrees from the top of the dial (0 or 12 o'clock).

/// 12 or 24.
[[nodiscard]] int hoursOnDial(widget_spec::ClockFormat format);

/// The dial angle of a time of day, in [0, 360); the date is ignored.
[[nodiscard]] double angleDegreesForTime(const common::DateTime &time,
                                         widget_spec::ClockFormat format);

/// The same through a pass's calendar, for many times at once.
[[nodiscard]] double angleDegreesForTime(const common::DateTime &time,
                                         widget_spec::ClockFormat format,
                                         common::LocalCalendar &calendar);

/// The point at a dial angle and a distance from the centre (y grows downward).
[[nodiscard]] QPointF pointOnDial(QPointF centre, double radius, double angleDegrees);

/// Qt's arc angle (counter-clockwise from 3 o'clock) of a dial angle.
[[nodiscard]] double qtArcAngle(double dialDegrees);

/// Qt's arc span of a clockwise sweep on the dial.
[[nodiscard]] double qtArcSpan(double clockwiseDegrees);

/// The clockwise sweep of a range between two dial angles.
[[nodiscard]] double rangeSweepDegrees(double startDegrees, double endDegrees, bool wrapsAround);

struct HoverReading
{
    /// The pointer's unsnapped dial angle.
    double angleDegrees = 0.0;
    /// Today at the hour and minute under the pointer.
    common::DateTime time;
};

/// The angle and time of day under a pointer at (dx, dy) from the dial's centre.
[[nodiscard]] HoverReading hoverAngleAndTime(widget_spec::ClockFormat format, double dx, double dy);

} // namespace tavrolo::clock_graph
