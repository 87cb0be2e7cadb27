#include "ui_kit/clock_graph/clock_angles.h"

#include <cmath>
#include <numbers>

namespace tavrolo::clock_graph {

namespace {

double wrapDegrees(double degrees)
{
    const double wrapped = std::fmod(degrees, 360.0);
    return wrapped < 0 ? wrapped + 360.0 : wrapped;
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

int hoursOnDial(widget_spec::ClockFormat format)
{
    return format == widget_spec::ClockFormat::Hour12 ? 12 : 24;
}

double angleDegreesForTime(const common::DateTime &time, widget_spec::ClockFormat format)
{
    common::LocalCalendar calendar;
    return angleDegreesForTime(time, format, calendar);
}

double angleDegreesForTime(const common::DateTime &time,
                           widget_spec::ClockFormat format,
                           common::LocalCalendar &calendar)
{
    const common::CalendarFields fields = calendar.fields(time);
    const int hours = hoursOnDial(format);
    const double position = fields.hour % hours + fields.minute / 60.0 + fields.second / 3600.0;
    return wrapDegrees(360.0 / hours * position);
}

QPointF pointOnDial(QPointF centre, double radius, double angleDegrees)
{
    const double angle = radians(angleDegrees - 90.0);
    return {centre.x() + radius * std::cos(angle), centre.y() + radius * std::sin(angle)};
}

double qtArcAngle(double dialDegrees)
{
    return 90.0 - dialDegrees;
}

double qtArcSpan(double clockwiseDegrees)
{
    return -clockwiseDegrees;
}

double rangeSweepDegrees(double startDegrees, double endDegrees, bool wrapsAround)
{
    if (wrapsAround)
        return 360.0 - startDegrees + endDegrees;
    const double sweep = endDegrees - startDegrees;
    return sweep < 0 ? sweep + 360.0 : sweep;
}

HoverReading hoverAngleAndTime(widget_spec::ClockFormat format, double dx, double dy)
{
    const double angle = wrapDegrees(std::atan2(dy, dx) * 180.0 / std::numbers::pi + 90.0);
    const int hours = hoursOnDial(format);
    const double position = angle / (360.0 / hours);
    int hour = static_cast<int>(std::floor(position));
    auto minute = static_cast<int>(std::round((position - hour) * 60.0));
    if (minute > 59) {
        hour = (hour + 1) % hours;
        minute = 0;
    }
    const QDate today = common::DateTime::now().date();
    return {angle, common::DateTime::local(today.year(), today.month(), today.day(), hour, minute)};
}

} // namespace tavrolo::clock_graph
