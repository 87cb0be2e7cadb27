#pragma once

#include "common/date_time.h"
#include "runtime/runtime_fwd.h"

#include <QObject>
#include <QPointer>

#include <chrono>
#include <memory>
#include <optional>

namespace tavrolo::planning {

class CalendarState;

/// The planning page's hovered calendar day, bound to the page's calendar state. The newest
/// page's state is the one registered under this type.
class PlanningPageHoverState final : public QObject
{
    Q_OBJECT

public:
    /// Reports closer together than this to the last accepted one are dropped.
    static constexpr std::chrono::milliseconds reportInterval{16};

    /// Registers itself in `registry` (when given), replacing an earlier hover state there.
    explicit PlanningPageHoverState(QObject *parent = nullptr,
                                    runtime::ServiceRegistry *registry = nullptr,
                                    std::shared_ptr<runtime::Clock> clock = nullptr);
    ~PlanningPageHoverState() override;

    /// The hover state of the planning page that `from` lies in: a direct child of `from` or
    /// of one of its ancestors; none outside a page that provides one.
    [[nodiscard]] static PlanningPageHoverState *above(const QObject *from);

    /// Binds the calendar state once; later calls keep the first.
    void attachCalendarState(CalendarState *calendarState);

    [[nodiscard]] CalendarState *calendarState() const { return m_calendarState; }

    [[nodiscard]] const std::optional<common::DateTime> &hoveredDay() const { return m_hoveredDay; }

    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    /// The day under the pointer (its local midnight), or none when it left the calendar.
    /// Nothing once disposed; a report within `reportInterval` of the last accepted one is
    /// dropped; the same day again changes nothing.
    void onCalendarDayHover(const std::optional<common::DateTime> &day);
    void clearHover();

    /// Stops taking reports, forgets the calendar state and removes its own registration.
    void dispose();

signals:
    void changed();

private:
    runtime::ServiceRegistry *m_registry;
    std::shared_ptr<runtime::Clock> m_clock;
    QPointer<CalendarState> m_calendarState;
    bool m_attached = false;
    bool m_disposed = false;
    std::optional<common::DateTime> m_hoveredDay;
    std::optional<std::chrono::milliseconds> m_lastAccepted;
};

} // namespace tavrolo::planning
