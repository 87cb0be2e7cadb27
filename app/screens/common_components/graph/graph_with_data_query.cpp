/*
 * Shows one graph as a stack of four pages: spinner, error, chart or empty message. The adapter's
 * changed signal leads to sync, which derives the state, selects the page and, for the chart,
 * calls syncChart. That builds a new chart when the configuration's identity key differs from the
 * last one and otherwise passes new data to the existing chart. Without an adapter the widget
 * stays on the error page.
 */
#include "screens/common_components/graph/graph_with_data_query.h"

#include "l10n/l10n.h"
#include "screens/common_components/graph/graph_context_menu.h"
#include "screens/common_components/graph/graph_correlation_input.h"
#include "screens/common_components/graph/graph_widget_state_notifier.h"
#include "screens/common_components/graph/mobile_graph_stats_table.h"
#include "ui_kit/charts/graph_empty_state.h"
#include "ui_kit/charts/multi_type_graph_widget.h"
#include "ui_kit/kit/icon_painter.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/loading/tavrolo_spinner.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QLabel>
#include <QPainter>
#include <QStackedLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::graph {

namespace {

using l10n::L10n;

constexpr kit::Icon errorIcon{0xE193};
constexpr int errorIconSize = 48;
constexpr int stateGap = 8;
constexpr int spinnerMaxWidth = 200;

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QLabel *stateLabel(const QString &text, bool error)
{
    auto *label = new QLabel(text);
    // Messages are shown literally, so characters that look like markup in an error text are not
    // interpreted.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignCenter);
    const auto &theme = kit::ThemeService::current().app;
    label->setFont(theme.text.titleSmall.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText,
                     error ? theme.scheme.error : theme.text.titleSmall.color);
    label->setPalette(palette);
    return label;
}

/// The error glyph in the theme's error colour.
class ErrorIconView final : public QWidget
{
public:
    ErrorIconView() { setFixedSize(errorIconSize, errorIconSize); }

protected:
    void paintEvent(QPaintEvent * /*event*/) override
    {
        QPainter painter(this);
        kit::paintIcon(painter,
                       errorIcon,
                       QRectF(rect()),
                       errorIconSize,
                       kit::ThemeService::current().app.scheme.error);
    }
};

// An empty menu in the form of a task, since the menu builder has to return one even when there is
// nothing to offer.
QCoro::Task<std::vector<kit::TavroloMenuItem>> noMenuItems()
{
    co_return {};
}

// Stacks the widgets between two equal stretches, which keeps the group in the vertical middle.
// Gaps go only between widgets: three of them get two. The page has no parent until the caller
// adds it to a layout.
QWidget *centred(std::initializer_list<QWidget *> widgets)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->addStretch(1);
    bool first = true;
    for (QWidget *widget : widgets) {
        if (!first)
            column->addSpacing(stateGap);
        first = false;
        // A wrapped label needs the full width to report its height.
        const bool label = qobject_cast<QLabel *>(widget) != nullptr;
        column->addWidget(widget, 0, label ? Qt::Alignment() : Qt::AlignHCenter);
    }
    column->addStretch(1);
    return page;
}

} // namespace

// Joins the settings whose change calls for a new chart instead of an update. With id "g1", a y
// axis from zero, the other flags off and no difference series, the key is
// "g1_true_false_false_false__false". A setting left out of the key reaches the existing chart
// through setData.
QString graphChartIdentityKey(const chart_core::GraphConfiguration &config)
{
    return QStringList{config.id,
                       flag(config.startYAxisFromZero),
                       flag(config.showLegend),
                       flag(config.periodOverPeriodComparison),
                       flag(config.fillBetweenPeriodOverPeriod),
                       config.differenceSeriesKeys.join(u','),
                       flag(config.showCorrelations)}
        .join(u'_');
}

// Loading wins over an error and an error over data, so a reload shows the spinner even while
// earlier data is still there.
GraphViewState graphViewState(bool isLoading, bool hasError, bool hasData)
{
    if (isLoading)
        return GraphViewState::Loading;
    if (hasError)
        return GraphViewState::Error;
    return hasData ? GraphViewState::Chart : GraphViewState::Empty;
}

