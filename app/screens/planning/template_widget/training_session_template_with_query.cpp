/*
 * Shows one of four states for a template widget: spinner, error text, no-data text or the card
 * made by the builder. The controller is found by widget id, and a change to any of its observed
 * fields runs sync(), which works out the state again from all of them. The state is kept in
 * m_shown for callers, while QueryStatePages does the actual display.
 */
#include "screens/planning/template_widget/training_session_template_with_query.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "runtime/rx_changes.h"
#include "screens/planning/template_widget/training_session_template_with_query_controller.h"
#include "ui_kit/content_widgets/training_session_template_widget.h"
#include "ui_kit/dashboard_cards/query_state_pages.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"

#include <QVBoxLayout>

namespace tavrolo::planning_template_widget {

namespace {

QWidget *centredSpinner()
{
    auto *holder = new QWidget;
    auto *column = new QVBoxLayout(holder);
    column->addWidget(new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium), 0, Qt::AlignCenter);
    return holder;
}

} // namespace

TrainingSessionTemplateWithQuery::TrainingSessionTemplateWithQuery(
    const QString &widgetId,
    TemplateContentBuilder builder,
    runtime::ServiceRegistry &registry,
    QWidget *parent)
    : QWidget(parent)
    , m_controller(
          widget_controllers::getWidgetController<TrainingSessionTemplateWithQueryController>(
              widgetId, registry))
    , m_builder(std::move(builder))
{
    setObjectName(QStringLiteral("template-widget-with-query"));
    // The pages must exist before the first sync(), which is called directly because the
    // controller may already hold data and then report no change.
    m_pages = std::make_unique<dashboard_cards::QueryStatePages>(this, centredSpinner());
    auto *controller = m_controller.get();
    runtime::connectChanges({&controller->isLoading,
                             &controller->hasError,
                             &controller->errorMessage,
                             &controller->templateData,
                             &controller->config},
                            this,
                            &TrainingSessionTemplateWithQuery::sync);
    sync();
}

// Defined here because the header only declares QueryStatePages, and the unique_ptr needs the full
// type to delete it.
TrainingSessionTemplateWithQuery::~TrainingSessionTemplateWithQuery() = default;

QWidget *TrainingSessionTemplateWithQuery::current() const
{
    return m_pages->current();
}

void TrainingSessionTemplateWithQuery::showText(Shown shown, const QString &text)
{
    m_shown = shown;
    m_pages->showText(text);
}

// The order of the checks matters. Loading hides whatever an earlier fetch left, and an error wins
// over a template that is still held from before.
void TrainingSessionTemplateWithQuery::sync()
{
    if (m_controller->isLoading()) {
        m_shown = Shown::Spinner;
        m_pages->showSpinner();
        return;
    }
    if (m_controller->hasError()) {
        showText(Shown::Error, m_controller->errorMessage());
        return;
    }
    if (!m_controller->templateData()) {
        showText(Shown::NoData, QStringLiteral("No template data available."));
        return;
    }
    m_shown = Shown::Content;
    // The card is made from the template and the configuration, so the revisions of both go along
    // with the function that builds it.
    m_pages->showContent({m_controller->templateData.revision(), m_controller->config.revision()},
                         [this] { return m_builder(m_controller); });
}

// The id is captured by value, so the builder can outlive the argument. It reads the template
// without a test and must run only once there is one, which sync() checks first.
TemplateContentBuilder dashboardTemplateCardBuilder(const QString &widgetId)
{
    return [widgetId](const std::shared_ptr<TrainingSessionTemplateWithQueryController> &controller)
               -> QWidget * {
        return new content_widgets::TrainingSessionTemplateWidget(
            {.widgetId = widgetId,
             .data = *controller->templateData(),
             .configuration = {.templateId = controller->config().templateId,
                               .embeddedInCard = true},
             .tileLayout = true});
    };
}

} // namespace tavrolo::planning_template_widget
