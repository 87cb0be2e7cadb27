/*
 * Fetches widget data and integrations again, passes on chart hover and inspect state, and ties
 * the floating AI chats and the export dialog to the controller. The services are looked up in the
 * registry when needed, and a missing one ends that step early or leaves it without data.
 * Coroutines that use members after a wait hold a QPointer to the controller and test it first. A
 * failed widget fetch or name list is logged where it happens, whereas a failed sync leaves
 * refreshIntegrations and is caught in refreshIntegrationsLogged.
 */
#include "authentication/auth_notifier.h"
#include "common/ui_util.h"
#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "features/home/home_page_controller.h"
#include "features/home/home_page_views.h"
#include "features/integrations/integration_services.h"
#include "features/training/providers/chart_hover_bus.h"
#include "logging/log_manager.h"
#include "runtime/clock.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::home {

namespace {

using widget_spec::TavroloWidgetSpecV2;

// 28 × 86,400 seconds, the unit that QDateTime::addSecs takes. This is elapsed time, so across a
// clock change the local hour of the start differs from that of the end.
constexpr std::int64_t refreshRangeSeconds = 2'419'200; // 28 days

/// The integrations synced by name from the user's record; the rest sync as locally active
/// ones or not at all.
bool isSyncedFromRecord(const QString &name)
{
    // The comparison is exact and case-sensitive: "Garmin" would not match.
    return name == QLatin1String("garmin") || name == QLatin1String("polar")
           || name == QLatin1String("oura");
}

} // namespace

QCoro::Task<void> HomePageController::reloadWidgetQueries(bool bypassCache)
{
    const QPointer self(this);
    // Started together, awaited in turn: the fetches run side by side.
    std::vector<QCoro::Task<void>> fetches;
    // Calling the coroutine already starts it, and it runs up to its first wait. Each task owns
    // its copy of the widget, so a change of dashboard during the fetches does not disturb them.
    for (TavroloWidgetSpecV2 widget : currentDashboardWidgets())
        fetches.push_back(refreshWidgetData(std::move(widget), bypassCache));
    // refreshWidgetData catches its own failures, so one failed fetch does not keep the loop from
    // awaiting the rest.
    for (auto &fetch : fetches)
        co_await std::move(fetch);
    // Raised only after the last fetch has ended, and only if the controller outlived the waits.
    if (self)
        reloadGeneration.set(reloadGeneration.value() + 1);
}

QCoro::Task<void> HomePageController::reloadWidgetData(TavroloWidgetSpecV2 widget)
{
    co_await refreshWidgetData(std::move(widget), false);
}

QCoro::Task<void> HomePageController::refreshWidgetData(TavroloWidgetSpecV2 widget,
                                                        bool bypassCache)
{
    const auto controller =
        m_registry.tryFind<widget_controllers::AbstractTavroloWidgetController>(widget.id());
    // A widget without a registered controller has nothing to fetch here; its card follows
    // reloadGeneration instead.
    if (!controller)
        co_return;
    try {
        // Named first: g++ 12 destroys a braced temporary of a co_await operand twice.
        auto fetching = controller->fetchData({.bypassCache = bypassCache});
        co_await std::move(fetching);
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Error refreshing data for widget ")
                                       + widget.title() + QStringLiteral(": ")
                                       + runtime::errorMessage(),
                                   runtime::errorMessage());
    }
}

QCoro::Task<void> HomePageController::refreshEnabledIntegrationNames()
{
    const QPointer self(this);
    const auto connections = m_registry.tryFind<integrations::IntegrationConnections>();
    try {
        std::vector<QString> names;
        if (connections) {
            for (const auto &integration : co_await connections->getActiveIntegrations())
                names.push_back(integration.name);
        }
        // Without a connections service the list is empty and is published as such. After a
        // failure this point is not reached, so the former names stay.
        std::sort(names.begin(), names.end());
        if (self)
            enabledIntegrationNames.set(std::move(names));
    } catch (...) {
        logging::getLogger().warning(QStringLiteral("Failed to refresh enabled integration names"),
                                     runtime::errorMessage());
    }
    // Set after a failure too, so whoever waits for the first answer is not left waiting. It
    // follows the names, so an observer that sees true finds them already in place.
    if (self)
        enabledIntegrationNamesLoaded.set(true);
}

QCoro::Task<void> HomePageController::refreshIntegrations()
{
    const QPointer self(this);
    // Taken before the first wait, so the range ends at the moment of the call however long the
    // steps below take.
    const QDateTime now = m_clock->now().toLocalTime();
    const integrations::SyncRange range{
        common::DateTime::fromQDateTime(now.addSecs(-refreshRangeSeconds)),
        common::DateTime::fromQDateTime(now)};
    // The names are refreshed even when nobody is signed in, and a failure there does not stop the
    // sync.
    co_await refreshEnabledIntegrationNames();
    if (!self)
        co_return;
    // A local copy keeps the notifier alive through the two waits below, even if the controller is
    // destroyed meanwhile.
    const auto auth = m_auth;
    if (!auth)
        co_return;
    const auto record = co_await auth->getActiveUser();
    // The token is only tested for presence: it never reaches a log line.
    const bool signedIn = (co_await auth->idToken()).has_value();
    if (!self || !signedIn)
        co_return;
    const auto connections = m_registry.tryFind<integrations::IntegrationConnections>();
    if (!connections) {
        logging::getLogger().info(
            QStringLiteral("No integration sync is available; skipping the integration refresh"));
        co_return;
    }
    std::vector<integrations::Integration> fromRecord;
    if (record) {
        for (const auto &entry : record->integrations) {
            // Only the name is carried over, in the record's order. Without a record the list
            // stays empty, and the sync is still called for the locally active integrations.
            if (isSyncedFromRecord(entry.name))
                fromRecord.push_back({entry.name});
        }
    }
    co_await connections->syncOAuthAndLocalIntegrations(std::move(fromRecord), range);
}

