/*
 * Turns a JSON payload into a widget, places it below the dashboard's widgets and stores it by one
 * of two routes. The payload is read and checked before any dashboard is looked up, so a malformed
 * one changes nothing. If the home page's selected dashboard has the given name, the hooks add and
 * save the widget; otherwise the dashboard is loaded from the repository, extended and written
 * back.
 */
#include "features/home/add_widget_to_dashboard_use_case.h"

#include "common/json_member.h"
#include "features/agent/generated_widget_repairs.h"
#include "features/dashboard/dashboard_repository.h"
#include "features/dashboard/widget_payload.h"
#include "features/home/widget_placement.h"

namespace tavrolo::home {

namespace {

using widget_spec::TavroloWidgetSpecV2;

// Returns a copy with only the layout's x and y changed, as column and row; whatever position the
// payload carried is overwritten.
TavroloWidgetSpecV2 placedBelow(const TavroloWidgetSpecV2 &widget,
                                const std::vector<TavroloWidgetSpecV2> &existing)
{
    const GridPosition place = findBestPositionForWidget(existing);
    return widget.copyWithLayout([&place](widget_spec::WidgetLayout &layout) {
        layout.x = place.column;
        layout.y = place.row;
    });
}

common::Result<TavroloWidgetSpecV2, AddWidgetFailure>
readPayload(const nlohmann::ordered_json &payload)
{
    using Failure = common::Failure<AddWidgetFailure>;
    // Points into `payload` without copying; it is read only within this call, while `payload` is
    // alive.
    const nlohmann::ordered_json *widget = &payload;
    if (payload.is_object()) {
        const auto *answer = common::presentJsonMember(payload, "answer");
        if (answer)
            widget = &*answer;
    }
    auto read = dashboard::readWidgetPayload(*widget);
    if (!read) {
        const auto &error = read.error();
        // A reader error with key "layout" and message "missing" becomes "layout: missing";
        // without a key the message stands alone.
        const QString message =
            error.key.isEmpty() ? error.message : error.key + QStringLiteral(": ") + error.message;
        return Failure{{AddWidgetFailure::Kind::Format, message}};
    }
    return agent::normalizeGeneratedWidgetTimeRanges(*read,
                                                     QStringLiteral("add_widget_to_dashboard"));
}

} // namespace

AddWidgetToDashboardUseCase::AddWidgetToDashboardUseCase(
    std::shared_ptr<dashboard::AbstractDashboardRepository> repository, Hooks hooks)
    : m_repository(std::move(repository))
    , m_hooks(std::make_shared<Hooks>(std::move(hooks)))
{}

QCoro::Task<common::Result<TavroloWidgetSpecV2, AddWidgetFailure>>
AddWidgetToDashboardUseCase::call(nlohmann::ordered_json payload, QString dashboardName)
{
    using Failure = common::Failure<AddWidgetFailure>;
    auto widget = readPayload(payload);
    if (!widget)
        co_return Failure{widget.error()};
    // Owned copies: the use case may go while the stores answer.
    const auto hooks = m_hooks;
    const auto repository = m_repository;
    const auto selected = hooks->selectedDashboard();
    // The position comes from the page's own widget list here, not from the stored dashboard,
    // which may differ from it.
    if (selected && selected->name == dashboardName) {
        auto added = co_await hooks->addWidget(placedBelow(*widget, selected->widgets));
        // Saving takes no widget, so the add has to be complete before it.
        co_await hooks->saveDashboard();
        co_return added;
    }
    auto stored = co_await repository->getDashboardByName(dashboardName);
    if (!stored) {
        co_return Failure{
            {AddWidgetFailure::Kind::DashboardNotFound,
             QStringLiteral("Dashboard ") + dashboardName + QStringLiteral(" not found")}};
    }
    // Computed before the push_back, so that the new widget is not counted among those it must
    // avoid.
    const TavroloWidgetSpecV2 placed = placedBelow(*widget, stored->widgets);
    stored->widgets.push_back(placed);
    // `stored` is moved away here; `placed` is a separate copy and can still be returned.
    co_await repository->saveSingleDashboard(std::move(*stored));
    co_return placed;
}

} // namespace tavrolo::home
