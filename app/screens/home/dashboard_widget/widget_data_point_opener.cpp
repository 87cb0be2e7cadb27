/*
 * Takes a data point of a widget to the screen showing its entity. The point's id is read first,
 * then the definition picks the route: a sleep table loads a night from the registered source and
 * shows its details view, while the other accepted views open a training session directly. Each
 * presentation step can be replaced through DataPointOpening, and the entries left empty are
 * filled before the route is taken. The check for whether a tap can open something makes the same
 * choice between sleep and session.
 */
#include "screens/home/dashboard_widget/widget_data_point_opener.h"

#include "common/parsing.h"
#include "common/ui_util.h"
#include "common_components/widget_controllers/list_widget_domain_type.h"
#include "logging/log_manager.h"
#include "navigation/mobile_navigation_helper.h"
#include "navigation/session_openers.h"
#include "navigation/window_manager_controller.h"
#include "runtime/service_registry.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"

#include <QWidget>

#include <nlohmann/json.hpp>

namespace tavrolo::home {

using widget_spec::WidgetView;

namespace {

// Only empty entries are filled, so a caller can replace one step, such as showError, and keep the
// application's way for the rest.
DataPointOpening withDefaults(DataPointOpening opening, runtime::ServiceRegistry &registry)
{
    if (!opening.windowWidth)
        opening.windowWidth = [](QWidget *context) {
            return static_cast<double>(context->window()->width());
        };
    if (!opening.pushPage)
        opening.pushPage = [](QWidget *view, const QString &title, QWidget *context) {
            navigation::MobileNavigationHelper::to(view, title, {.context = context});
        };
    // The window manager is looked up once, here, and the handle is captured, so the detail step
    // needs no registry when it runs after the wait.
    if (!opening.openInDetailView)
        opening.openInDetailView =
            [windows = registry.tryFind<navigation::TavroloWindowManagerController>()](
                QWidget *view, const QString &title) {
                // The view arrives already built. With no window manager to take it, it is deleted
                // here because nothing else would own it.
                if (windows)
                    windows->openInDetailView(view, title);
                else
                    delete view;
            };
    if (!opening.showError)
        opening.showError = [](QWidget *context, const QString &message) {
            kit::showTavroloErrorSnackbar(context, message);
        };
    // This captures the registry by reference, so the registry must outlive the filled opening.
    if (!opening.openSession)
        opening.openSession = [&registry](const QString &sessionId) {
            navigation::openTrainingSessionDetailsById(registry, sessionId);
        };
    return opening;
}

bool isSleepTable(const widget_spec::TavroloWidgetSpecV2 &spec)
{
    // The domain is asked for only when the view is a Table; a SessionMap always takes the session
    // route.
    return spec.view() == WidgetView::Table
           && widget_controllers::listWidgetDomainTypeFromSpec(spec)
                  == metric_query::DomainType::Sleep;
}

} // namespace

bool canOpenWidgetSubDataPoint(const widget_spec::TavroloWidgetSpecV2 &spec,
                               runtime::ServiceRegistry &registry)
{
    if (isSleepTable(spec))
        return registry.isRegistered<SleepDetailsSource>();
    return navigation::canOpenTrainingSessionDetailsById(registry);
}

QString sleepDetailsTitle(const common::DateTime &date)
{
    return QStringLiteral("Sleep ") + date.toString();
}

QCoro::Task<void> openWidgetSubDataPointInDetail(widget_spec::TavroloWidgetSpecV2 spec,
                                                 nlohmann::ordered_json point,
                                                 QPointer<QWidget> context,
                                                 DataPointOpening opening,
                                                 runtime::ServiceRegistry &registry)
{
    const WidgetView view = spec.view();
    if (view != WidgetView::Table && view != WidgetView::SessionMap
        && view != WidgetView::TrainingSessionSamples)
        co_return;
    const std::optional<QString> id = common::getIdFromDataPoint(point);
    if (!id) {
        logging::getLogger().warning(QStringLiteral("A data point of widget ") + spec.id()
                                     + QStringLiteral(" has no id; nothing to open"));
        co_return;
    }
    opening = withDefaults(std::move(opening), registry);
    // The session route ends before the co_await, so it never suspends and does not need the sleep
    // source.
    if (!isSleepTable(spec)) {
        opening.openSession(*id);
        co_return;
    }
    const auto source = registry.tryFind<SleepDetailsSource>();
    if (!source) {
        logging::getLogger().warning(QStringLiteral("No sleep details view; night ") + *id
                                     + QStringLiteral(" is not opened"));
        co_return;
    }
    // Only copies and the shared source live across the wait.
    const std::optional<SleepDetailsSource::Night> night = co_await source->loadNight(*id);
    if (!night) {
        // The QPointer turns null if the widget is destroyed during the load, so it is tested
        // again after the wait before an error is shown on it.
        if (context)
            opening.showError(context, QStringLiteral("Could not open sleep details"));
        co_return;
    }
    const QString title = sleepDetailsTitle(night->date);
    // context is tested first because the default windowWidth dereferences it. details() is called
    // in just one of the two branches, so a single view is built for each opening.
    if (context && common::isMobileSize(opening.windowWidth(context)))
        opening.pushPage(night->details(), title, context);
    else
        opening.openInDetailView(night->details(), title);
}

} // namespace tavrolo::home
