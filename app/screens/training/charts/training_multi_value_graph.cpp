/*
 * Shows one session as a column of header, selection snapshot and chart, and rebuilds the last two
 * whenever something they depend on changes. The constructor publishes the default metrics to the
 * settings, then follows the settings and the selection, whose changes queue a rebuild. Direct
 * calls such as zooming rebuild at once. Each rebuild reads the settings, the selection, the axis
 * sides and the x range anew and creates fresh widgets, so the state lives in this class and not
 * in the charts. The prepared rows and the x range are shared with the renderers.
 */
#include "screens/training/charts/training_multi_value_graph.h"

#include "features/training/notifiers/session_selection_notifier.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "navigation/tavrolo_navigator.h"
#include "runtime/service_registry.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/multi_value_graph_header.h"
#include "screens/training/charts/multi_value_graph_model.h"
#include "screens/training/charts/prepared_session_chart.h"
#include "screens/training/charts/session_details_source.h"
#include "screens/training/charts/session_explorer_state.h"
#include "screens/training/charts/snapshot_card.h"
#include "screens/training/charts/training_mini_graph.h"
#include "screens/training/charts/training_multi_value_multi_graph.h"
#include "screens/training/charts/training_multi_value_single_graph.h"
#include "screens/training/charts/training_session_samples_graph.h"
#include "screens/training/charts/window_statistics.h"
#include "ui_kit/kit/content_cross_fade.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/theme_service.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::training_charts {

namespace {

// Applies only when the graph fills a given height: the card then scrolls within this limit and
// leaves the rest to the chart.
constexpr int boundedSnapshotHeight = 220;
constexpr int actionsMargin = 8;
constexpr kit::Icon trimIcon{0xE14E};
constexpr kit::Icon viewInDetailIcon{0xE0B9};

// Dividing as a double keeps fractions of a millisecond: 1500 microseconds give 1.5. The result is
// negative when end lies before start.
double windowDurationMs(const common::DateTime &start, const common::DateTime &end)
{
    return static_cast<double>(end.microsecondsSinceEpoch() - start.microsecondsSinceEpoch())
           / 1000.0;
}

/// The small raised panel of the selection's actions.
class SelectionActionsPanel final : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        const auto &scheme = kit::ThemeService::current().app.scheme;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // The extra pixel left free at the bottom is for the shadow. In a panel 40 high the shape
        // ends at 38 and its copy, one lower, at 39, so neither is cut off.
        path.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -2), 8, 8);
        // A soft edge under the panel stands for its elevation.
        painter.fillPath(path.translated(0, 1), QColor(0, 0, 0, 40));
        // Painted after the shadow, so that only the shadow's lower edge remains visible.
        painter.fillPath(path, scheme.surface);
        painter.setPen(QPen(scheme.outlineVariant, 1));
        painter.drawPath(path);
    }
};

/// The renderer at full size with the selection's actions over its top-right corner.
class ChartWithActions final : public QWidget
{
public:
    explicit ChartWithActions(QWidget *parent = nullptr)
        : QWidget(parent)
    {}

    // Both widgets must already be children of this one, since they are placed in its coordinates.
    // actions may be null. Placing happens at once because no resize event need follow.
    void setParts(QWidget *chart, QWidget *actions)
    {
        m_chart = chart;
        m_actions = actions;
        place();
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        place();
    }

private:
    // With a width of 400 and actions 90 wide, the panel's left edge is at 400 - 90 - 8 = 302.
    // Raising it keeps it above the chart, which covers the whole area.
    void place()
    {
        if (m_chart) {
            m_chart->setGeometry(rect());
        }
        if (m_actions) {
            const QSize size = m_actions->sizeHint();
            m_actions->setGeometry(
                width() - size.width() - actionsMargin, actionsMargin, size.width(), size.height());
            m_actions->raise();
        }
    }

    // Neither part is deleted through these pointers; as children they go with this widget.
    QWidget *m_chart = nullptr;
    QWidget *m_actions = nullptr;
};