// A height of 150 gives 60; 50 would give 20 and is raised to 40, and 300 would give 120 and is
// cut to 80.
double graphEmptyPictureSide(double availableHeight)
{
    return std::clamp(availableHeight * 0.4, 40.0, 80.0);
}

GraphWithDataQuery::GraphWithDataQuery(GraphWithDataQueryInputs inputs,
                                       GraphWidgetStateNotifier *adapter,
                                       runtime::ServiceRegistry &registry,
                                       QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_registry(&registry)
    , m_adapter(adapter)
    , m_pages(new QStackedLayout(this))
    , m_errorText(stateLabel({}, true))
    , m_emptyText(stateLabel(emptyText(), false))
    , m_emptyPicture(new kit::TavroloIconSvg(kit::TavroloSvgVariant::Bike))
    , m_chartPage(new QWidget)
{
    setObjectName(QStringLiteral("graphWithDataQuery"));
    // Without an adapter from the caller, one is made over the controller registered under the
    // widget's id and owned here. If none is registered either, m_adapter stays null and sync has
    // to cope with that.
    if (!m_adapter && registry.isRegistered<GraphWithDataQueryController>(m_inputs.widgetId)) {
        auto controller = registry.find<GraphWithDataQueryController>(m_inputs.widgetId);
        m_ownAdapter = std::make_unique<GraphWidgetStateNotifier>(controller->spec(), controller);
        m_adapter = m_ownAdapter.get();
    }
    auto *spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium);
    spinner->setMaximumWidth(spinnerMaxWidth);
    // The order in which pages are added matters: sync uses the numeric value of GraphViewState as
    // the page index, so it must match the order spinner, error, chart, empty.
    m_pages->addWidget(centred({spinner}));
    m_pages->addWidget(centred({new ErrorIconView, m_errorText}));
    m_pages->addWidget(m_chartPage);
    m_emptyText->setObjectName(QStringLiteral("graphEmptyText"));
    m_emptyPicture->setObjectName(QStringLiteral("graphEmptyPicture"));
    QWidget *edit = nullptr;
    // The edit button exists only when the caller gave something to run on a click.
    if (m_inputs.onEditWidget) {
        edit = new kit::TavroloOutlinedButton(L10n::pick(u"Edit widget", u"Muokkaa widgettiä"),
                                              m_inputs.onEditWidget);
        edit->setObjectName(QStringLiteral("editWidgetButton"));
    }
    m_pages->addWidget(edit ? centred({m_emptyPicture, m_emptyText, edit})
                            : centred({m_emptyPicture, m_emptyText}));
    new QVBoxLayout(m_chartPage);
    m_chartPage->layout()->setContentsMargins(0, 0, 0, 0);
    if (m_adapter)
        connect(m_adapter, &GraphWidgetStateNotifier::changed, this, &GraphWithDataQuery::sync);
    // The signal covers later changes only, so the current state is applied once by hand.
    sync();
}

// Defined here, where the notifier's type is complete, as destroying m_ownAdapter requires.
GraphWithDataQuery::~GraphWithDataQuery() = default;

QString GraphWithDataQuery::emptyText()
{
    return L10n::pick(u"No data for this period. Try a different date range or edit the widget.",
                      u"Ei tietoja tälle ajanjaksolle. Kokeile toista aikaväliä tai muokkaa "
                      u"widgettiä.");
}

// An empty optional brings back the default text. While the chart page is shown, the chart may be
// displaying a message of its own, so it is synced again to take the new text.
void GraphWithDataQuery::setEmptyText(const std::optional<QString> &text)
{
    m_emptyTextInstead = text;
    m_emptyText->setText(text.value_or(emptyText()));
    if (m_state == GraphViewState::Chart)
        syncChart();
}

// Data can be missing in two ways: the controller reports none, or it reports some but the chart
// finds nothing to draw and shows its own message.
bool GraphWithDataQuery::showsNoData() const
{
    return m_state == GraphViewState::Empty
           || (m_state == GraphViewState::Chart && m_chart && m_chart->emptyMessage());
}

QString GraphWithDataQuery::shownText() const
{
    switch (m_state) {
    case GraphViewState::Error:
        return m_errorText->text();
    case GraphViewState::Empty:
        return m_emptyText->text();
    case GraphViewState::Chart:
        // Empty when the chart has something to draw, as its message is then unset.
        return m_chart ? m_chart->emptyMessage().value_or(QString()) : QString();
    case GraphViewState::Loading:
        break;
    }
    return {};
}

