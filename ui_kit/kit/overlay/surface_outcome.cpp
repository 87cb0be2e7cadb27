#include "ui_kit/kit/overlay/surface_outcome.h"

#include <QCoreApplication>
#include <QTimer>

namespace tavrolo::kit {

void SurfaceOutcome::resolve(std::any value)
{
    if (m_resolved)
        return;
    m_resolved = true;
    m_value = std::move(value);
    const auto waiter = std::exchange(m_waiter, {});
    if (!waiter)
        return;
    // The outcome travels with the call so it outlives a surface destroyed meanwhile.
    QTimer::singleShot(
        0, QCoreApplication::instance(), [waiter, self = shared_from_this()] { waiter.resume(); });
}

} // namespace tavrolo::kit
