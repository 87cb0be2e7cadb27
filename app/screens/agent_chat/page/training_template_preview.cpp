/*
 * Recognises the tool result that placed a training session template and turns its map into a
 * preview card. The map is read into a widget spec, the spec's id finds or creates a controller in
 * the service registry, and a query widget given the same id and registry builds the content. The
 * controller is put in place before that widget is made. A standard exception on the way ends as a
 * log entry and a null widget, so callers must test the result.
 */
#include "screens/agent_chat/page/training_template_preview.h"

#include "common/json_member.h"
#include "common_components/widget_controllers/widget_controller_registry.h"
#include "core/widget_spec/entity_selection_data.h"
#include "logging/log_manager.h"
#include "screens/common_components/display_blocks/adaptive_card.h"
#include "screens/planning/template_widget/training_session_template_with_query.h"
#include "screens/planning/template_widget/training_session_template_with_query_controller.h"
#include "ui_kit/content_widgets/training_session_template_widget.h"

#include <QVBoxLayout>

#include <exception>
#include <stdexcept>

namespace tavrolo::agent_chat {

namespace {

namespace templates = planning_template_widget;

// Gives a null string both for a missing key and for a value that is not a string, so callers need
// no type check of their own. The is_string() test has to come before get(), which throws on a
// value of another type.
QString textAt(const Json &map, const char *key)
{
    const auto *found = common::jsonMember(map, key);
    return found && found->is_string() ? QString::fromStdString(found->get<std::string>())
                                       : QString();
}

} // namespace

bool isTrainingTemplateResult(const AgentToolResult &result)
{
    return result.toolName == u"create_or_update_dashboard_widget" && result.success
           && result.result.is_object()
           && textAt(result.result, "widget_type") == u"trainingSessionTemplate";
}

widget_spec::TavroloWidgetSpecV2 trainingTemplatePreviewSpec(const Json &resultMap)
{
    const QString widgetId = textAt(resultMap, "widget_id");
    QString name = textAt(resultMap, "widget_name");
    // The default is for a map without the key only. With an empty or non-string "widget_name" the
    // key is there, so name stays empty.
    if (!resultMap.contains("widget_name"))
        name = QStringLiteral("Training Template");
    widget_spec::WidgetLayout layout;
    layout.width = 4;
    layout.height = 3;
    layout.hideHeader = false;
    return {widgetId,
            name,
            widget_spec::WidgetKind::Visualization,
            layout,
            widget_spec::EntitySelectionData{.source = QStringLiteral("templates"),
                                             .entityIds = std::vector<QString>{widgetId},
                                             .filters = {}},
            widget_spec::TrainingSessionTemplatePresentation{},
            widget_spec::TavroloTimeRange::defaultTimeRange()};
}

QWidget *buildTrainingTemplatePreview(const AgentToolResult &result,
                                      runtime::ServiceRegistry &registry)
{
    try {
        const widget_spec::TavroloWidgetSpecV2 spec = trainingTemplatePreviewSpec(result.result);
        const auto factory = registry.tryFind<templates::TemplateWidgetControllerFactory>();
        // Both the factory and its create function may be absent. The throw lands in the catch
        // below, so this case ends like the other failures: logged, with a null result.
        if (!factory || !factory->create)
            throw std::runtime_error("no template widget controller factory is registered");
        widget_controllers::getOrCreateWidgetController<
            templates::TrainingSessionTemplateWithQueryController>(
            spec.id(), [&] { return factory->create(spec); }, registry);
        // Captured by value below, because spec is a local and the builder may run after this
        // function has returned.
        const QString widgetId = spec.id();
        auto *body = new templates::TrainingSessionTemplateWithQuery(
            widgetId,
            [widgetId](const std::shared_ptr<templates::TrainingSessionTemplateWithQueryController>
                           &controller) -> QWidget * {
                auto *padded = new QWidget;
                auto *column = new QVBoxLayout(padded);
                column->setContentsMargins(8, 8, 8, 8);
                // templateData() is dereferenced here, so the builder may only be called with a
                // controller that already holds its template.
                column->addWidget(new content_widgets::TrainingSessionTemplateWidget(
                    {.widgetId = widgetId,
                     .data = *controller->templateData(),
                     .configuration = controller->config(),
                     .tileLayout = false}));
                return padded;
            },
            registry);
        // The builder sets its own margin of 8 around the content, so the card adds none.
        auto *card = new display_blocks::TavroloAdaptiveCard(body, {.padding = 0, .margin = 0});
        card->setObjectName(QStringLiteral("training_template_preview"));
        return card;
    } catch (const std::exception &error) {
        logging::getLogger().error(QStringLiteral("Error building training template preview: ")
                                   + QString::fromUtf8(error.what()));
        return nullptr;
    }
}

} // namespace tavrolo::agent_chat
