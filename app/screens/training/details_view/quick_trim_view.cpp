/*
 * Lays out the trim view and keeps it in step with its controller, which owns the range and the
 * cut session. A slider move goes to the controller and comes back as three separate signals: the
 * range refreshes the texts and slider at once, the chart window rebuilds the chart, and a
 * finished cut rebuilds the buttons. The constructor creates the layouts and labels first, since
 * the same three update methods fill them at its end. The save choice is a separate widget that
 * only reports whether to save as new.
 */
#include "screens/training/details_view/quick_trim_view.h"

#include "features/training/notifiers/session_selection_notifier.h"
#include "l10n/l10n.h"
#include "runtime/service_registry.h"
#include "runtime/worker_pool.h"
#include "screens/training/charts/chart_rows.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/multi_value_graph_model.h"
#include "screens/training/charts/prepared_session_chart.h"
#include "screens/training/charts/training_multi_value_single_graph.h"
#include "screens/training/details_view/compact_metrics.h"
#include "screens/training/details_view/quick_trim_controller.h"
#include "screens/training/details_view/session_map_header.h"
#include "screens/training/details_view/training_session_details_controller.h"
#include "screens/training/map/training_session_map.h"
#include "ui_kit/kit/choice/tavrolo_checkbox.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/layout_items.h"
#include "ui_kit/kit/range/range_slider.h"
#include "ui_kit/kit/tavrolo_button.h"
#include "ui_kit/kit/tavrolo_text_button.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace tavrolo::training_details_view {

namespace {

constexpr int mapHeight = 200;
constexpr int chartHeight = 400;
constexpr int controlsInset = 24;

// The time is converted to the machine's local zone, so the same session reads differently in
// another zone.
QString clockTime(const common::DateTime &time)
{
    return time.toQDateTime().toLocalTime().toString(QStringLiteral("HH:mm:ss"));
}

/// A centred line: the label in a small title style, then the figures.
QWidget *metricsRow(const QString &label, QLabel *&figures)
{
    // The figures label is handed back through the reference, so the caller can set its text
    // later; stretches on both sides keep the pair centred.
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    layout->addStretch();
    if (!label.isEmpty()) {
        auto *title = new QLabel(label);
        title->setStyleSheet(QStringLiteral("font-size: 14px; font-weight: 600;"));
        layout->addWidget(title);
    }
    figures = new QLabel;
    layout->addWidget(figures);
    layout->addStretch();
    return row;
}

} // namespace

std::vector<widget_spec::ArgbColor> trimSeriesColors()
{
    return {{0xFF2196F3},
            {0xFF4CAF50},
            {0xFFFF9800},
            {0xFF9C27B0},
            {0xFFF44336},
            {0xFFFFEB3B},
            {0xFF009688},
            {0xFFE91E63}};
}

