/*
 * Shows one of four stacked pages, loading, error, chart or empty, according to the state of an
 * adapter. Each change signal from the adapter runs sync(), which picks the page and, for the
 * chart page, passes on to syncChart(). There the chart is either fed new data or built again,
 * depending on a key made from the configuration.
 */
#include "common_components/graph/graph_with_data_query.h"

#include "common_components/graph/graph_widget_state_notifier.h"
#include "common_components/graph/mobile_graph_stats_table.h"
#include "tavrolo_ui_library/charts/multi_type_graph_widget.h"
#include "tavrolo_ui_library/kit/loading/tavrolo_spinner.h"
#include "tavrolo_ui_library/kit/tavrolo_outlined_button.h"
#include "tavrolo_ui_library/kit/theme_service.h"

#include <QLabel>
#include <QStackedLayout>
#include <QVBoxLayout>

namespace tavrolo::graph {

namespace {

QString flag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QLabel *stateLabel(const QString &text, bool error)
{
    auto *label = new QLabel(text);
    // Error messages come from the adapter, so plain text makes any markup in them appear
    // literally instead of being rendered.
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

// The equal stretches above and below keep the widgets in the vertical middle. Adding them to the
// layout also makes the page their parent, which gives the labels created without a parent an
// owner.
QWidget *centred(std::initializer_list<QWidget *> widgets)
{
    auto *page = new QWidget;
    auto *column = new QVBoxLayout(page);
    column->addStretch(1);
    for (QWidget *widget : widgets) {
        // A wrapped label needs the full width to report its height.
        const bool label = qobject_cast<QLabel *>(widget) != nullptr;
        column->addWidget(widget, 0, label ? Qt::Alignment() : Qt::AlignHCenter);
        column->addSpacing(8);
    }
    column->addStretch(1);
    return page;
}

} // namespace

// For id "g1" with the first two flags on, the next two off, difference keys "a" and "b" and no
// correlations, the key is "g1_true_true_false_false_a,b_false". A setting missing from this key,
// such as the time range, reaches an existing chart through setData() alone.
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

GraphViewState graphViewState(bool isLoading, bool hasError, bool hasData)
{
    // Loading wins over an error and over data already present, so a reload shows the spinner even
    // when a chart exists. That chart is only hidden, not deleted.
    if (isLoading)
        return GraphViewState::Loading;
    if (hasError)
        return GraphViewState::Error;
    return hasData ? GraphViewState::Chart : GraphViewState::Empty;
}

GraphWithDataQuery::GraphWithDataQuery(GraphWidgetStateNotifier *adapter,
                                       QString title,
                                       std::function<void()> onEditWidget,
                                       QWidget *parent)
    : QWidget(parent)
    , m_adapter(adapter)
    , m_title(std::move(title))
    , m_pages(new QStackedLayout(this))
    , m_errorText(stateLabel({}, true))
    , m_emptyText(stateLabel(QString::fromLatin1(emptyText), false))
    , m_chartPage(new QWidget)
{
    setObjectName(QStringLiteral("graphWithDataQuery"));
    auto *spinner = new kit::TavroloSpinner(kit::TavroloSpinnerSize::Medium);
    // The pages must be added in the order of the GraphViewState values, since sync() uses the
    // state as the page index: 0 is loading, 1 error, 2 chart and 3 empty.
    m_pages->addWidget(centred({spinner}));
    m_pages->addWidget(centred({m_errorText}));
    m_pages->addWidget(m_chartPage);
    QWidget *edit = nullptr;
    if (onEditWidget) {
        edit = new kit::TavroloOutlinedButton(QStringLiteral("Edit widget"), onEditWidget);
        edit->setObjectName(QStringLiteral("editWidgetButton"));
    }
    m_pages->addWidget(edit ? centred({m_emptyText, edit}) : centred({m_emptyText}));
    new QVBoxLayout(m_chartPage);
    m_chartPage->layout()->setContentsMargins(0, 0, 0, 0);
    if (m_adapter)
        connect(m_adapter, &GraphWidgetStateNotifier::changed, this, &GraphWithDataQuery::sync);
    // The adapter may have reached its state before the connection was made, so the first page is
    // chosen here without waiting for a signal.
    sync();
}

QString GraphWithDataQuery::shownText() const
{
    switch (m_state) {
    case GraphViewState::Error:
        return m_errorText->text();
    case GraphViewState::Empty:
        return m_emptyText->text();
    case GraphViewState::Loading:
    case GraphViewState::Chart:
        break;
    }
    return {};
}

void GraphWithDataQuery::sync()
{
    // m_adapter is a QPointer and becomes null when the adapter is destroyed, so it is checked
    // before anything is read from it. Page 1 is the error page.
    if (!m_adapter) {
        m_state = GraphViewState::Error;
        m_errorText->setText(QString::fromLatin1(unavailableText));
        m_pages->setCurrentIndex(1);
        return;
    }
    m_state = graphViewState(m_adapter->isLoading(), m_adapter->hasError(), m_adapter->hasData());
    m_errorText->setText(m_adapter->errorMessage());
    m_pages->setCurrentIndex(static_cast<int>(m_state));
    if (m_state == GraphViewState::Chart)
        syncChart();
}

// The legend is replaced by the statistics table, which follows the configuration's own flag.
void GraphWithDataQuery::syncChart()
{
    const chart_core::GraphConfiguration &config = m_adapter->graphConfig();
    const QString key = graphChartIdentityKey(config);
    // Same key, same chart: new data alone goes through setData() below. Switching the y-axis
    // start changes the key, so the frame is replaced and m_chartBuilds goes from 1 to 2. On the
    // first build m_frame is null and deleting it does nothing.
    if (!m_frame || key != m_identityKey) {
        delete m_frame;
        m_chart = new charts::MultiTypeGraphWidget;
        m_chart->setAnimate(false);
        m_chart->setTitle(m_title);
        m_frame = new MobileGraphStatsFrame(m_chart);
        m_chartPage->layout()->addWidget(m_frame);
        m_identityKey = key;
        ++m_chartBuilds;
    }
    chart_core::GraphConfiguration chartConfig = config;
    // Only the copy given to the chart loses its legend; the frame below still receives the flag
    // from the untouched configuration.
    chartConfig.showLegend = false;
    const auto &range = m_adapter->dateRange();
    m_chart->setData(chartConfig, m_adapter->seriesData(), range.start, range.end);
    m_frame->setSeriesData(m_adapter->seriesData(), config.showLegend);
}

} // namespace tavrolo::graph