// The same refresh with its failure ended in a log line, so the caller has no exception to handle.
QCoro::Task<void> HomePageController::refreshIntegrationsLogged()
{
    try {
        co_await refreshIntegrations();
    } catch (...) {
        logging::getLogger().error(QStringLiteral("Failed to refresh integrations: ")
                                       + runtime::errorMessage(),
                                   runtime::errorMessage());
    }
}

void HomePageController::handleChartHover(const QString &chartId, double x, double y)
{
    const auto bus = m_registry.tryFind<training_providers::ChartHoverBus>();
    // An x that is not finite has no meaningful whole millisecond, so the hover is dropped before
    // llround sees it.
    if (!bus || !std::isfinite(x))
        return;
    // An x of 1500.6 is published as 1501; y goes out unrounded. The axis type matches the one
    // given in addChartHoverController.
    bus->publishHover({.sourceChartId = chartId,
                       .axisType = training_providers::ChartAxisType::DateTime,
                       .x = common::DateTime::fromMillisecondsSinceEpoch(std::llround(x)),
                       .y = y});
}

void HomePageController::addChartHoverController(
    const QString &chartId, std::shared_ptr<training_providers::ChartHoverController> hover)
{
    const auto bus = m_registry.tryFind<training_providers::ChartHoverBus>();
    if (!bus)
        return;
    bus->subscribe({.chartId = chartId,
                    .axisType = training_providers::ChartAxisType::DateTime,
                    .hoverController = std::move(hover),
                    .startTime = std::nullopt,
                    .endTime = std::nullopt});
}

void HomePageController::setChartInspectActiveFor(const QString &chartId, bool isActive)
{
    if (isActive)
        m_inspectingChartIds.insert(chartId);
    else
        m_inspectingChartIds.erase(chartId);
    // Ids are kept rather than a count, so a chart that reports twice counts once. With A and B
    // inspecting, the flag stays true when A stops and falls when B does.
    chartInspectActive.set(!m_inspectingChartIds.empty());
}

void HomePageController::requestAiChatAttachment(TavroloWidgetSpecV2 widget)
{
    overlayManager.requestAiChatAttachment(std::move(widget));
}

void HomePageController::clearAiChatAttachment()
{
    overlayManager.clearAiChatAttachment();
}

void HomePageController::showAiWidgetCreatorOverlay(const AiChatOverlayInserter &insert)
{
    overlayManager.showAiWidgetCreatorOverlay(insert);
}

void HomePageController::hideAiWidgetCreatorOverlay()
{
    overlayManager.hideAiWidgetCreatorOverlay();
}

void HomePageController::showCopyWithAdditionsOverlay(double windowWidth,
                                                      double windowHeight,
                                                      const AiChatOverlayInserter &insert,
                                                      int laneIndex,
                                                      int sectionIndex,
                                                      TavroloWidgetSpecV2 widget,
                                                      std::optional<AnchorDistances> anchor)
{
    // The widget is passed on here before it is moved into the scroll below; the other way round
    // the overlay would get a moved-from widget.
    overlayManager.showCopyWithAdditionsOverlay(
        windowWidth, windowHeight, insert, laneIndex, anchor, sectionIndex, widget);
    // Not awaited, so the method returns while the delayed scroll is still to come.
    runtime::fireAndForget(
        scrollSourceWidgetIntoViewForCopyMode(std::move(widget), common::isMobileSize(windowWidth)),
        QStringLiteral("showCopyWithAdditionsOverlay scroll"));
}

void HomePageController::hideCopyWithAdditionsOverlay()
{
    overlayManager.hideCopyWithAdditionsOverlay();
}

CopyWithAdditionsChatController::Inputs
HomePageController::copyWithAdditionsChatInputs(const TavroloWidgetSpecV2 &widget)
{
    // Lane and section are read once, when the inputs are made: if the source widget moves while
    // the chat is open, the copy still goes to its former section.
    const int lane = widget.layout().x;
    const int section = widget.layout().y;
    const QPointer self(this);
    return {
        .sourceWidget = widget,
        .laneIndex = lane,
        .sectionIndex = section,
        .onWidgetCreated =
            [self, lane, section](TavroloWidgetSpecV2 created) {
                if (self)
                    runtime::fireAndForget(
                        self->addAiGeneratedWidgetToLayout(std::move(created), lane, section),
                        QStringLiteral("copy with additions"));
            },
        .insertPosition = [self, lane, section]() -> std::optional<int> {
            if (!self)
                return std::nullopt;
            // Worked out at each call rather than stored, so widgets added to the section since
            // the chat opened are counted.
            return self->findNextZValueForSection(lane, section);
        },
        .onClose =
            [self] {
                if (self)
                    self->hideCopyWithAdditionsOverlay();
            },
    };
}

void HomePageController::showExportWidgetDialog(TavroloWidgetSpecV2 widget)
{
    const auto views = m_registry.tryFind<HomePageViews>();
    // The views may be registered without an export entry, so both are tested before the call.
    if (!views || !views->exportWidget) {
        logging::getLogger().warning(
            QStringLiteral("showExportWidgetDialog: no export dialog is installed"));
        return;
    }
    views->exportWidget(std::move(widget));
}

} // namespace tavrolo::home
