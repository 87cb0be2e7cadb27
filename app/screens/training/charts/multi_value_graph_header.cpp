/*
 * Lays out a button, a menubar and a second button in one row and shows the one that fits the
 * window size and the header's width. Menu contents are not stored here: they are built afresh
 * from the settings notifier and the graph's zoom and axis sides. Menu actions go back to the
 * graph or the notifier through guarded pointers, and zoom and axis changes are followed by a menu
 * rebuild. Sheets, dialogs and popups run as detached coroutines, so graph, notifier or header may
 * be gone when one resumes.
 */
#include "screens/training/charts/multi_value_graph_header.h"

#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/multi_value_graph_mobile.h"
#include "screens/training/charts/threshold_line_dialog.h"
#include "screens/training/charts/threshold_lines_panel.h"
#include "screens/training/charts/training_multi_value_graph.h"
#include "ui_kit/kit/menu/anchored_menu.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/tavrolo_outlined_button.h"
#include "ui_kit/kit/window_metrics.h"

#include <QHBoxLayout>
#include <QScrollArea>

namespace tavrolo::training_charts {

namespace {

using l10n::L10n;
using widget_spec::YAxisSide;

// Lower bound for the width of the popup under the "More" button.
constexpr int overflowMinWidth = 260;

} // namespace

// The child widgets are created without a parent; the layout and the scroll area adopt them below.
// The button callbacks may capture this because the buttons are then destroyed with the header.
MultiValueGraphHeader::MultiValueGraphHeader(TrainingMultiValueGraph &graph,
                                             GraphSettingsNotifier &settings,
                                             QWidget *parent)
    : QWidget(parent)
    , m_graph(&graph)
    , m_settings(&settings)
    , m_sheetButton(new kit::TavroloIconButton(graph_icons::metrics,
                                               kit::IconButtonFrame::Borderless,
                                               {.onPressed = [this] { openMetricSheet(); },
                                                .tooltip = L10n::pick(u"Metrics", u"Mittarit"),
                                                .iconSize = 16}))
    , m_menubarScroll(new QScrollArea)
    , m_menubar(new kit::TavroloMenubar)
    , m_moreButton(new kit::TavroloOutlinedIconButton(
          graph_icons::more,
          {.onPressed = [this] { showOverflowMenu(); },
           .label = L10n::pick(u"More", u"Lisää"),
           .tooltip = L10n::pick(u"Graph options", u"Kuvaaja-asetukset")}))
{
    setObjectName(QStringLiteral("multiValueGraphHeader"));
    m_sheetButton->setObjectName(QStringLiteral("graphSheetButton"));
    m_moreButton->setObjectName(QStringLiteral("graphMoreButton"));
    m_menubar->setObjectName(QStringLiteral("graphMenubar"));
    // The menus must be in place before adjustSize and holdMenubarInScroll, since both measure the
    // filled menubar.
    m_menubar->setMenus(menus());
    m_menubar->setMenuSource([this] { return menus(); });
    m_menubar->adjustSize();
    m_menubarScroll->setObjectName(QStringLiteral("graphMenubarScroll"));
    holdMenubarInScroll(*m_menubarScroll, m_menubar);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 4);
    row->setSpacing(0);
    row->addWidget(m_sheetButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    row->addWidget(m_menubarScroll, 1, Qt::AlignVCenter);
    row->addWidget(m_moreButton, 0, Qt::AlignLeft | Qt::AlignVCenter);
    // With the scroll strip hidden nothing else in the row stretches, so this spacer takes up the
    // spare width to the right of the button.
    row->addStretch(0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // With this as the receiver, Qt drops the connection when the header is destroyed.
    connect(&settings, &GraphSettingsNotifier::changed, this, &MultiValueGraphHeader::refreshMenus);
    updateForm();
}

// The scroll area takes ownership of the menubar. The height is read once from the size hint, so
// the menubar needs its menus before this call.
void holdMenubarInScroll(QScrollArea &scroll, kit::TavroloMenubar *menubar)
{
    scroll.setFrameShape(QFrame::NoFrame);
    scroll.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll.setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The second selector reaches the widget inside the viewport, which is the menubar itself.
    scroll.setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget"
                                        " { background: transparent; }"));
    scroll.setWidget(menubar);
    scroll.setFixedHeight(menubar->sizeHint().height());
}

