/*
 * Checks a widget definition written by a model and puts it on a dashboard, replacing the widget
 * with the same id or adding a new one. Control runs from createOrUpdate, which reads and repairs
 * the definition, through placeOnDashboard, which finds the dashboard, to writeWidget, which picks
 * update or creation. A dashboard shown on the home page is changed through its controller, so
 * screen and store stay in step; any other is rewritten in the repository. WriteTarget carries the
 * loaded dashboard and the found index between these steps. Failures at each stage become result
 * maps, with a last catch in the exported function.
 */
#include "features/agent/tools/dashboard_widget_tool.h"

#include "common/json_member.h"
#include "common_components/widget_controllers/abstract_tavrolo_widget_controller.h"
#include "features/agent/generated_widget_repairs.h"
#include "features/agent/generated_widget_validation.h"
#include "features/agent/tools/tool_arguments.h"
#include "features/agent/tools/tool_frame.h"
#include "features/dashboard/dashboard_repository.h"
#include "features/dashboard/widget_payload.h"
#include "features/home/gated_widget_creation.h"
#include "features/home/home_page_controller.h"
#include "features/home/widget_placement.h"
#include "features/training/capacity/uuid_generator.h"
#include "logging/log_manager.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"

#include <algorithm>
#include <stdexcept>

