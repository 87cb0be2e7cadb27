/*
 * Shows one of four contents for a clock graph and replaces the whole content widget whenever the
 * controller reports a change. The constructor subscribes to the controller's observables and
 * builds once; after that rebuild reads the current values, picks the content and swaps the box in
 * the layout. The widget shares ownership of the controller and starts no fetch itself.
 */
#include "screens/common_components/query_widgets/clock_graph/clock_graph_with_query.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "screens/common_components/query_widgets/clock_graph/clock_graph_with_query_controller.h"
#include "ui_kit/dashboard_cards/tavrolo_error_state.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QVBoxLayout>

namespace tavrolo::query_widgets {

// The order of the checks is the priority: loading hides an earlier error, and an error hides
// data. Loading with an error and data both set still gives the spinner.
ClockGraphContent clockGraphContent(bool isLoading, bool hasError, bool hasData)
{
    if (isLoading)
        return ClockGraphContent::Spinner;
    if (hasError)
        return ClockGraphContent::Error;
    return hasData ? ClockGraphContent::Graph : ClockGraphContent::NoData;
}

ClockGraphWithQuery::ClockGraphWithQuery(const QString &widgetId,
                                         Builder builder,
                                         runtime::ServiceRegistry &registry,
                                         QWidget *parent)
    : QWidget(parent)
    , m_controller(widget_controllers::getWidgetController<ClockGraphWithQueryController>(widgetId,
                                                                                          registry))
    , m_builder(std::move(builder))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // The controller is dereferenced at once, so it has to be registered under this id before the
    // widget is made.
    ClockGraphWithQueryController &controller = *m_controller;
    // The config and the legend do not affect which content is chosen, but the builder may read
    // them, so their changes rebuild too. With this as the context object, the connections end
    // with the widget even if the controller lives on.
    for (const runtime::RxNotifier *source :
         std::initializer_list<const runtime::RxNotifier *>{&controller.isLoading,
                                                            &controller.hasError,
                                                            &controller.errorMessage,
                                                            &controller.data,
                                                            &controller.config,
                                                            &controller.legendItems})
        connect(source, &runtime::RxNotifier::changed, this, [this] { rebuild(); });
    // The signals report only later changes, so the present state has to be drawn here.
    rebuild();
}

ClockGraphWithQuery::~ClockGraphWithQuery() = default;

void ClockGraphWithQuery::rebuild()
{
    ClockGraphWithQueryController &controller = *m_controller;
    m_content = clockGraphContent(
        controller.isLoading(), controller.hasError(), !controller.data().empty());
    // Deleting the old box also takes it out of the layout and destroys the graph inside it, so a
    // pointer from shown() is good only until the next rebuild. On the first call the pointer is
    // null and the delete does nothing.
    delete m_shown;
    m_shown = nullptr;

    auto *box = new QWidget(this);
    auto *row = new QHBoxLayout(box);
    switch (m_content) {
    case ClockGraphContent::Spinner: {
        row->setContentsMargins(16, 0, 16, 0);
        box->setMaximumWidth(200);
        row->addWidget(
            new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium), 0, Qt::AlignCenter);
        break;
    }
    case ClockGraphContent::Error:
        row->setContentsMargins(0, 0, 0, 0);
        row->addWidget(new dashboard_cards::TavroloErrorText(controller.errorMessage()));
        break;
    case ClockGraphContent::Graph:
        row->setContentsMargins(0, 0, 0, 0);
        // An absent builder or a null graph leaves an empty box, while content() still says Graph.
        // Otherwise the layout makes the graph a child of the box, which then owns it.
        if (m_builder)
            if (QWidget *graph = m_builder(controller))
                row->addWidget(graph);
        break;
    case ClockGraphContent::NoData: {
        row->setContentsMargins(8, 8, 8, 8);
        auto *label = new QLabel(QStringLiteral("No data to display."));
        label->setFont(kit::ThemeService::current().app.text.titleSmall.font());
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, kit::ThemeService::current().app.scheme.onSurface);
        label->setPalette(palette);
        row->addWidget(label, 0, Qt::AlignCenter);
        break;
    }
    }
    m_shown = box;
    static_cast<QVBoxLayout *>(layout())->addWidget(box, 1, Qt::AlignCenter);
    // An aligned widget gets only its preferred size. Clearing the alignment lets the graph and
    // the error text fill the area, while the spinner and the empty message stay centred.
    if (m_content == ClockGraphContent::Graph || m_content == ClockGraphContent::Error)
        static_cast<QVBoxLayout *>(layout())->setAlignment(box, {});
}

} // namespace tavrolo::query_widgets
