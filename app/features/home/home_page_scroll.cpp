/*
 * Scrolls the dashboard so that a given widget comes into view. A request waits for the layout to
 * settle, polls until the scroll view reports its dimensions, asks the position calculator for an
 * offset, clamps that to the scroll range and animates to it. If the animation throws, the view
 * jumps to the target instead. The controller can be destroyed while a coroutine is suspended, so
 * a QPointer to it is tested after a wait before members are used again.
 */
#include "features/home/home_page_controller.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/tasks.h"

#include <QTimer>
#include <qcoro/qcorotimer.h>

#include <algorithm>
#include <cmath>

namespace tavrolo::home {

namespace {
// Eight attempts have seven pauses of attemptDelay between them, so the polling gives up after
// about 7 * 35 = 245 ms plus the event loop turns.
constexpr int dimensionAttempts = 8;
constexpr auto settleDelay = std::chrono::milliseconds(50);
constexpr auto attemptDelay = std::chrono::milliseconds(35);
constexpr auto copyModeDelay = std::chrono::milliseconds(120);

// Tests the optionals, not the numbers in them: an extent of 0 counts as present. Whether the
// numbers are finite is checked in usableDimensions.
bool hasDimensions(const DashboardScrollView &view)
{
    return view.viewportHeight() && view.minScrollExtent() && view.maxScrollExtent();
}

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// QString::number keeps six significant digits by default, so 12345.678 is logged as 12345.7. That
// is enough for log text but not for values used in calculations.
QString number(double value)
{
    return QString::number(value);
}

// The view's numbers when it can be scrolled, else the warning that says why not.
struct ScrollDimensions
{
    double viewport = 0;
    double min = 0;
    double max = 0;
};

std::optional<ScrollDimensions> usableDimensions(const DashboardScrollView &view)
{
    const auto viewport = view.viewportHeight();
    const auto min = view.minScrollExtent();
    const auto max = view.maxScrollExtent();
    auto &log = logging::getLogger();
    if (!viewport || !min || !max) {
        log.warning(QStringLiteral("scrollToWidget: missing scroll dimensions (hasViewport=")
                    + flag(viewport.has_value()) + QStringLiteral(", hasContent=")
                    + flag(min && max) + QStringLiteral("), skipping scroll"));
        return std::nullopt;
    }
    // All three optionals hold a value from here on, so they can be dereferenced. NaN and infinity
    // have to be turned away before the clamping, where comparisons with NaN would all be false.
    if (!std::isfinite(*viewport)) {
        log.warning(QStringLiteral("scrollToWidget: viewportHeight is not finite (")
                    + number(*viewport) + QStringLiteral("), skipping scroll"));
        return std::nullopt;
    }
    if (!std::isfinite(*min) || !std::isfinite(*max)) {
        log.warning(QStringLiteral("scrollToWidget: scroll extents are not finite (min=")
                    + number(*min) + QStringLiteral(", max=") + number(*max)
                    + QStringLiteral("), skipping scroll"));
        return std::nullopt;
    }
    return ScrollDimensions{*viewport, *min, *max};
}
} // namespace

// The widget is taken by value because startScrollTo starts this coroutine without waiting for it,
// so a reference could outlive the caller's object.
QCoro::Task<void> HomePageController::scrollToWidget(widget_spec::TavroloWidgetSpecV2 widget,
                                                     bool isMobileSize)
{
    const QPointer self(this);
    const auto clock = m_clock;
    auto &log = logging::getLogger();
    log.debug(QStringLiteral("_scrollToWidget called for widget: ") + widget.title()
              + QStringLiteral(" at (") + QString::number(widget.layout().x) + QStringLiteral(", ")
              + QString::number(widget.layout().y) + QLatin1Char(')'));
    co_await clock->sleep(settleDelay);
    if (!self)
        co_return;
    co_await waitForScrollableDimensions();
    if (!self)
        co_return;
    // waitForScrollableDimensions also returns after its last failed attempt, so its return does
    // not mean that a view is ready. The clients, the view and its dimensions are all tested again
    // here.
    if (gridScrollController.clientCount() == 0) {
        log.warning(
            QStringLiteral("scrollToWidget: gridScrollController has no clients, skipping scroll"));
        co_return;
    }
    DashboardScrollView *view = gridScrollController.singleView();
    if (!view)
        co_return;
    const auto dimensions = usableDimensions(*view);
    if (!dimensions)
        co_return;
    const bool isLane =
        selectedDashboard.value()
        && selectedDashboard.value()->layoutType == dashboard::DashboardLayoutType::Lane;
    log.debug((isLane ? QStringLiteral("Layout mode: LANE, viewportHeight: ")
                      : QStringLiteral("Layout mode: GRID, viewportHeight: "))
              + number(dimensions->viewport));
    const double requested = requestedScrollOffset(widget, isMobileSize, dimensions->viewport);
    // std::clamp needs a lower bound that does not exceed the upper one, hence the inner max. With
    // min 0, max 600 and requested 750 the target is 600; with min 0 and max -20 both bounds
    // become 0.
    const double target =
        std::clamp(requested, dimensions->min, std::max(dimensions->min, dimensions->max));
    const double current = view->offset();
    // Going from 200.4 to 201 is a move of 0.6 and ends here; going from 200 to 201 is exactly 1
    // and still scrolls.
    if (std::abs(target - current) < 1) {
        log.debug(QStringLiteral("scrollToWidget: target already visible (current=")
                  + number(current) + QStringLiteral(", target=") + number(target)
                  + QLatin1Char(')'));
        co_return;
    }
    log.debug(QStringLiteral("Scrolling from ") + number(current) + QStringLiteral(" to ")
              + number(target) + QStringLiteral(" (requested=") + number(requested)
              + QStringLiteral(", min=") + number(dimensions->min) + QStringLiteral(", max=")
              + number(dimensions->max) + QLatin1Char(')'));
    co_await animateScroll(current, target);
}

QCoro::Task<void> HomePageController::animateScroll(double, double target)
{
    const QPointer self(this);
    auto &log = logging::getLogger();
    // The handler only notes the failure. The fallback has to wait for the test of self below,
    // since the controller may be gone by the time the exception arrives.
    bool failed = false;
    try {
        co_await gridScrollController.singleView()->animateTo(target);
    } catch (...) {
        log.error(QStringLiteral("scrollToWidget animation failed"), runtime::errorMessage());
        failed = true;
    }
    if (!self)
        co_return;
    // The view may have gone or changed while the animation ran: look it up again.
    if (DashboardScrollView *view = gridScrollController.singleView();
        failed && view && hasDimensions(*view)) {
        const double min = *view->minScrollExtent();
        // The extents may have changed since the target was computed, so it is clamped again: a
        // target of 600 becomes 450 if the maximum has shrunk to 450.
        const double clamped = std::clamp(target, min, std::max(min, *view->maxScrollExtent()));
        view->jumpTo(clamped);
        log.debug(QStringLiteral("scrollToWidget: used jumpTo fallback at ") + number(clamped));
    }
    log.debug(QStringLiteral("Scroll animation completed"));
}

// Returns the calculator's offset as it is; scrollToWidget clamps it. The lane calculation also
// receives the current widgets, and the grid calculation is used when no dashboard is selected.
double HomePageController::requestedScrollOffset(const widget_spec::TavroloWidgetSpecV2 &widget,
                                                 bool isMobileSize,
                                                 double viewportHeight) const
{
    const auto &selected = selectedDashboard.value();
    if (selected && selected->layoutType == dashboard::DashboardLayoutType::Lane) {
        return positionCalculator.calculateLaneScrollOffset(
            widget, currentDashboardWidgets(), isMobileSize, viewportHeight);
    }
    return positionCalculator.calculateGridScrollOffset(widget, isMobileSize, viewportHeight);
}

QCoro::Task<void> HomePageController::waitForScrollableDimensions()
{
    const QPointer self(this);
    const auto clock = m_clock;
    for (int attempt = 1; attempt <= dimensionAttempts; ++attempt) {
        co_await afterNextFrame();
        if (!self)
            co_return;
        const DashboardScrollView *view = gridScrollController.singleView();
        if (view && hasDimensions(*view)) {
            if (attempt > 1) {
                logging::getLogger().debug(
                    QStringLiteral("scrollToWidget: scroll dimensions available on attempt ")
                    + QString::number(attempt));
            }
            co_return;
        }
        if (attempt == dimensionAttempts && gridScrollController.clientCount() > 1) {
            logging::getLogger().warning(QStringLiteral("gridScrollController attached to ")
                                         + QString::number(gridScrollController.clientCount())
                                         + QStringLiteral(" scroll views, skipping scroll"));
        }
        // The last attempt is not followed by a pause, since nothing is measured after it.
        if (attempt < dimensionAttempts) {
            co_await clock->sleep(attemptDelay);
            if (!self)
                co_return;
        }
    }
}

QCoro::Task<void> HomePageController::afterNextFrame()
{
    // The frame's end is the next turn of the event loop; the timer is the frame's own.
    QTimer timer;
    timer.setSingleShot(true);
    // The timer must be running before it is awaited, because QCoro does not wait on an inactive
    // timer.
    timer.start(0);
    co_await qCoro(timer).waitForTimeout();
}

// Adds its delay ahead of the normal path: with settleDelay at least 120 + 50 = 170 ms pass before
// the view is first measured.
QCoro::Task<void>
HomePageController::scrollSourceWidgetIntoViewForCopyMode(widget_spec::TavroloWidgetSpecV2 widget,
                                                          bool isMobileSize)
{
    const QPointer self(this);
    const auto clock = m_clock;
    co_await clock->sleep(copyModeDelay);
    if (!self)
        co_return;
    co_await scrollToWidget(std::move(widget), isMobileSize);
}

} // namespace tavrolo::home