namespace tavrolo::agent_tools {

namespace {

using dashboard::Dashboard;
using widget_spec::Json;
using widget_spec::TavroloWidgetSpecV2;

const QString toolName = QStringLiteral("create_or_update_dashboard_widget");

std::optional<QString> dashboardNameOf(const ToolMap &arguments)
{
    // The callback handles a value that is not text and throws, which ends the call in the
    // exported function's catch. Without a name, placeOnDashboard falls back to the dashboard
    // being shown.
    return textMember(arguments, "dashboard_name", [](const Json &) -> QString {
        throw std::invalid_argument("\"dashboard_name\" must be a text");
    });
}

/// The definition read and its chart ranges aligned; the refusal's text otherwise.
common::Result<TavroloWidgetSpecV2, QString> readDefinition(const Json &map)
{
    auto read = dashboard::readWidgetPayload(map);
    if (!read) {
        const auto &error = read.error();
        // The key, when there is one, goes in front so that the model knows which field to
        // correct: key "layout" with message "missing" gives "layout: missing".
        return common::Failure<QString>{
            error.key.isEmpty() ? error.message : error.key + QStringLiteral(": ") + error.message};
    }
    return agent::normalizeGeneratedWidgetTimeRanges(*read, toolName);
}

// Gives a definition without an id a fresh one. Such an id matches no stored widget, so the call
// ends in creation; a given id is kept, because it decides whether a widget is replaced.
TavroloWidgetSpecV2 withId(TavroloWidgetSpecV2 spec, runtime::ServiceRegistry &registry)
{
    if (!spec.id().isEmpty())
        return spec;
    const QString id = registry.find<training::UuidGenerator>()->v4();
    logging::getLogger().debug(QStringLiteral("Generated new widget ID: ") + id);
    return spec.copyWith({.id = id});
}

// Raises each side to at least one cell and leaves the other as it is: 0x3 becomes 1x3, and -2x0
// becomes 1x1.
TavroloWidgetSpecV2 withMinimumSize(TavroloWidgetSpecV2 spec)
{
    // A copy, because spec is reassigned below and the log line needs the size from before.
    const widget_spec::WidgetLayout old = spec.layout();
    if (old.width >= 1 && old.height >= 1)
        return spec;
    spec = spec.copyWithLayout([](widget_spec::WidgetLayout &layout) {
        layout.width = std::max(layout.width, 1);
        layout.height = std::max(layout.height, 1);
    });
    logging::getLogger().debug(QStringLiteral("Adjusted widget dimensions from %1x%2 to %3x%4 "
                                              "(minimum 1x1)")
                                   .arg(old.width)
                                   .arg(old.height)
                                   .arg(spec.layout().width)
                                   .arg(spec.layout().height));
    return spec;
}

// Returns the position of the first widget with this id. No value is not an error here: it makes
// writeWidget create instead of update.
std::optional<std::size_t> indexOfWidget(const Dashboard &stored, const QString &id)
{
    for (std::size_t index = 0; index < stored.widgets.size(); ++index) {
        if (stored.widgets[index].id() == id)
            return index;
    }
    return std::nullopt;
}

QString traceOf(const TavroloWidgetSpecV2 &spec)
{
    // The name is a view, so its length is passed along instead of relying on a terminating null.
    const std::string_view view = widget_spec::enumName(spec.view());
    return spec.id() + QStringLiteral(" view=") + QString::fromLatin1(view.data(), std::ssize(view))
           + QStringLiteral(" map=") + QString::fromStdString(spec.toMap().dump());
}

/// A dashboard the home page does not show is written to the store alone.
QCoro::Task<void> storeWithWidgets(runtime::ServiceRegistry &registry,
                                   Dashboard stored,
                                   std::vector<TavroloWidgetSpecV2> widgets)
{
    const auto repository = registry.find<dashboard::AbstractDashboardRepository>();
    co_await repository->saveSingleDashboard(stored.copyWith(std::nullopt, std::move(widgets)));
}

/// Where the widget goes and what it replaces there.
struct WriteTarget
{
    QString name;
    Dashboard stored;
    // Position in stored.widgets exactly as loaded above, so it must not be used with a list read
    // at another time. No value means the widget is added.
    std::optional<std::size_t> index;
};

// Asked at the moment of writing, not when the name was chosen, because the selection may change
// while the dashboards load. With nothing selected the answer is false and the write goes to the
// store.
bool isShownDashboard(const home::HomePageController &home, const QString &name)
{
    const auto &selected = home.selectedDashboard.value();
    return selected && selected->name == name;
}

// Requires target.index to hold a value, which writeWidget checks first. The position in the
// definition is used as given; only creation looks for a place.
QCoro::Task<void>
updateWidget(runtime::ServiceRegistry &registry, WriteTarget target, TavroloWidgetSpecV2 spec)
{
    // The logger is looked up at each line: it may be replaced while this waits.
    const auto home = registry.find<home::HomePageController>();
    if (isShownDashboard(*home, target.name)) {
        logging::getLogger().debug(QStringLiteral("MCP Tool: modifying widget ") + traceOf(spec));
        // The order matters: the page's own list takes the new definition first, then the running
        // widget's controller, and the dashboard is saved last so that the change is part of what
        // is stored.
        co_await home->modifyWidget(spec);
        // Controllers are registered under the widget's id. One that is absent is only logged, and
        // the dashboard is still saved with the new definition.
        if (const auto controller =
                registry.tryFind<widget_controllers::AbstractTavroloWidgetController>(spec.id())) {
            logging::getLogger().debug(
                QStringLiteral("MCP Tool: updating the controller of widget ") + spec.id());
            co_await controller->updateWidget(spec);
        } else {
            logging::getLogger().warning(
                QStringLiteral("MCP Tool: No controller registered for widget ") + spec.id());
        }
        logging::getLogger().debug(QStringLiteral("MCP Tool: saving dashboard ") + target.name);
        co_await home->saveDashboard();
    } else {
        auto widgets = target.stored.widgets;
        // Overwrites the same slot of a copied list, so the order of the other widgets does not
        // change.
        widgets[*target.index] = spec;
        co_await storeWithWidgets(registry, target.stored, std::move(widgets));
    }
    logging::getLogger().info(QStringLiteral("Updated widget ") + spec.id()
                              + QStringLiteral(" on dashboard ") + target.name);
}

// Returns the definition because its position may have been filled in here, and the caller goes on
// with the one that was written.
QCoro::Task<TavroloWidgetSpecV2>
createWidget(runtime::ServiceRegistry &registry, WriteTarget target, TavroloWidgetSpecV2 spec)
{
    const auto home = registry.find<home::HomePageController>();
    // Only both zeros together count as "no position given". A widget at x 0, y 2 stays there,
    // while one meant for the top left corner is also sent through the search.
    if (spec.layout().x == 0 && spec.layout().y == 0) {
        // The search runs against the widgets of the target dashboard, but with the column count
        // of the home page, which is why the home controller is needed even when that dashboard is
        // not shown.
        const home::GridPosition place = home::findOptimalPositionForWidget(
            spec, target.stored.widgets, home->getCurrentGridColumnCount());
        spec = spec.copyWithLayout([&place](widget_spec::WidgetLayout &layout) {
            layout.x = place.column;
            layout.y = place.row;
        });
        logging::getLogger().debug(QStringLiteral("Calculated position for new widget: x=%1, y=%2")
                                       .arg(place.column)
                                       .arg(place.row));
    }
    if (isShownDashboard(*home, target.name)) {
        (void)co_await home->addWidget(spec);
        co_await home->saveDashboard();
    } else {
        auto widgets = target.stored.widgets;
        widgets.push_back(spec);
        co_await storeWithWidgets(registry, target.stored, std::move(widgets));
    }
    logging::getLogger().info(QStringLiteral("Created widget ") + spec.id()
                              + QStringLiteral(" on dashboard ") + target.name);
    co_return spec;
}

/// The widget replaced or added where the target says, and the answer the model reads.
QCoro::Task<ToolMap>
writeWidget(runtime::ServiceRegistry &registry, WriteTarget target, TavroloWidgetSpecV2 spec)
{
    // Fixed before the write so that success, failure and log texts all use the same word.
    const QString action = target.index ? QStringLiteral("updated") : QStringLiteral("created");
    std::optional<QString> failure;
    try {
        // Both calls receive copies of target and spec, which keeps the name and the widget's
        // fields readable for the answer below.
        if (target.index)
            co_await updateWidget(registry, target, spec);
        else
            spec = co_await createWidget(registry, target, spec);
    } catch (...) {
        // Only the text is kept here; the log line and the failure map are made after the handler,
        // where having a text is the sign of failure.
        failure = runtime::errorMessage();
    }
    if (failure) {
        logging::getLogger().error(
            QStringLiteral("Error ") + action + QStringLiteral(" widget on dashboard"), *failure);
        co_return failedToolResult(QStringLiteral("Failed to ") + action
                                       + QStringLiteral(" widget: ") + *failure,
                                   QStringLiteral("Failed to ") + action
                                       + QStringLiteral(" widget on dashboard: ") + *failure);
    }
    co_return ToolMap{{"success", true},
                      {"message",
                       QString(QStringLiteral("Widget ") + action + QStringLiteral(" successfully"))
                           .toStdString()},
                      {"widget_id", spec.id().toStdString()},
                      {"dashboard_name", target.name.toStdString()},
                      {"action", action.toStdString()},
                      {"widget_name", spec.title().toStdString()},
                      {"widget_type", std::string(widget_spec::enumName(spec.view()))}};
}

// Works in the order home page, name, dashboard, widget index, and answers with a failure map at
// the first one that cannot be found. Nothing is written before all of them are known.
QCoro::Task<ToolMap> placeOnDashboard(runtime::ServiceRegistry &registry,
                                      std::optional<QString> dashboardName,
                                      TavroloWidgetSpecV2 spec)
{
    std::shared_ptr<home::HomePageController> home;
    QString homeError;
    try {
        // Has its own catch so that a missing home page gets a message about the app not being
        // initialized, not the general internal error.
        home = registry.find<home::HomePageController>();
    } catch (...) {
        homeError = runtime::errorMessage();
    }
    if (!home) {
        co_return failedToolResult(
            QStringLiteral("Failed to access dashboard controller: ") + homeError,
            QStringLiteral("Unable to access dashboard system. Please ensure the app is "
                           "initialized."));
    }
    const auto &selected = home->selectedDashboard.value();
    // A name in the arguments wins over the shown dashboard. The result is a copy taken before the
    // first wait, so a later change of selection does not redirect the write.
    const QString name = dashboardName.value_or(selected ? selected->name : QString());
    const auto repository = registry.find<dashboard::AbstractDashboardRepository>();
    // All dashboards are loaded to compare names, so that the refusal can list the ones that
    // exist. The comparison is exact and minds upper and lower case.
    const std::vector<Dashboard> dashboards = co_await repository->loadDashboards();
    QStringList names;
    for (const Dashboard &stored : dashboards)
        names.append(stored.name);
    if (!names.contains(name)) {
        const QString missing =
            QStringLiteral("Dashboard '") + name + QStringLiteral("' does not exist");
        co_return failedToolResult(missing,
                                   QStringLiteral("Failed to create/update widget: ") + missing
                                       + QStringLiteral(". Available dashboards: ")
                                       + names.join(QStringLiteral(", ")));
    }
    auto stored = co_await repository->getDashboardByName(name);
    // The name was listed a moment ago, but the dashboard is fetched separately and may still come
    // back empty.
    if (!stored) {
        co_return failedToolResult(QStringLiteral("Dashboard '") + name
                                       + QStringLiteral("' not found"),
                                   QStringLiteral("Failed to load dashboard '") + name + u'\'');
    }
    // Must come before the next line, which moves the dashboard out of stored.
    const auto index = indexOfWidget(*stored, spec.id());
    WriteTarget target{name, std::move(*stored), index};
    auto written = writeWidget(registry, std::move(target), std::move(spec));
    co_return co_await std::move(written);
}

QCoro::Task<ToolMap> createOrUpdate(runtime::ServiceRegistry &registry, ToolMap arguments)
{
    const ToolMap normalized = home::normalizeWidgetInput(arguments);
    // Points into normalized, which therefore has to stay alive and unchanged while widget is in
    // use.
    const Json *widget = common::presentJsonMember(normalized, "tavrolo_widget");
    if (!widget) {
        const QString required = QStringLiteral("tavrolo_widget parameter is required");
        co_return failedToolResult(required, required);
    }
    const agent::ParsedWidget parsed = agent::parseAndValidateWidgetArg(*widget, toolName);
    if (parsed.error) {
        ToolMap refused = failedToolResult(*parsed.error, *parsed.error);
        // Marks a definition that failed validation as worth sending again in corrected form. The
        // other refusals in this function do not set this field.
        refused["retryable"] = true;
        co_return refused;
    }
    // Read after the widget was validated, so a bad definition is reported before a bad dashboard
    // name.
    const std::optional<QString> dashboardName = dashboardNameOf(normalized);
    auto spec = readDefinition(*parsed.widgetJson);
    if (!spec) {
        logging::getLogger().error(QStringLiteral("Error parsing TavroloWidget from JSON"),
                                   spec.error());
        co_return failedToolResult(QStringLiteral("Failed to parse widget: ") + spec.error(),
                                   QStringLiteral("Invalid widget configuration: ") + spec.error());
    }
    // The id is settled before the dashboard is searched, since the lookup there goes by id.
    TavroloWidgetSpecV2 sized = withMinimumSize(withId(std::move(*spec), registry));
    auto placed = placeOnDashboard(registry, dashboardName, std::move(sized));
    co_return co_await std::move(placed);
}

} // namespace

QCoro::Task<ToolMap> createOrUpdateDashbaordWidgetTool(runtime::ServiceRegistry &registry,
                                                       ToolMap arguments)
{
    std::optional<QString> failure;
    try {
        // The wait has to be inside the try: handing on the task without waiting would let its
        // exceptions pass this catch by.
        co_return co_await createOrUpdate(registry, std::move(arguments));
    } catch (...) {
        failure = runtime::errorMessage();
    }
    logging::getLogger().error(QStringLiteral("Error in create_or_update_dashboard_widget tool"),
                               *failure);
    co_return failedToolResult(
        *failure,
        QStringLiteral("Failed to create/update widget due to an internal error: ") + *failure);
}

} // namespace tavrolo::agent_tools