// The height comes from the layout, which leaves hidden widgets out, so it follows the form on
// show.
QSize MultiValueGraphHeader::sizeHint() const
{
    // No width of its own: the header takes what the graph gives it.
    return {0, QWidget::sizeHint().height()};
}

void MultiValueGraphHeader::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateForm();
}

void MultiValueGraphHeader::updateForm()
{
    // A header not yet placed in a window is its own window(); it then counts as not mobile and
    // the window metrics are not asked.
    const bool mobile = window() != this && kit::WindowMetrics::of(this)->isMobileSize();
    m_form = graphHeaderForm(mobile, width());
    m_sheetButton->setVisible(m_form == GraphHeaderForm::SheetButton);
    m_menubarScroll->setVisible(m_form == GraphHeaderForm::Menubar);
    m_moreButton->setVisible(m_form == GraphHeaderForm::MoreButton);
}

// The scroll area does not resize its widget, so the menubar must be fitted to its new menus by
// hand, or it would keep its old width.
void MultiValueGraphHeader::refreshMenus()
{
    m_menubar->setMenus(menus());
    m_menubar->adjustSize();
}

// The callbacks hold a guarded pointer to the graph and not the header, so they can outlive both.
// Once the graph is gone, reads give Left and writes are dropped.
GraphAxisSides MultiValueGraphHeader::axisSides() const
{
    const QPointer<TrainingMultiValueGraph> graph = m_graph;
    return {
        .sideOf =
            [graph](const QString &key) {
                return graph ? graph->variableAxisSides().value(key, YAxisSide::Left)
                             : YAxisSide::Left;
            },
        .setSide =
            [graph](const QString &key, YAxisSide side) {
                if (graph)
                    graph->setVariableAxisSide(key, side);
            },
    };
}

GraphMenuActions MultiValueGraphHeader::actions()
{
    const QPointer<TrainingMultiValueGraph> graph = m_graph;
    const QPointer<MultiValueGraphHeader> self(this);
    // The header listens to the notifier alone, while zoom and axis sides are read from the graph,
    // so the actions that change them rebuild the menus themselves. This has to run after the
    // change: menus() reads the state at that moment, so an earlier call would show the old zoom
    // level.
    auto afterZoom = [self] {
        if (self)
            self->refreshMenus();
    };
    const GraphAxisSides sides = axisSides();
    GraphMenuActions actions{
        .sideOf = sides.sideOf,
        .setSide =
            [setSide = sides.setSide, afterZoom](const QString &key, YAxisSide side) {
                setSide(key, side);
                afterZoom();
            },
        .zoomIn =
            [graph, afterZoom] {
                if (graph)
                    graph->zoomIn();
                afterZoom();
            },
        .zoomOut =
            [graph, afterZoom] {
                if (graph)
                    graph->zoomOut();
                afterZoom();
            },
        .resetZoom =
            [graph, afterZoom] {
                if (graph)
                    graph->resetZoom();
                afterZoom();
            },
        .addThreshold = [self] { self ? self->addThreshold() : void(); },
        .manageThresholds = [self] { self ? self->manageThresholds() : void(); },
        .clearAllThresholds = [self] { self ? self->confirmClearAll() : void(); },
    };
    // Full screen is set only when the option is on and a callback exists; otherwise the field
    // keeps its default.
    if (graph && graph->inputs().showFullScreenOption && graph->inputs().onFullScreen)
        actions.fullScreen = graph->inputs().onFullScreen;
    return actions;
}

