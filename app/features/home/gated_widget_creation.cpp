/*
 * Puts a user confirmation in front of the assistant's widget tool, so that the registered handler
 * runs only after an accepted dialog. The override built at the end routes a call through
 * normalising, parsing and validation, then looks the widget up in the stored dashboards, shows it
 * and waits for the choice. Failures become answer maps with "success" false instead of
 * exceptions, so the assistant gets a reply it can read. What reaches the registered handler is
 * rebuilt from the parsed widget, which ties the written data to the data shown.
 */
#include "features/home/gated_widget_creation.h"

#include "common/json_member.h"
#include "features/agent/widget_generation.h"
#include "features/dashboard/dashboard_repository.h"
#include "logging/log_manager.h"
#include "runtime/tasks.h"

#include <exception>

namespace tavrolo::home {

namespace {

const char *const widgetKey = "tavrolo_widget";
const char *const dashboardNameKey = "dashboard_name";

// The answer only tells the dialog whether the widget is new or already stored; it does not block
// the write. The repository is taken by value because a coroutine keeps its parameters in its own
// frame, so the shared ownership lasts while the load is suspended.
QCoro::Task<bool> widgetExists(std::shared_ptr<dashboard::AbstractDashboardRepository> repository,
                               QString id)
{
    if (!repository)
        co_return false;
    try {
        const auto dashboards = co_await repository->loadDashboards();
        for (const auto &stored : dashboards) {
            for (const auto &widget : stored.widgets) {
                if (widget.id() == id)
                    co_return true;
            }
        }
    } catch (const std::exception &error) {
        // A failed load is logged and then falls through to false, so the dialog still appears and
        // treats the widget as new.
        logging::getLogger().error(QStringLiteral("Error checking if widget exists"),
                                   QString::fromUtf8(error.what()));
    }
    co_return false;
}

agent::ToolMap cancelledAnswer(const widget_spec::TavroloWidgetSpecV2 &widget,
                               const std::optional<QString> &feedback)
{
    // Feedback of spaces alone counts as none, but real feedback is passed on untrimmed.
    const bool hasFeedback = feedback && !feedback->trimmed().isEmpty();
    QString logLine = QStringLiteral("Widget creation cancelled by user: ") + widget.id() + " ("
                      + widget.title() + ")";
    if (hasFeedback)
        logLine += QStringLiteral(", feedback: ") + *feedback;
    logging::getLogger().info(logLine);
    const QString message = hasFeedback ? QStringLiteral("Widget creation cancelled by user.\n\n"
                                                         "User feedback: ")
                                              + *feedback
                                        : QStringLiteral("Widget creation cancelled by user");
    // "cancelled" sets a refusal apart from an error, and there is no "retryable" here, unlike in
    // the answer to a definition that could not be parsed.
    return {{"success", false},
            {"cancelled", true},
            {"message", message.toStdString()},
            {"widget_id", widget.id().toStdString()},
            {"widget_name", widget.title().toStdString()}};
}

/// What the user previewed, not the assistant's raw arguments.
agent::ToolMap previewedArguments(const widget_spec::TavroloWidgetSpecV2 &widget,
                                  const agent::ToolMap &normalized)
{
    // Only the widget and a non-null dashboard name go on; other top-level arguments are dropped.
    agent::ToolMap forwarded = {{widgetKey, widget.toMap()}};
    if (normalized.is_object() && normalized.contains(dashboardNameKey)
        && !normalized[dashboardNameKey].is_null())
        forwarded[dashboardNameKey] = normalized[dashboardNameKey];
    return forwarded;
}

QCoro::Task<agent::ToolMap> confirmAndWrite(agent::ToolMap normalized,
                                            widget_spec::TavroloWidgetSpecV2 widget,
                                            GatedWidgetCreationContext context,
                                            agent::ToolHandler registered)
{
    // The lookup comes before the dialog because the dialog is told whether the widget exists.
    const bool exists = co_await widgetExists(context.repository, widget.id());
    // The panel may be destroyed while the lookup is suspended, and QPointer then reads as null,
    // so this test must stay after the co_await.
    if (!context.context)
        co_return agent::ToolMap{{"success", false},
                                 {"error", "Context no longer available"},
                                 {"message", "Widget creation cancelled - context unavailable"}};
    // Without a show function the default choice stands, and the call ends in the cancelled answer
    // below.
    WidgetConfirmationResult choice;
    if (context.confirmation.show)
        choice = co_await context.confirmation.show(context.context, exists, widget);
    if (!choice.accepted)
        co_return cancelledAnswer(widget, choice.feedback);
    logging::getLogger().info(QStringLiteral("Widget creation approved by user: ") + widget.id()
                              + " (" + widget.title() + ")");
    co_return co_await registered(previewedArguments(widget, normalized));
}

} // namespace

// For example {"version": 2, "title": "A", "dashboard_name": "B"} becomes {"tavrolo_widget":
// {"version": 2, "title": "A"}, "dashboard_name": "B"}. Arguments that already hold the widget key
// are left alone, so a second pass changes nothing.
agent::ToolMap normalizeWidgetInput(const agent::ToolMap &arguments)
{
    if (!arguments.is_object() || arguments.contains(widgetKey))
        return arguments;
    const auto version = arguments.find("version");
    // The number test comes first, so a version given as the text "2" does not count as a bare
    // definition.
    if (version == arguments.end() || !version->is_number() || *version != 2)
        return arguments;
    agent::ToolMap widget = arguments;
    widget.erase(dashboardNameKey);
    agent::ToolMap normalized = {{widgetKey, widget}};
    const auto *name = common::presentJsonMember(arguments, dashboardNameKey);
    if (name)
        normalized[dashboardNameKey] = *name;
    return normalized;
}

// There are three outcomes: a widget, an error text, or neither when the key is absent or its
// value is neither object nor text. The caller supplies a general message for the last one.
// Exceptions do not leave this function if they derive from std::exception; they become the error
// text.
ParsedWidgetArguments parseWidgetSpecFromArgs(const agent::ToolMap &arguments,
                                              const agent::GeneratedWidgetValidator *validator)
{
    try {
        if (!arguments.is_object() || !arguments.contains(widgetKey))
            return {};
        const auto &raw = arguments[widgetKey];
        agent::ToolMap map;
        if (raw.is_object())
            map = raw;
        else if (raw.is_string())
            map = agent::ToolMap::parse(raw.get<std::string>());
        else
            return {};
        // A text such as "[1]" is valid JSON and gets past the parser, so the shape is tested
        // again here. The throw is caught below and gets the same message prefix as a syntax
        // error.
        if (!map.is_object())
            throw std::runtime_error("the widget definition is not a JSON object");
        if (!validator)
            return {QStringLiteral("Widget validation is not available"), std::nullopt};
        // The validator sees the raw map before the typed widget is built from it; either step can
        // reject the definition with its own error text.
        const auto validation = validator->validateGeneratedWidgetV2(map);
        if (!validation.valid) {
            logging::getLogger().warning(QStringLiteral("Side panel: rejected widget payload: ")
                                         + validation.error);
            return {validation.error, std::nullopt};
        }
        auto widget = widget_spec::TavroloWidgetSpecV2::fromMap(map);
        if (!widget)
            return {widget.error().toString(), std::nullopt};
        return {std::nullopt, std::move(widget).value()};
    } catch (const std::exception &error) {
        logging::getLogger().error(QStringLiteral("Error parsing widget spec from args"),
                                   QString::fromUtf8(error.what()));
        return {QStringLiteral("Failed to parse widget definition: ")
                    + QString::fromUtf8(error.what()),
                std::nullopt};
    }
}

QCoro::Task<agent::ToolMap> handleGatedWidgetCreation(agent::ToolMap arguments,
                                                      GatedWidgetCreationContext context,
                                                      agent::ToolHandler registered)
{
    // Declared outside the try block so that the exception survives the handler and is turned into
    // text after it.
    std::exception_ptr failure;
    try {
        auto normalized = normalizeWidgetInput(arguments);
        auto parsed = parseWidgetSpecFromArgs(normalized, context.validator.get());
        if (!parsed.widget) {
            const QString error = parsed.error.value_or(
                QStringLiteral("Could not parse widget definition from tool arguments"));
            co_return agent::ToolMap{{"success", false},
                                     {"error", error.toStdString()},
                                     {"message", error.toStdString()},
                                     {"retryable", true}};
        }
        // The co_await has to stay inside the try block: exceptions from the dialog or the
        // registered handler surface here, and returning the task unawaited would let them pass
        // the catch.
        co_return co_await confirmAndWrite(std::move(normalized),
                                           std::move(*parsed.widget),
                                           std::move(context),
                                           std::move(registered));
    } catch (...) {
        failure = std::current_exception();
    }
    const QString text = runtime::errorMessage(failure);
    logging::getLogger().error(QStringLiteral("Error in gated widget creation"), text);
    co_return agent::ToolMap{
        {"success", false},
        {"error", text.toStdString()},
        {"message",
         QString(QStringLiteral("Failed to process widget creation: ") + text).toStdString()}};
}

agent::ToolOverrides createAiSidePanelToolOverrides(GatedWidgetCreationContext context,
                                                    agent::ToolHandler registered)
{
    return {{agent::createOrUpdateDashboardWidgetTool,
             [context = std::move(context),
              registered = std::move(registered)](agent::ToolMap arguments) {
                 // The closure can be called many times, so context and registered are copied for
                 // each call and only the arguments are moved.
                 return handleGatedWidgetCreation(std::move(arguments), context, registered);
             }}};
}

} // namespace tavrolo::home
