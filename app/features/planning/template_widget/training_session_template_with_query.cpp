/*
 * Shows one page of a stack at a time: spinner, error, missing data or the built content. The
 * controller's observables all lead to sync, which reads the controller afresh and picks the page,
 * so no signal needs to carry data. The content comes from the builder passed in and is kept until
 * the revision of the data or the configuration changes.
 */
#include "features/planning/template_widget/training_session_template_with_query.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "features/planning/template_widget/training_session_template_with_query_controller.h"
#include "tavrolo_ui_library/content_widgets/training_session_template_widget.h"
#include "tavrolo_ui_library/dashboard_cards/tavrolo_error_state.h"
#include "tavrolo_ui_library/kit/loading/tavrolo_spinner.h"

#include <QStackedLayout>
#include <QVBoxLayout>

namespace tavrolo::planning_template_widget {

namespace {

QWidget *centredSpinner()
{
    // Made without a parent; the page stack takes it over when it is added.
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
    m_pages = new QStackedLayout(this);
    m_spinner = centredSpinner();
    m_pages->addWidget(m_spinner);
    auto *controller = m_controller.get();
    // Holds every observable that sync reads. One left out would leave the page out of date until
    // another of them changed.
    for (runtime::RxNotifier *observable :
         std::initializer_list<runtime::RxNotifier *>{&controller->isLoading,
                                                      &controller->hasError,
                                                      &controller->errorMessage,
                                                      &controller->templateData,
                                                      &controller->config}) {
        connect(observable,
                &runtime::RxNotifier::changed,
                this,
                &TrainingSessionTemplateWithQuery::sync);
    }
    // The signals report later changes only, so the first page has to be chosen here.
    sync();
}

QWidget *TrainingSessionTemplateWithQuery::current() const
{
    return m_pages->currentWidget();
}

void TrainingSessionTemplateWithQuery::showText(Shown shown, const QString &text)
{
    m_shown = shown;
    // The old text goes first, so repeated errors do not pile up pages in the stack.
    delete m_text;
    m_text = new dashboard_cards::TavroloErrorText(text);
    m_pages->addWidget(m_text);
    m_pages->setCurrentWidget(m_text);
}

void TrainingSessionTemplateWithQuery::sync()
{
    // The order decides: loading hides an earlier error, and an error hides data that is still
    // held.
    if (m_controller->isLoading()) {
        m_shown = Shown::Spinner;
        m_pages->setCurrentWidget(m_spinner);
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
    const quint64 data = m_controller->templateData.revision();
    const quint64 config = m_controller->config.revision();
    // Content built at data revision 3 and configuration revision 1 returns unchanged after a
    // spinner or an error; data revision 4 replaces it.
    if (!m_content || data != m_builtData || config != m_builtConfig) {
        delete m_content;
        // Called only after the check for template data above, which the builder relies on when it
        // dereferences that data.
        m_content = m_builder(m_controller);
        m_builtData = data;
        m_builtConfig = config;
        m_pages->addWidget(m_content);
    }
    m_pages->setCurrentWidget(m_content);
}

TemplateContentBuilder dashboardTemplateCardBuilder(const QString &widgetId)
{
    // The id is captured by copy because the returned function outlives this call.
    return [widgetId](const std::shared_ptr<TrainingSessionTemplateWithQueryController> &controller)
               -> QWidget * {
        // Returned without a parent; sync gives it one by adding it to the stack.
        return new content_widgets::TrainingSessionTemplateWidget(
            {.widgetId = widgetId,
             .data = *controller->templateData(),
             .configuration = {.templateId = controller->config().templateId,
                               .embeddedInCard = true},
             .tileLayout = true});
    };
}

} // namespace tavrolo::planning_template_widget
