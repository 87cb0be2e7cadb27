/*
 * Builds the Apple Health page: a header, a loading bar, an explanation and the list of metrics in
 * one scrolling column. The constructor creates everything once; afterwards only two things
 * change, the bar with the controller's loading state and the header with the page's width.
 */
#include "screens/integrations/ui/apple_health_integration_info.h"

#include "common/ui_util.h"
#include "core/metric_query_engine/queryable_metrics_provider.h"
#include "features/integrations/integration_info_controller.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "screens/common_components/metric_picker/integration_metric_list.h"
#include "screens/integrations/ui/base_integration_info_page.h"
#include "ui_kit/kit/overlay/surface_card.h"
#include "ui_kit/kit/theme_service.h"

#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::integrations {

// The controller may be null: the loading bar then stays hidden and nothing is connected.
AppleHealthIntegrationInfo::AppleHealthIntegrationInfo(
    std::shared_ptr<AppleHealthIntegrationInfoController> controller,
    std::function<void()> onClose,
    QWidget *parent)
    : QWidget(parent)
    , m_controller(std::move(controller))
    , m_onClose(std::move(onClose))
{
    setObjectName(QStringLiteral("apple_health_page"));
    const kit::ThemeTokens &tokens = kit::ThemeService::current();
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget(scroll);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(0);

    // The header is kept in a member because rebuild() shows or hides it. The close callback is
    // tested when it is used, so an empty one makes closing do nothing.
    m_header = integrationPageHeader(
        QStringLiteral("Apple Health"),
        [this] {
            if (m_onClose)
                m_onClose();
        },
        content);
    column->addWidget(m_header);

    // The permission status: the loading bar while the controller loads.
    auto *status = new QProgressBar(content);
    status->setObjectName(QStringLiteral("apple_health_loading"));
    // An empty range turns the bar into a busy indicator without a percentage.
    status->setRange(0, 0);
    status->setTextVisible(false);
    status->setFixedHeight(4);
    // The signal below reports only later changes, so the present state is applied here.
    status->setVisible(m_controller && m_controller->isLoading.value());
    if (m_controller) {
        const QPointer bar(status);
        // The bar is the connection's context object, so Qt drops the connection when the bar is
        // destroyed.
        connect(&m_controller->isLoading, &runtime::RxNotifier::changed, status, [this, bar] {
            if (bar)
                bar->setVisible(m_controller->isLoading.value());
        });
    }
    // While hidden the bar takes no room in the column, so what follows moves up by its 4 pixels.
    column->addWidget(status);
    column->addSpacing(16);
    auto *line = new QFrame(content);
    line->setFrameShape(QFrame::HLine);
    column->addWidget(line);
    column->addSpacing(16);
    column->addWidget(kit::makeStyledLabel(l10n::L10n::pick(u"Metric types", u"Mittaustyypit"),
                                           tokens.app.text.titleMedium,
                                           content,
                                           true));
    column->addSpacing(8);
    column->addWidget(kit::makeStyledLabel(
        QStringLiteral("The data types available for import depend on what data is stored in "
                       "Apple Health and what you choose to enable during setup. Once imported, "
                       "Apple Health data becomes available as queryable metrics."),
        tokens.app.text.bodySmall,
        content));
    column->addSpacing(12);
    const auto provider = runtime::ServiceRegistry::instance()
                              .tryFind<metric_query_engine::QueryableMetricsProvider>();
    column->addWidget(new metric_picker::IntegrationMetricList(
        QStringLiteral("apple_health"), provider.get(), content));
    // Takes up spare height, so on a tall page the content stays at the top instead of spreading
    // out.
    column->addStretch(1);
    // Set after the column is filled, as QScrollArea expects the widget to have its layout by
    // then; the scroll area takes ownership.
    scroll->setWidget(content);
    outer->addWidget(scroll);
}

// Qt sends a resize event before the first show, so the header is also right at the start without
// a call from the constructor.
void AppleHealthIntegrationInfo::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    rebuild();
}

// Recreates nothing: it only hides the header at mobile widths and shows it again on wider pages.
// The list and the scroll position are left alone.
void AppleHealthIntegrationInfo::rebuild()
{
    m_header->setVisible(!common::isMobileSize(width()));
}

} // namespace tavrolo::integrations