// The registry is kept by reference and must outlive the view, because each chart rebuild passes
// it on. m_options is set before m_trim, which takes its clock from there.
QuickTrimView::QuickTrimView(const training::TrainingSession &session,
                             Options options,
                             runtime::ServiceRegistry &registry,
                             QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_options(std::move(options))
    , m_trim(new QuickTrimController(
          session, m_options.clock, registry.tryFind<runtime::WorkerPool>(), this))
    // Its own controller, not registered: the page's stays as it is.
    , m_details(std::make_shared<TrainingSessionDetailsController>(session, registry))
    , m_graphSettings(
          std::make_unique<training_charts::GraphSettingsNotifier>(availableMetrics(session)))
    , m_selection(std::make_unique<training_notifiers::SessionSelectionNotifier>())
{
    setObjectName(QStringLiteral("quick_trim_view"));
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setSpacing(12);
    QLabel *original = nullptr;
    column->addWidget(metricsRow(QStringLiteral("Original:"), original));
    original->setObjectName(QStringLiteral("trim_original"));
    original->setText(m_trim->originalText());
    // The map is built once from the whole session and isn't rebuilt on slider moves; without
    // positions it is left out.
    if (session.hasPositionSamples()) {
        auto *map = new training_map::TrainingSessionMap(
            {.session = session, .height = mapHeight}, sessionMapTileProvider(registry), nullptr);
        map->setFixedHeight(mapHeight);
        column->addWidget(map);
    }
    // Holds the chart's place between the map and the controls, so a rebuild can swap the graph
    // without moving it in the column.
    m_chartSlot = new QVBoxLayout;
    column->addLayout(m_chartSlot);

    auto *controls = new QVBoxLayout;
    controls->setContentsMargins(controlsInset, 0, controlsInset, 0);
    controls->addWidget(metricsRow(QStringLiteral("After trim:"), m_afterTrim));
    m_afterTrim->setObjectName(QStringLiteral("trim_after"));
    auto *times = new QHBoxLayout;
    m_windowStart = new QLabel;
    m_windowEnd = new QLabel;
    times->addWidget(m_windowStart);
    times->addStretch();
    times->addWidget(m_windowEnd);
    controls->addLayout(times);
    // The slider works in fractions, so its label scales them by the span's length: 0.25 of
    // 3,600,000 ms gives the text for 900,000 ms.
    const std::int64_t totalMs = m_trim->span().totalMs();
    m_slider = new kit::RangeSlider(
        {.onChanged = [this](double start, double end) { m_trim->setRange(start, end); },
         .label =
             [totalMs](double value) {
                 return formatClockDuration(std::llround(value * static_cast<double>(totalMs)));
             }});
    m_slider->setObjectName(QStringLiteral("trim_slider"));
    controls->addWidget(m_slider);
    m_actions = new QHBoxLayout;
    controls->addLayout(m_actions);
    column->addLayout(controls);
    column->addStretch();
    scroll->setWidget(content);
    outer->addWidget(scroll);

    // Only the texts and slider follow rangeChanged, which comes with every move; rebuilding the
    // chart there would recreate the graph at each step of a drag.
    connect(m_trim, &QuickTrimController::rangeChanged, this, [this] { updateControls(); });
    connect(m_trim, &QuickTrimController::chartWindowChanged, this, [this] { rebuildChart(); });
    connect(m_trim, &QuickTrimController::trimmedChanged, this, [this] { rebuildActions(); });
    // The controller calls this after emitting trimmedChanged, so the buttons are already rebuilt
    // when the owner hears of the new session.
    m_trim->setOnTrimmed([this](const training::TrainingSession &trimmed) {
        if (m_options.onChanged) {
            m_options.onChanged(trimmed);
        }
    });
    rebuildChart();
    updateControls();
    rebuildActions();
}

// Defaulted here, where the notifier types held by unique_ptr are complete; the header only
// declares them.
QuickTrimView::~QuickTrimView() = default;

void QuickTrimView::applyTrim()
{
    // Passes on the session that the last finished cut left; nothing is cut here.
    if (m_trim->trimmed() && m_options.onApply) {
        m_options.onApply(*m_trim->trimmed());
    }
}

void QuickTrimView::rebuildChart()
{
    // The old graph goes first, so the slot holds one graph at most, and none when the session has
    // no rows.
    kit::deleteLayoutItems(m_chartSlot);
    const training::TrainingSession &session = m_trim->session();
    // Prepared on the first call only: the session stays the same while the window moves, so later
    // rebuilds reuse the rows.
    if (!m_prepared) {
        m_prepared = std::make_shared<const training_charts::PreparedSessionChart>(
            training_charts::prepareSessionChart(session));
    }
    const auto &rows = m_prepared->rows;
    // Also guards rows->front() below, which needs at least one row.
    if (rows->empty()) {
        return;
    }
    // The series the session page opens with, on the same axes.
    const training_charts::DefaultSelection selection =
        training_charts::defaultSelection(m_prepared->available);
    m_graphSettings->setAvailableMetrics(m_prepared->available);
    m_graphSettings->setUnselectedMetrics(selection.unselected);
    // The graph gets the full rows and the window as two times, so the parts outside the window
    // stay in its data. The window starts at 0.0 and 1.0, so the first chart marks the whole span.
    const auto [windowStart, windowEnd] = m_trim->chartWindow();
    auto *graph = new training_charts::TrainingMultiValueSingleGraph(
        {.rows = rows,
         .prepared = m_prepared,
         .startTime = rows->front().timestamp,
         .session = session,
         .lapColors = trimSeriesColors(),
         .visibleVariables =
             training_charts::visibleVariables(m_prepared->available, selection.unselected),
         .variableAxisSides = selection.axisSides,
         .trimStart = m_trim->span().timeAt(windowStart),
         .trimEnd = m_trim->span().timeAt(windowEnd),
         .onCurrentTimeChanged = {},
         .details = m_details},
        *m_graphSettings,
        m_registry);
    graph->setObjectName(QStringLiteral("trim_chart"));
    graph->setFixedHeight(chartHeight);
    m_chartSlot->addWidget(graph);
}

void QuickTrimView::updateControls()
{
    m_afterTrim->setText(m_trim->afterTrimText());
    const auto [start, end] = m_trim->rangeTimes();
    m_windowStart->setText(clockTime(start));
    m_windowEnd->setText(clockTime(end));
    // Setting the slider too keeps it right when the range is changed through the controller and
    // not by dragging.
    m_slider->setValues(m_trim->range());
}

void QuickTrimView::rebuildActions()
{
    // The buttons are made anew, as Apply gets its state and handler when constructed. Clearing
    // comes before the hidden test, so hidden actions leave the row empty.
    kit::deleteLayoutItems(m_actions);
    if (m_options.hideActions) {
        return;
    }
    m_actions->addStretch();
    auto *cancel =
        new kit::TavroloTextButton(l10n::L10n::pick(u"Cancel", u"Peruuta"), {.onPressed = [this] {
                                       if (m_options.onCancel) {
                                           m_options.onCancel();
                                       }
                                   }});
    cancel->setObjectName(QStringLiteral("trim_cancel"));
    m_actions->addWidget(cancel);
    // False until a first cut has landed; Apply is then disabled and has an empty handler.
    const bool ready = m_trim->canApply();
    auto *apply =
        new kit::TavroloButton(l10n::L10n::pick(u"Apply trim", u"Käytä rajaus"),
                               {.onPressed = ready ? std::function<void()>([this] { applyTrim(); })
                                                   : std::function<void()>(),
                                .icon = kit::icons::check,
                                .enabled = ready});
    apply->setObjectName(QStringLiteral("trim_apply"));
    m_actions->addWidget(apply);
}

// onSave must hold a function, as the button calls it without a test.
SaveTrimOptionsView::SaveTrimOptionsView(std::function<void(bool saveAsNew)> onSave,
                                         QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("save_trim_options"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(16, 16, 16, 16);
    column->setSpacing(12);
    auto *note = new QLabel(QStringLiteral("You can either save the trimmed session as a new "
                                           "session or overwrite the original session"));
    note->setWordWrap(true);
    column->addWidget(note);

    // The box reports the wanted value; the view keeps it and shows it again.
    struct Choice
    {
        // Must match the first value given to the box, or Save pressed at once would report
        // another choice than the one shown.
        bool saveAsNew = true;
        // A weak pointer: the box's callback shares ownership of Choice, so Choice must not own
        // the box in turn.
        QPointer<kit::TavroloCheckbox> box;
    };

    // Shared, because both callbacks use it after the constructor has returned.
    auto choice = std::make_shared<Choice>();
    auto *box = new kit::TavroloCheckbox(
        true,
        [choice](bool value) {
            choice->saveAsNew = value;
            if (choice->box) {
                choice->box->setValue(value);
            }
        },
        QStringLiteral("Save as new session"));
    box->setObjectName(QStringLiteral("trim_save_as_new"));
    // Set only now, because the callback needs choice before the box exists; until then its test
    // finds null.
    choice->box = box;
    column->addWidget(box);
    auto *row = new QHBoxLayout;
    row->addStretch();
    auto *save = new kit::TavroloButton(
        l10n::L10n::pick(u"Save", u"Tallenna"),
        {.onPressed = [choice, onSave = std::move(onSave)] { onSave(choice->saveAsNew); },
         .icon = kit::icons::save});
    save->setObjectName(QStringLiteral("trim_save"));
    row->addWidget(save);
    column->addLayout(row);
}

} // namespace tavrolo::training_details_view
