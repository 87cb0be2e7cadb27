/*
 * Shows the provider's sessions as one shared chart or a scrolling column of charts, under a
 * toolbar that is either a menubar or a single button. Each change of the provider runs refresh(),
 * which reduces the provider's state to a content key. An unchanged key leaves the content in
 * place or updates it; otherwise new content is built and handed to the switcher. Hover instants
 * from elsewhere take a separate path, straight to whichever chart bodies exist at that moment.
 */
#include "screens/training/charts/training_multi_session_graph.h"

#include "runtime/rx.h"
#include "runtime/tasks.h"
#include "screens/training/charts/multi_session_graph_menus.h"
#include "screens/training/charts/multi_value_graph_header.h"
#include "screens/training/charts/multi_value_graph_menus.h"
#include "screens/training/charts/training_multi_session_graph_body.h"
#include "screens/training/charts/training_multi_session_graph_provider.h"
#include "ui_kit/kit/cross_fade_switcher.h"
#include "ui_kit/kit/loading/loading_bike.h"
#include "ui_kit/kit/menu/anchored_menu.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::training_charts {

namespace {

// Used both as the toolbar's margin and in the width test of updateToolbarForm(), which is only
// right while the two agree.
constexpr int toolbarPadding = 8;
constexpr int perVariableHeight = 250;
constexpr int multiSessionOverflowMinWidth = 240;

} // namespace

// The toolbar is created before the scroll area and the button that take it as parent. Members are
// initialised in the order of their declaration, so that order in the class has to stay.
TrainingMultiSessionGraph::TrainingMultiSessionGraph(TrainingMultiSessionGraphProvider &provider,
                                                     MultiSessionGraphHooks hooks,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_provider(&provider)
    , m_hooks(std::move(hooks))
    , m_toolbar(new QWidget(this))
    , m_menubarScroll(new QScrollArea(m_toolbar))
    , m_menubar(new kit::TavroloMenubar)
    , m_moreButton(new kit::TavroloOutlinedIconButton(graph_icons::more,
                                                      {.onPressed = [this] { showOverflowMenu(); },
                                                       .label = QStringLiteral("More"),
                                                       .tooltip = QStringLiteral("Graph options")},
                                                      m_toolbar))
{
    setObjectName(QStringLiteral("multiSessionGraph"));
    m_menubar->setObjectName(QStringLiteral("multiSessionMenubar"));
    m_moreButton->setObjectName(QStringLiteral("multiSessionMoreButton"));
    m_menubar->setMenus(multiSessionGraphMenus(provider));
    // The source builds the menus from the provider's state at the time it is asked. m_provider
    // turns null when the provider is destroyed, and the menus are then empty.
    m_menubar->setMenuSource([this] {
        return m_provider ? multiSessionGraphMenus(*m_provider)
                          : std::vector<kit::TavroloMenubarMenu>{};
    });
    m_menubar->adjustSize();
    holdMenubarInScroll(*m_menubarScroll, m_menubar);
    auto *row = new QHBoxLayout(m_toolbar);
    row->setContentsMargins(toolbarPadding, toolbarPadding, toolbarPadding, toolbarPadding);
    row->addWidget(m_menubarScroll, 1);
    row->addWidget(m_moreButton, 0, Qt::AlignLeft);
    row->addStretch(0);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_toolbar);
    m_switcher = new kit::CrossFadeSwitcher;
    m_switcher->setFade(std::chrono::milliseconds(300), QEasingCurve::Linear);
    column->addWidget(m_switcher, 1);
    connect(&provider, &TrainingMultiSessionGraphProvider::changed, this, [this] { refresh(); });
    // showHoverPosition() reads this pointer without a check, which holds because it is connected
    // only when the pointer is set.
    if (m_hooks.hoverPosition) {
        connect(m_hooks.hoverPosition,
                &runtime::RxNotifier::changed,
                this,
                &TrainingMultiSessionGraph::showHoverPosition);
    }
    // Comes after the toolbar, the menubar and the switcher are in place, since refresh() uses all
    // three.
    refresh();
    updateToolbarForm();
}

// Asks for the scroll area's own hidden flag rather than isVisible(), so the answer also holds
// before the window is shown or while the whole toolbar is hidden.
bool TrainingMultiSessionGraph::showsMenubar() const
{
    return !m_menubarScroll->isHidden();
}

void TrainingMultiSessionGraph::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateToolbarForm();
}

// Exactly one of the two forms is shown. A widget 600 pixels wide offers 600 - 2 * 8 = 584 to the
// menubar, and that is compared with the minimum.
void TrainingMultiSessionGraph::updateToolbarForm()
{
    // The width offered to the toolbar, inside its padding.
    const bool menubar = width() - 2 * toolbarPadding >= multiSessionMenubarMinWidth;
    m_menubarScroll->setVisible(menubar);
    m_moreButton->setVisible(!menubar);
}

void TrainingMultiSessionGraph::showOverflowMenu()
{
    if (!m_provider)
        return;
    // Read once: the popup shows the state as it was when it opened.
    runtime::fireAndForget(
        kit::showAnchoredMenuAt(
            m_moreButton,
            multiSessionOverflowEntries(*m_provider),
            {.offset = QPointF(0, 4), .constraints = {.minWidth = multiSessionOverflowMinWidth}}),
        QStringLiteral("multi-session graph options"));
}