void GraphWithDataQuery::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The picture follows the height of the whole widget, so it is resized here and not by the
    // layout.
    const int side = static_cast<int>(graphEmptyPictureSide(height()));
    m_emptyPicture->setFixedSize(side, side);
}

void GraphWithDataQuery::sync()
{
    // With no adapter there is no state to read, so the error page, index 1, is chosen directly.
    // This path returns without emitting synced.
    if (!m_adapter) {
        m_state = GraphViewState::Error;
        m_errorText->setText(QString::fromLatin1(unavailableText));
        m_pages->setCurrentIndex(1);
        return;
    }
    m_state = graphViewState(m_adapter->isLoading(), m_adapter->hasError(), m_adapter->hasData());
    m_errorText->setText(m_adapter->errorMessage());
    // The page is switched before the chart is filled, and synced is emitted last, so its
    // listeners find both up to date.
    m_pages->setCurrentIndex(static_cast<int>(m_state));
    if (m_state == GraphViewState::Chart)
        syncChart();
    emit synced();
}

// Replaces the frame and chart with new ones. The first build takes the same path, since deleting
// a null frame does nothing.
void GraphWithDataQuery::buildChart()
{
    delete m_frame;
    m_chart = new charts::MultiTypeGraphWidget;
    m_chart->setAnimate(false);
    m_chart->setTitle(m_inputs.title.value_or(QString()));
    m_chart->setCallbacks({.onTouchDown = m_inputs.onChartTouchDown,
                           .onTouchUp = m_inputs.onChartTouchUp,
                           .onHover = m_inputs.onHover});
    // The menu asks for the x axis when it opens: the configuration may have changed since.
    const QPointer<GraphWithDataQuery> self(this);
    m_chart->setFeatures({.mobileInspect = m_inputs.useMobileInspect,
                          .inspectLabel = L10n::pick(u"Inspect", u"Tarkastelu"),
                          .inspectController = m_inputs.inspectController,
                          .contextMenuBuilder = [self](chart_core::GraphContextMenuData data)
                              -> QCoro::Task<std::vector<kit::TavroloMenuItem>> {
                              // The menu can be requested after this widget is destroyed. The
                              // QPointer is null by then, and an empty menu is returned instead of
                              // touching freed members.
                              if (!self || !self->m_adapter)
                                  return noMenuItems();
                              return graphContextMenuItems(std::move(data),
                                                           self->m_adapter->graphConfig().xAxisType,
                                                           self.data(),
                                                           *self->m_registry);
                          }});
    m_frame = new MobileGraphStatsFrame(m_chart);
    m_chartPage->layout()->addWidget(m_frame);
    ++m_chartBuilds;
    // Runs for each build, because a rebuilt chart brings a new hover controller and the one
    // handed out before belongs to the old chart.
    if (m_inputs.onHoverControllerCreated)
        m_inputs.onHoverControllerCreated(m_chart->hoverController());
}

// The legend is replaced by the statistics table, which follows the configuration's own flag.
void GraphWithDataQuery::syncChart()
{
    const chart_core::GraphConfiguration &config = m_adapter->graphConfig();
    const QString key = graphChartIdentityKey(config);
    // A changed key discards the chart and with it what it held, while an equal key keeps the
    // chart and only replaces its data.
    if (!m_frame || key != m_identityKey) {
        buildChart();
        m_identityKey = key;
    }
    // Changed on a copy, because the statistics frame below still needs the configuration's real
    // legend flag.
    chart_core::GraphConfiguration chartConfig = config;
    chartConfig.showLegend = false;
    const auto &range = m_adapter->dateRange();
    m_chart->setCorrelationData(graphCorrelationInput(m_adapter->correlationData()));
    m_chart->setData(chartConfig, m_adapter->seriesData(), range.start, range.end);
    m_frame->setSeriesData(m_adapter->seriesData(), config.showLegend);
    // Checked after setData, so that the message looked at belongs to the data just set. The
    // replacement text is used only when the chart is in fact showing a message.
    if (m_emptyTextInstead && m_chart->emptyMessage())
        m_chart->emptyState().setMessage(*m_emptyTextInstead);
}

} // namespace tavrolo::graph