// Gives an empty list once the notifier is gone. Without a graph the zoom state reads as not
// zoomed at level 1.0.
std::vector<kit::TavroloMenubarMenu> MultiValueGraphHeader::menus(bool overflow)
{
    if (!m_settings)
        return {};
    const GraphZoomState zoom{.isZoomed = m_graph && m_graph->isZoomed(),
                              .level = m_graph ? m_graph->currentZoomLevel() : 1.0};
    return buildGraphMenus(*m_settings, zoom, actions(), overflow);
}

void MultiValueGraphHeader::showOverflowMenu()
{
    // Read once: the popup shows the settings as they were when it opened.
    runtime::fireAndForget(kit::showAnchoredMenuAt(m_moreButton,
                                                   graphOverflowEntries(menus(true)),
                                                   {.offset = QPointF(0, 4),
                                                    .constraints = {.minWidth = overflowMinWidth}}),
                           QStringLiteral("graph options"));
}

void MultiValueGraphHeader::openMetricSheet()
{
    if (!m_settings || !m_graph)
        return;
    const QPointer<TrainingMultiValueGraph> graph = m_graph;
    // Used twice: by the sheet while it is open and once more after it closes. The guard matters
    // because the graph may be destroyed before then.
    auto rebuild = [graph] {
        if (graph)
            graph->refreshChart();
    };
    // The coroutine lambda captures nothing and takes its values as parameters. Parameters are
    // kept in the coroutine frame, whereas captures would vanish with the temporary lambda at the
    // end of this statement, while the sheet is still open.
    runtime::fireAndForget(
        [](QCoro::Task<void> sheet,
           std::function<void()> rebuild) -> QCoro::Task<void> {
            co_await std::move(sheet);
            rebuild();
        }(TrainingMultiValueGraphMobile::openVariableSelectionSheet(
                                              m_graph, *m_settings, rebuild, axisSides()),
                                          rebuild),
        QStringLiteral("metric sheet"));
}

void MultiValueGraphHeader::addThreshold()
{
    if (!m_settings)
        return;
    // An empty result from the dialog adds nothing. As with the metric sheet, task and pointers
    // are passed as parameters so that they last through the wait.
    runtime::fireAndForget(
        [](QCoro::Task<std::optional<ThresholdLine>> dialog,
           QPointer<MultiValueGraphHeader> self,
           QPointer<GraphSettingsNotifier> settings) -> QCoro::Task<void> {
            const auto line = co_await std::move(dialog);
            // A graph closed meanwhile takes nothing.
            if (line && self && settings)
                settings->addThresholdLine(*line);
        }(showAddThresholdLineDialog(m_settings->availableMetrics(), this), this, m_settings),
        QStringLiteral("add threshold"));
}

void MultiValueGraphHeader::manageThresholds()
{
    if (!m_settings)
        return;
    runtime::fireAndForget(
        showThresholdLinesPanel(m_settings->availableMetrics(), this, *m_settings),
        QStringLiteral("threshold lines panel"));
}

void MultiValueGraphHeader::confirmClearAll()
{
    runtime::fireAndForget(
        [](QCoro::Task<bool> confirm, QPointer<GraphSettingsNotifier> settings)
            -> QCoro::Task<void> {
            // The order of the operands matters: the wait comes first, so the notifier is checked
            // after the answer arrives and not before.
            if (co_await std::move(confirm) && settings)
                settings->clearThresholdLines();
        }(confirmThresholdAlert(this,
                                L10n::pick(u"Clear all thresholds", u"Tyhjennä kaikki kynnykset"),
                                L10n::pick(u"Delete all threshold lines? This cannot be undone.",
                                           u"Poista kaikki kynnysviivat? Tätä ei voi perua."),
                                L10n::pick(u"Clear all", u"Tyhjennä kaikki")),
            m_settings),
        QStringLiteral("clear thresholds"));
}

} // namespace tavrolo::training_charts