// Plain text keeps any markup in the string from being interpreted. The label has no parent, so
// the receiver has to take it over.
QLabel *graphCentredText(const QString &text)
{
    auto *label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// The prepared chart is made here only when the caller did not supply one. It is built from
// m_inputs and not from the parameter, whose contents have been moved away by then.
TrainingMultiValueGraph::TrainingMultiValueGraph(
    MultiValueGraphInputs inputs,
    GraphSettingsNotifier &settings,
    training_notifiers::SessionSelectionNotifier &selection,
    runtime::ServiceRegistry &registry,
    QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_prepared(m_inputs.prepared
                     ? m_inputs.prepared
                     : std::make_shared<const PreparedSessionChart>(
                         prepareSessionChart(prepareChartData(m_inputs.session), m_inputs.session)))
    , m_settings(&settings)
    , m_selection(&selection)
    , m_registry(registry)
    , m_column(new QVBoxLayout(this))
    , m_header(nullptr)
    , m_chartArea(new kit::ContentCrossFade)
{
    setObjectName(QStringLiteral("multiValueGraph"));
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_header = new MultiValueGraphHeader(*this, settings);
    m_column->addWidget(m_header);
    m_chartArea->setObjectName(QStringLiteral("multiValueGraphChartArea"));
    // With stretch 1 the chart takes the height left in the column. With 0 its height comes from
    // rebuild, which sets it explicitly.
    m_column->addWidget(m_chartArea, m_inputs.fillsHeight ? 1 : 0);
    // Filling in a default here lets openSelectedAreaInDetailView call the function without
    // testing it.
    if (!m_inputs.openDetailView) {
        m_inputs.openDetailView = [](QWidget *view, const QString &title) {
            navigation::TavroloNavigator::to(view, title);
        };
    }
    // The first selection is made before the graph follows the settings: it is drawn once.
    setUp();
    // Rebuilt on the next turn: a button of the card or of the actions may be reporting the
    // change that removes it.
    connect(&settings, &GraphSettingsNotifier::changed, this, &TrainingMultiValueGraph::schedule);
    connect(&selection,
            &training_notifiers::SessionSelectionNotifier::changed,
            this,
            &TrainingMultiValueGraph::schedule);
    // The first drawing is direct and not queued, so chart() has content as soon as the
    // constructor returns.
    rebuild();
}

// Left to the base class, the chart area would be deleted only after this class's members had been
// destroyed.
TrainingMultiValueGraph::~TrainingMultiValueGraph()
{
    // The renderers leave the hover bus before the inputs they read go.
    delete m_chartArea;
}

// Takes over the new header and puts it where the old one was. The position is read first, because
// the old header leaves the layout when it is deleted.
void TrainingMultiValueGraph::setHeader(QWidget *header)
{
    const int index = m_column->indexOf(m_header);
    delete m_header;
    m_header = header;
    m_column->insertWidget(index, header);
}

QWidget *TrainingMultiValueGraph::chartArea() const
{
    return m_chartArea;
}

// This is the container with the chart and its actions, or the label shown when there are no rows;
// the renderer itself is a child of the container.
QWidget *TrainingMultiValueGraph::chart() const
{
    return m_chartArea->current();
}

// Overrides the default side chosen in setUp. It rebuilds at once and so deletes the snapshot; a
// handler of a widget inside the snapshot must not call it directly but go through schedule.
void TrainingMultiValueGraph::setVariableAxisSide(const QString &key, widget_spec::YAxisSide side)
{
    m_variableAxisSides.insert(key, side);
    rebuild();
}

void TrainingMultiValueGraph::refreshChart()
{
    rebuild();
}

// Needs at least one row, and rows ordered by x, because the first and last are taken as the
// bounds. An existing range is updated in place and not replaced, so the same object serves one
// rebuild after another.
void TrainingMultiValueGraph::syncXRange(const ChartRows &rows)
{
    if (!m_xRange) {
        m_xRange = std::make_shared<MultiValueGraphXRange>(rows.front().x(), rows.back().x());
    } else {
        m_xRange->updateDataBounds(rows.front().x(), rows.back().x());
    }
}

void TrainingMultiValueGraph::zoomIn()
{
    const auto &rows = m_prepared->rows;
    if (rows->empty()) {
        return;
    }
    // Makes sure a range with the current bounds exists before it is zoomed.
    syncXRange(*rows);
    m_xRange->zoomIn();
    rebuild();
}

void TrainingMultiValueGraph::zoomOut()
{
    // Without a range nothing has been zoomed, so there is nothing to undo or redraw.
    if (!m_xRange) {
        return;
    }
    m_xRange->zoomOut();
    rebuild();
}

void TrainingMultiValueGraph::resetZoom()
{
    if (m_xRange) {
        m_xRange->reset();
    }
    rebuild();
}

// Both visible bounds must be set; a range without them shows the full data.
bool TrainingMultiValueGraph::isZoomed() const
{
    return m_xRange && m_xRange->visibleMinX() && m_xRange->visibleMaxX();
}

double TrainingMultiValueGraph::currentZoomLevel() const
{
    // Before any range exists the level is 1.0, the unzoomed state.
    return m_xRange ? m_xRange->zoomLevel() : 1.0;
}

void TrainingMultiValueGraph::schedule()
{
    m_queuedRebuild.request();
}

QStringList TrainingMultiValueGraph::visible() const
{
    if (!m_settings) {
        return {};
    }
    return visibleVariables(m_settings->availableMetrics(), m_settings->unselectedMetrics());
}

// Runs once, from the constructor, and overwrites the metrics held by the shared settings with
// this session's defaults. Without rows it returns early and leaves the settings as they were.
void TrainingMultiValueGraph::setUp()
{
    const auto &rows = m_prepared->rows;
    if (!m_settings || rows->empty()) {
        return;
    }
    tellExplorerTheSpan(*rows);
    const QStringList &available = m_prepared->available;
    const DefaultSelection selection = defaultSelection(available);
    for (auto it = selection.axisSides.begin(); it != selection.axisSides.end(); ++it) {
        m_variableAxisSides.insert(it.key(), it.value());
    }
    m_settings->setAvailableMetrics(available);
    m_settings->setUnselectedMetrics(selection.unselected);
}

// Needs at least one row; setUp has checked that. The explorer is optional, and without it the
// graph works alone.
void TrainingMultiValueGraph::tellExplorerTheSpan(const ChartRows &rows)
{
    const auto explorer = m_registry.tryFind<SessionExplorerState>();
    if (!explorer) {
        return;
    }
    try {
        explorer->setSessionStartTime(m_inputs.sessionId, rows.front().timestamp);
        explorer->setSessionEndTime(m_inputs.sessionId, rows.back().timestamp);
    } catch (const std::exception &error) {
        // The explorer follows the graph; its failure leaves the graph as it is.
        logging::getLogger().debug(
            QStringLiteral("SessionExplorerState not available for graph coordination"),
            QString::fromUtf8(error.what()));
    }
}

// The first rebuild has no former mode, so modeChanged is false and the chart appears without a
// fade. Later a switch from single to multiple makes it true, while a zoom or a new selection
// leaves it false.
void TrainingMultiValueGraph::rebuild()
{
    if (!m_settings || !m_selection) {
        return;
    }
    const bool multiple = m_settings->showMultipleGraphs();
    const bool modeChanged = m_shownMode && *m_shownMode != multiple;
    m_shownMode = multiple;
    rebuildSnapshot();
    rebuildChart(modeChanged);
    // Recomputed on each rebuild because it depends on the layout and on how many variables are
    // visible.
    if (!m_inputs.fillsHeight) {
        m_chartArea->setFixedHeight(mainGraphHeight(multiple, visible().size()));
    }
}

void TrainingMultiValueGraph::rebuildChart(bool modeChanged)
{
    // A chart of the same kind registers the same hover ids: the old one leaves first.
    m_chartArea->settle();
    // In the same layout the old chart is taken out before the new one is built. When the layout
    // changes it stays for the cross-fade, which works because the two kinds use different ids,
    // ending in _single and _multi.
    if (!modeChanged) {
        m_chartArea->setCurrent(nullptr, false);
    }
    const auto &rows = m_prepared->rows;
    if (rows->empty()) {
        m_chartArea->setCurrent(
            graphCentredText(l10n::L10n::pick(u"No chart data", u"Ei kaaviotietoja")), false);
        return;
    }
    // Must come before buildRenderer, which hands m_xRange to the renderer.
    syncXRange(*rows);
    auto *content = new ChartWithActions;
    QWidget *renderer = buildRenderer(rows);
    // Gives the renderer to the container, so replacing the container also removes the renderer.
    renderer->setParent(content);
    // The floating actions are for desktop use with a selection. On mobile the snapshot card is
    // what offers opening and clearing.
    const bool showActions = !m_inputs.isMobile && m_selection->hasSelection();
    content->setParts(renderer, showActions ? buildSelectionActions(content) : nullptr);
    m_chartArea->setCurrent(content, modeChanged);
}

// Needs at least one row, as the first timestamp becomes the start time. Visible variables, axis
// sides and selection are passed as they are now, which is why a change to them calls for a new
// renderer. The result has no parent and belongs to the caller.
QWidget *TrainingMultiValueGraph::buildRenderer(const std::shared_ptr<const ChartRows> &rows)
{
    const bool multiple = m_settings->showMultipleGraphs();
    MultiValueChartInputs chartInputs{
        .rows = rows,
        .prepared = m_prepared,
        .startTime = rows->front().timestamp,
        .session = m_inputs.session,
        .lapColors = m_inputs.lapColors,
        .visibleVariables = visible(),
        .variableAxisSides = m_variableAxisSides,
        .selectionStart = m_selection->selectionStart(),
        .selectionEnd = m_selection->selectionEnd(),
        .trimStart = m_inputs.trimStart,
        .trimEnd = m_inputs.trimEnd,
        .onCurrentTimeChanged = m_inputs.onCurrentTimeChanged,
        .details = m_inputs.details,
        .xRange = m_xRange,
        .isMobile = m_inputs.isMobile,
        .chartsSyncService = m_inputs.chartsSyncService,
        .syncChartId = graphChartId(m_inputs.syncChartIdPrefix, multiple ? u"_multi" : u"_single")};
    if (multiple) {
        return new TrainingMultiValueMultiGraph(std::move(chartInputs), *m_settings, m_registry);
    }
    return new TrainingMultiValueSingleGraph(std::move(chartInputs), *m_settings, m_registry);
}

// Builds the row of three buttons as a child of parent. The handlers run long after this returns,
// so they look at the selection again when pressed and do not rely on its state at build time.
QWidget *TrainingMultiValueGraph::buildSelectionActions(QWidget *parent)
{
    auto *panel = new SelectionActionsPanel(parent);
    panel->setObjectName(QStringLiteral("selectionActions"));
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(4, 2, 4, 3);
    row->setSpacing(0);
    // Captures the row by reference, so it is for use within this method only. The action and
    // tooltip are moved into the button, which the panel's layout adopts.
    const auto add =
        [&](kit::Icon icon, const char *name, QString tooltip, std::function<void()> action) {
            auto *button = new kit::TavroloIconButton(
                icon,
                kit::IconButtonFrame::Borderless,
                {.onPressed = std::move(action), .tooltip = std::move(tooltip), .iconSize = 16});
            button->setObjectName(QString::fromLatin1(name));
            row->addWidget(button);
        };
    QPointer<training_notifiers::SessionSelectionNotifier> selection = m_selection;
    add(trimIcon, "trimSelection", l10n::L10n::pick(u"Trim selection", u"Leikkaa valinta"), [this] {
        // onTrim is optional, and both bounds are dereferenced only after hasSelection has
        // confirmed them.
        if (m_inputs.onTrim && m_selection && m_selection->hasSelection()) {
            m_inputs.onTrim(
                m_inputs.session, *m_selection->selectionStart(), *m_selection->selectionEnd());
        }
        // Checked again because onTrim runs the caller's code in between. The selection is cleared
        // even when no onTrim is set.
        if (m_selection) {
            m_selection->clearSelection();
        }
    });
    add(viewInDetailIcon,
        "viewInDetail",
        l10n::L10n::pick(u"View in detail", u"Näytä yksityiskohtaisesti"),
        [this] {
            // Opening comes before clearing: it reads the selection and would do nothing once that
            // is gone.
            openSelectedAreaInDetailView();
            if (m_selection) {
                m_selection->clearSelection();
            }
        });
    add(kit::icons::close,
        "clearSelection",
        l10n::L10n::pick(u"Clear selection", u"Tyhjennä valinta"),
        [selection] {
            // Works on a captured pointer and needs nothing from the graph itself.
            if (selection) {
                selection->clearSelection();
            }
        });
    return panel;
}

// Replaces the slot above the chart on each rebuild. The slot exists even without a selection,
// when it holds only spacing, so the layout keeps the same three parts.
void TrainingMultiValueGraph::rebuildSnapshot()
{
    delete m_snapshot;
    m_snapshot = new QWidget;
    m_snapshot->setObjectName(QStringLiteral("snapshotSlot"));
    auto *slot = new QVBoxLayout(m_snapshot);
    slot->setContentsMargins(0, 0, 0, 0);
    // The position is looked up from the chart area, which puts the slot directly above it
    // whatever the header is.
    m_column->insertWidget(m_column->indexOf(m_chartArea), m_snapshot);
    const auto &rows = m_prepared->rows;
    const auto &start = m_selection->selectionStart();
    const auto &end = m_selection->selectionEnd();
    const auto window = selectionWindow(*rows, start, end);
    const QStringList shown = visible();
    // The bounds are dereferenced only for a window with rows, so this relies on selectionWindow
    // returning an empty one whenever a bound is not set.
    const auto statistics = window.empty()
                                ? std::vector<WindowStatistic>{}
                                : windowStatistics(window, shown, windowDurationMs(*start, *end));
    // Covers both no rows in the selection and no statistics for the visible variables. Only a gap
    // is left, 24 pixels or 16 on mobile, the same as the gaps above and below a card together on
    // desktop.
    if (statistics.empty()) {
        slot->addSpacing(m_inputs.isMobile ? 16 : 24);
        return;
    }
    // The preview gets its own copy of the selected rows and does not depend on the local window.
    auto *preview =
        new TrainingMiniGraph(std::make_shared<const ChartRows>(window.begin(), window.end()),
                              shown,
                              *start,
                              m_variableAxisSides,
                              m_inputs.onCurrentTimeChanged);
    // Opening from the card keeps the selection, unlike the button over the chart, which clears it
    // afterwards.
    auto *card = new SnapshotCard({.title = snapshotTitle(*start, *end, l10n::L10n::isFinnish()),
                                   .statistics = statistics,
                                   .preview = preview,
                                   .onOpenInDetailView = [this] { openSelectedAreaInDetailView(); },
                                   .onClear =
                                       [selection = m_selection] {
                                           if (selection) {
                                               selection->clearSelection();
                                           }
                                       }});
    slot->addSpacing(m_inputs.isMobile ? 8 : 16);
    // With a fixed total height a tall card would squeeze the chart, so it goes into a scroll area
    // with a limit. Otherwise the column simply grows.
    if (m_inputs.fillsHeight) {
        auto *scroll = new QScrollArea;
        scroll->setFrameShape(QFrame::NoFrame);
        scroll->setWidgetResizable(true);
        scroll->setWidget(card);
        scroll->setMaximumHeight(boundedSnapshotHeight);
        slot->addWidget(scroll);
    } else {
        slot->addWidget(card);
    }
    slot->addSpacing(m_inputs.isMobile ? 4 : 8);
}

void TrainingMultiValueGraph::openSelectedAreaInDetailView()
{
    // Checked here because both the card and the floating button call this, possibly after the
    // selection has changed.
    if (!m_selection || !m_selection->hasSelection()) {
        return;
    }
    const auto &rows = m_prepared->rows;
    // The bounds are copied, so the view keeps its times when the caller clears the selection
    // right after.
    const auto start = *m_selection->selectionStart();
    const auto end = *m_selection->selectionEnd();
    const auto window = selectionWindow(*rows, start, end);
    if (window.empty()) {
        return;
    }
    // The rows are copied into a list of their own, so the detail view can stay open after this
    // graph is rebuilt or closed. Athlete settings are passed only when a details source was
    // given.
    QWidget *view = makeSamplesGraphWrapper(
        {.samples = std::make_shared<const ChartRows>(window.begin(), window.end()),
         .athleteSettings = m_inputs.details ? m_inputs.details->athleteSettings() : std::nullopt,
         .title = snapshotTitle(start, end),
         .startTime = start,
         .endTime = end});
    m_inputs.openDetailView(view, snapshotWindowTitle(m_inputs.session));
}

} // namespace tavrolo::training_charts
