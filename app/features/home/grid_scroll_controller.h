#pragma once

#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

namespace tavrolo::home {

/// A shown scroll area of the dashboard (grid, lanes or phone list) as the controller moves it.
class DashboardScrollView
{
public:
    virtual ~DashboardScrollView() = default;

    /// Absent until the area is laid out.
    [[nodiscard]] virtual std::optional<double> viewportHeight() const = 0;
    [[nodiscard]] virtual std::optional<double> minScrollExtent() const = 0;
    [[nodiscard]] virtual std::optional<double> maxScrollExtent() const = 0;
    [[nodiscard]] virtual double offset() const = 0;

    /// Animates to offset with the kit's scroll-to-widget motion (400 ms, ease-in-out cubic);
    /// throws when the animation cannot run.
    virtual QCoro::Task<void> animateTo(double offset) = 0;
    virtual void jumpTo(double offset) = 0;
};

/// The handle the shown dashboard attaches its scroll area to. Views attach on show and
/// detach before they go; the controller scrolls only while exactly one is attached.
class GridScrollController
{
public:
    void attach(DashboardScrollView *view);
    void detach(DashboardScrollView *view);

    [[nodiscard]] int clientCount() const { return static_cast<int>(m_views.size()); }

    /// The attached view when there is exactly one.
    [[nodiscard]] DashboardScrollView *singleView() const;

    /// Forgets every attached view.
    void dispose() { m_views.clear(); }

private:
    std::vector<DashboardScrollView *> m_views;
};

} // namespace tavrolo::home