void TrainingMultiSessionGraph::refresh()
{
    if (!m_provider)
        return;
    const auto &provider = *m_provider;
    // The toolbar and its menus appear only when there are sessions and loading is over; the two
    // states about selection and data further down depend on this as well.
    const bool ready = !provider.sessions().empty() && !provider.isLoading();
    m_toolbar->setVisible(ready);
    if (ready)
        m_menubar->setMenus(multiSessionGraphMenus(*m_provider));

    // The key names the content and decides whether it can stay. The single chart's key holds the
    // axis mode and the selected variables in order, so selecting another variable builds a new
    // chart while new data alone does not. The key for several charts holds only the mode, as
    // those are rebuilt in any case.
    QString key;
    if (provider.sessions().empty())
        key = QStringLiteral("no_sessions");
    else if (provider.isLoading())
        key = QStringLiteral("loading");
    else if (provider.showMultipleGraphs())
        key = QStringLiteral("multiple_") + toString(provider.xAxisMode());
    else
        key = QStringLiteral("multi_session_chart_") + toString(provider.xAxisMode()) + u'_'
              + provider.selectedVariables().join(u'_');
    const bool selected = !provider.selectedVariables().isEmpty();
    // The request to select something is shown only if there is something to select. With nothing
    // selected and nothing on offer the chart key stands.
    const bool offered =
        !provider.availableChipVariables().isEmpty() || !provider.sessionScripts().empty();
    const bool noData = provider.showMultipleGraphs() ? provider.seriesByVariable().empty()
                                                      : provider.chartSeries().empty();
    if (ready && !selected && offered)
        key = QStringLiteral("empty_state");
    else if (ready && selected && noData)
        key = QStringLiteral("no_data_state");

    if (key == m_contentKey && m_content) {
        // The same chart keeps its hover and takes the new series; the per-variable charts
        // are built again, since their series lists are their own.
        if (auto *body = qobject_cast<TrainingMultiSessionGraphBody *>(m_content)) {
            // This body was built without an override, so passing none leaves its source as it
            // was. The call is made for the rebuild it triggers, which reads the provider's new
            // series.
            body->setSeriesOverride(std::nullopt);
            return;
        }
        // A text or the loading animation with the same key is already right and stays.
        if (!key.startsWith(u"multiple_"))
            return;
    }
    QWidget *const previous = m_content;
    m_contentKey = key;
    if (key == u"no_sessions")
        m_content = centredText(QStringLiteral("No sessions to display."), key);
    else if (key == u"loading")
        m_content = kit::makeCentredLoadingBike();
    else if (key == u"empty_state")
        m_content = centredText(QStringLiteral("Select variables to display."), key);
    else if (key == u"no_data_state")
        m_content = centredText(
            QStringLiteral("No data available for selected variables or scripts."), key);
    else
        m_content = buildChartArea();
    // Compares with the layout last seen while ready. Loading in between does not reset it: single
    // chart, loading, then several charts still counts as a change. The first ready state has
    // nothing to compare with and does not fade.
    const bool layoutChanged =
        ready && m_shownMultiple && *m_shownMultiple != provider.showMultipleGraphs();
    if (!layoutChanged)
        m_switcher->takeChild(); // nothing to fade from
    m_switcher->setChild(m_content);
    if (ready)
        m_shownMultiple = provider.showMultipleGraphs();
    // Deleted last, once the switcher has its new child; on the first run this is null and does
    // nothing.
    delete previous;
}

QWidget *TrainingMultiSessionGraph::centredText(const QString &text, const QString &name)
{
    auto *label = new QLabel(text);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// Every body gets its own copy of the hover hooks. It holds the provider by reference, so
// m_provider must not be null here; refresh() has checked that before building.
TrainingMultiSessionGraphBody *
TrainingMultiSessionGraph::newBody(std::optional<std::vector<TrainingMultiSessionFlSeries>> series)
{
    auto *body = new TrainingMultiSessionGraphBody(*m_provider, std::move(series));
    body->setHoverHooks(m_hooks.hover);
    return body;
}

void TrainingMultiSessionGraph::showHoverPosition()
{
    const auto &time = m_hooks.hoverPosition->value();
    if (!time)
        return;
    // The search is recursive, so it finds the single chart as well as those nested in the scroll
    // area. An empty instant returns above and leaves their hover lines where they are.
    for (auto *body : findChildren<TrainingMultiSessionGraphBody *>())
        body->showTime(*time);
}

QWidget *TrainingMultiSessionGraph::buildChartArea()
{
    return m_provider->showMultipleGraphs() ? buildMultipleGraphs() : buildSingleGraph();
}

QWidget *TrainingMultiSessionGraph::buildSingleGraph()
{
    auto *body = newBody(std::nullopt);
    body->setObjectName(m_contentKey);
    return body;
}

// Stacks a chart of fixed height for each selected variable that has series, in selection order.
// The column follows the viewport's width, so only vertical scrolling is needed.
QWidget *TrainingMultiSessionGraph::buildMultipleGraphs()
{
    auto *scroll = new QScrollArea;
    scroll->setObjectName(QStringLiteral("multi_graph_scroll"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *column = new QWidget;
    auto *box = new QVBoxLayout(column);
    box->setContentsMargins(0, 0, 0, 0);
    for (const QString &variable : m_provider->selectedVariables()) {
        auto series = m_provider->seriesOfVariable(variable);
        if (series.empty())
            continue;
        auto *body = newBody(std::move(series));
        body->setObjectName(QStringLiteral("chart_") + variable + u'_'
                            + toString(m_provider->xAxisMode()));
        body->setFixedHeight(perVariableHeight);
        box->addWidget(body);
    }
    // Takes up the spare height, so that a few charts stay together at the top.
    box->addStretch(1);
    scroll->setWidget(column);
    return scroll;
}

} // namespace tavrolo::training_charts
