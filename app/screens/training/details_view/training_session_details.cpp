#include "screens/training/details_view/training_session_details.h"

#include "common/ui_util.h"
#include "data/database/tavrolo_database.h"
#include "data/samplestore/duckdb_service.h"
#include "features/agent/agent.h"
#include "features/routes/saved_route_page_opener.h"
#include "features/settings/athlete_settings_notifier.h"
#include "features/tags/session_tag_service.h"
#include "features/tags/session_tag_writes.h"
#include "features/training/data/queries/get_session_samples_by_variable.h"
#include "features/training/data/stored_time_base.h"
#include "features/training/notifiers/linked_session_notifier.h"
#include "features/training/notifiers/session_selection_notifier.h"
#include "features/training/providers/training_charts_sync_service.h"
#include "features/training/util/sport_classifier.h"
#include "l10n/l10n.h"
#include "logging/log_manager.h"
#include "runtime/rx_changes.h"
#include "runtime/tasks.h"
#include "runtime/worker_pool.h"
#include "screens/common_components/display_blocks/labeled_data.h"
#include "screens/routes/ui/session_route_dialogs.h"
#include "screens/training/charts/chart_rows.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/session_chart_preparer.h"
#include "screens/training/charts/training_multi_value_graph.h"
#include "screens/training/charts/zone_graph.h"
#include "screens/training/details_view/compact_metrics.h"
#include "screens/training/details_view/efficiency_loads.h"
#include "screens/training/details_view/fullscreen_chart_dialog.h"
#include "screens/training/details_view/metric_statistics.h"
#include "screens/training/details_view/optimal_zone_figures.h"
#include "screens/training/details_view/section_efforts_box.h"
#include "screens/training/details_view/session_actions.h"
#include "screens/training/details_view/session_ai_analysis_panel.h"
#include "screens/training/details_view/session_chart_sync.h"
#include "screens/training/details_view/session_figure_sections.h"
#include "screens/training/details_view/session_hr_accumulation.h"
#include "screens/training/details_view/session_map_header.h"
#include "screens/training/details_view/session_metadata_header.h"
#include "screens/training/details_view/session_page_layout.h"
#include "screens/training/details_view/session_section_factory.h"
#include "screens/training/details_view/session_sport_predicates.h"
#include "screens/training/details_view/session_tag_chips.h"
#include "screens/training/details_view/session_trim_view.h"
#include "screens/training/details_view/template_graph_factory.h"
#include "screens/training/map/training_session_map.h"
#include "ui_kit/kit/dialog/tavrolo_dialog.h"
#include "ui_kit/kit/icons.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"
#include "ui_kit/kit/menu/context_menu.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"
#include "ui_kit/kit/overlay/overlay_host.h"
#include "ui_kit/kit/tavrolo_icon_button.h"
#include "ui_kit/kit/wrap_row.h"

#include <QElapsedTimer>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QResizeEvent>
#include <QScrollArea>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <array>
#include <iterator>

namespace tavrolo::training_details_view {

namespace {

constexpr qint64 partBuildBudgetMs = 4;

constexpr std::array allPageParts{PagePart::actions,
                                  PagePart::aiPanel,
                                  PagePart::title,
                                  PagePart::metrics,
                                  PagePart::matchedRoute,
                                  PagePart::statistics,
                                  PagePart::metadata,
                                  PagePart::efficiency,
                                  PagePart::planned,
                                  PagePart::trainingData,
                                  PagePart::zones,
                                  PagePart::hrAccumulation,
                                  PagePart::powerCurve,
                                  PagePart::effort,
                                  PagePart::biomechanics,
                                  PagePart::analysis,
                                  PagePart::laps};

// The parts that show the session's figures.
constexpr std::array figureParts{
    PagePart::efficiency, PagePart::effort, PagePart::biomechanics, PagePart::analysis};

// The parts that read the athlete settings: units, zones and the figures' limits.
constexpr std::array settingsParts{PagePart::metrics,
                                   PagePart::statistics,
                                   PagePart::efficiency,
                                   PagePart::zones,
                                   PagePart::hrAccumulation,
                                   PagePart::powerCurve,
                                   PagePart::effort,
                                   PagePart::biomechanics,
                                   PagePart::analysis,
                                   PagePart::laps};

// The light parts, a row or two of text each, share a turn while it has time left; the others
// are built alone.
constexpr std::array lightParts{PagePart::actions,
                                PagePart::aiPanel,
                                PagePart::title,
                                PagePart::metrics,
                                PagePart::matchedRoute};

bool buildsAlone(PagePart part)
{
    return std::find(lightParts.begin(), lightParts.end(), part) == lightParts.end();
}

} // namespace

TrainingSessionDetails::TrainingSessionDetails(const training::TrainingSession &session,
                                               runtime::ServiceRegistry &registry,
                                               QWidget *parent)
    : QWidget(parent)
    , m_registry(registry)
    , m_lease(registry, session)
    , m_graphSettings(std::make_unique<training_charts::GraphSettingsNotifier>(QStringList{}))
    , m_selection(std::make_unique<training_notifiers::SessionSelectionNotifier>())
    , m_linkedSession(
          std::make_unique<training_notifiers::LinkedSessionNotifier>(registry, session.id()))
    , m_chartsSync(std::make_shared<training_providers::TrainingChartsSyncService>(
          registry, session.startTime(), session.endTime()))
    , m_chartPreparer(
          new training_charts::SessionChartPreparer(registry.tryFind<runtime::WorkerPool>(), this))
    // Unsized yet: built for the desktop window the app opens at least 1000 px wide; the first
    // resize to a phone width builds it again.
    , m_mobileActions(false)
{
    runtime::fireAndForget(m_linkedSession->loadLinkedSession(), QStringLiteral("linked session"));
    // One call for every kind of turn (the map, the chart, a slice of parts), as two due in the
    // same pass would run together.
    connect(m_chartPreparer, &training_charts::SessionChartPreparer::prepared, this, [this] {
        if (m_trainingGraphPending) {
            m_partsTurn.start();
        }
    });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *scroll = new QScrollArea;
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    // The bar keeps its place from the first frame: appearing once the parts outgrow the view,
    // it narrowed the page under them, which laid out and painted every part, the map's route
    // among them, again.
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto *canvas = new QWidget;
    // The page grows downwards as its parts are built, a turn at a time: the canvas, the column
    // and the body paint nothing of their own, so a resize paints only the strip it uncovers
    // (and the parts that moved), not every section in view again.
    canvas->setAttribute(Qt::WA_StaticContents);
    // The map header scrolls away with the column below it.
    m_canvas = new QVBoxLayout(canvas);
    m_canvas->setContentsMargins(0, 0, 0, 0);
    m_canvas->setSpacing(0);
    auto *centre = new QHBoxLayout;
    m_centre = centre;
    centre->setContentsMargins(pageColumnPadding, pageColumnPadding, pageColumnPadding, 0);
    m_column = new QWidget;
    m_column->setAttribute(Qt::WA_StaticContents);
    m_column->setMaximumWidth(pageColumnMaxWidth);
    (new QVBoxLayout(m_column))->setContentsMargins(0, 0, 0, 0);
    centre->addWidget(m_column);
    m_canvas->addLayout(centre);
    scroll->setWidget(canvas);
    outer->addWidget(scroll);

    auto &controller = *m_lease.controller();
    connect(&controller.session, &runtime::RxNotifier::changed, this, [this] {
        if (!m_rereadingForSettings) {
            rebuild();
            return;
        }
        // The same session counted in the new zones: only what reads the settings changes.
        requestFigures(m_lease.controller()->session(), figureSettings());
        rebuildParts(settingsParts);
    });
    connect(&controller.templateToShow, &runtime::RxNotifier::changed, this, [this] {
        rebuildParts(std::array{PagePart::planned});
    });
    // The settings load decides the zone block and lets the training chart be built.
    runtime::connectChanges({&controller.isLoading, &controller.errorMessage}, this, [this] {
        rebuildParts(std::array{PagePart::zones});
        fillTrainingGraph();
    });
    if (const auto holder = registry.tryFind<settings::AthleteSettingsNotifier>()) {
        connect(holder.get(),
                &settings::AthleteSettingsNotifier::changed,
                this,
                &TrainingSessionDetails::applyAthleteSettings);
    }
    if (const auto stream = registry.tryFind<tags::SessionTagStream>()) {
        QPointer<TrainingSessionDetails> self(this);
        m_tagWatch = stream->watchSessionTags(
            session.id(), [self](std::vector<session_routes::TagModel> delivered) {
                if (self) {
                    self->m_tags = std::move(delivered);
                    self->refreshTagChips();
                }
            });
    }
    // Without a pool the list is there before the first build; with one the charts show
    // their series once it lands.
    runtime::fireAndForget(
        loadAvailableMetrics(QPointer(this), registry.tryFind<runtime::WorkerPool>(), session),
        QStringLiteral("available metrics"));
    rebuild();
    loadMatchedRoute();
}

QCoro::Task<void>
TrainingSessionDetails::loadAvailableMetrics(QPointer<TrainingSessionDetails> page,
                                             std::shared_ptr<runtime::WorkerPool> pool,
                                             training::TrainingSession session)
{
    auto computed = runtime::runOnPool(std::move(pool), &availableMetrics, std::move(session));
    QStringList metrics = co_await std::move(computed);
    if (page) {
        page->m_graphSettings->setAvailableMetrics(std::move(metrics));
    }
}

void TrainingSessionDetails::loadMatchedRoute()
{
    const auto database = m_registry.tryFind<database::TavroloDatabase>();
    if (!database) {
        return;
    }
    QPointer<TrainingSessionDetails> self(this);
    runtime::fireAndForget(
        training_details_view::loadMatchedRoute(
            database,
            controller().session().id(),
            self.data(),
            [self](MatchedRoute matched) {
                // The same match (mostly none) changes
                // nothing the page shows.
                if (self && !(matched == self->m_matched)) {
                    self->m_matched = std::move(matched);
                    if (self->m_header) {
                        self->m_header->setSectionOverlays(sectionOverlays(self->m_matched));
                    }
                    self->rebuildParts(std::array{PagePart::actions, PagePart::matchedRoute});
                }
            }),
        QStringLiteral("matched route"));
}

TrainingSessionDetails::~TrainingSessionDetails()
{
    // Its charts leave the hover bus with the page.
    m_chartsSync->dispose();
}

void TrainingSessionDetails::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The phone layout follows the window, as in every other screen: a detail window narrower
    // than 850 inside a wide main window keeps the desktop layout.
    const bool phone = common::isMobileSize(window()->width());
    m_column->setMaximumWidth(phone ? QWIDGETSIZE_MAX : pageColumnMaxWidth);
    // The canvas is the page less a scroll bar at most.
    const int canvasWidth = width() - style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int inset = columnSideInset(canvasWidth, phone);
    m_centre->setContentsMargins(inset, pageColumnPadding, inset, 0);
    const bool firstSize = !m_sized;
    m_sized = true;
    if (phone != m_mobileActions) {
        m_mobileActions = !m_mobileActions;
        rebuild();
    } else if (firstSize) {
        fillTrainingGraph();
    }
}

void TrainingSessionDetails::rebuild()
{
    // A fresh body each time: nested rows go with it.
    rescueKeptWidgets(m_body);
    delete m_body;
    m_body = new QWidget;
    m_body->setAttribute(Qt::WA_StaticContents);
    auto *column = new QVBoxLayout(m_body);
    column->setContentsMargins(0, 0, 0, 0);
    m_column->layout()->addWidget(m_body);
    const training::TrainingSession &session = m_lease.controller()->session();
    updateHeader(session);
    requestMovingTime(session);
    requestFigures(session, figureSettings());
    m_partSlots.clear();
    m_pendingParts.clear();
    for (const PagePart part : allPageParts) {
        auto *slot = new QWidget;
        (new QVBoxLayout(slot))->setContentsMargins(0, 0, 0, 0);
        // Shown once built with something in it.
        slot->hide();
        column->addWidget(slot);
        m_partSlots.emplace_back(part, slot);
    }
    column->addStretch();
    rebuildParts(allPageParts);
}

bool TrainingSessionDetails::isBuildingParts() const
{
    return m_partsTurn.isActive() || (m_trainingGraphPending && m_chartPreparer->isPreparing())
           || (m_header && m_header->isDrawnWithoutContent());
}

void TrainingSessionDetails::rebuildParts(std::span<const PagePart> parts)
{
    for (const PagePart part : parts) {
        if (std::find(m_pendingParts.begin(), m_pendingParts.end(), part) == m_pendingParts.end()) {
            m_pendingParts.push_back(part);
        }
    }
    // In the page's order: the parts at its top, the ones in view, come first.
    std::stable_sort(m_pendingParts.begin(), m_pendingParts.end());
    // While a turn is due they wait for it: built here as well, they would add to the pass of
    // the loop that turn takes (the training chart's, or a slice's).
    if (m_partsTurn.isActive()) {
        return;
    }
    buildPendingParts();
}

void TrainingSessionDetails::startTurnIfWorkLeft()
{
    if (m_headerPending || m_trainingGraphPending || !m_pendingParts.empty()) {
        m_partsTurn.start();
    }
}

void TrainingSessionDetails::takeTurn()
{
    // A section's widgets were made in the last turn: laying them out and their first paint
    // take this one. Made, laid out and painted in one, a lap table held the window past a
    // frame.
    if (QWidget *slot = std::exchange(m_slotToShow, nullptr)) {
        slot->show();
        startTurnIfWorkLeft();
        return;
    }
    if (m_headerPending) {
        // The map and its elevation profile take a turn each.
        if (m_header && m_header->buildContent()) {
            m_partsTurn.start();
            return;
        }
        m_headerPending = false;
        startTurnIfWorkLeft();
        return;
    }
    // While the chart's data is worked out the parts take the turns.
    const auto prepared = m_trainingGraphPending
                              ? m_chartPreparer->preparedFor(m_lease.controller()->session())
                              : nullptr;
    if (prepared) {
        m_trainingGraphPending = false;
        buildPendingTrainingGraph(prepared);
        startTurnIfWorkLeft();
        return;
    }
    buildPendingParts();
}

void TrainingSessionDetails::buildPendingParts()
{
    QElapsedTimer building;
    building.start();
    bool builtOne = false;
    bool shownOne = false;
    while (!m_pendingParts.empty()) {
        const PagePart part = m_pendingParts.front();
        // The rest waits for the next turn once this one has built for long enough, so the
        // window paints and answers in between. A section takes a turn of its own: what it costs
        // follows the session (a lap table of a long race, a chart of every sample), so a turn
        // that has shown a part already leaves it for the next.
        const bool alone = buildsAlone(part);
        if ((builtOne && building.elapsed() >= partBuildBudgetMs) || (shownOne && alone)) {
            m_partsTurn.start();
            return;
        }
        m_pendingParts.erase(m_pendingParts.begin());
        const bool shown = buildPart(part);
        builtOne = true;
        shownOne = shownOne || shown;
        if (m_slotToShow) {
            // A section made: its slot is shown on the next turn.
            m_partsTurn.start();
            return;
        }
    }
}

void TrainingSessionDetails::rescueKeptWidgets(QWidget *leaving)
{
    if (!leaving) {
        return;
    }
    for (QWidget *kept : {static_cast<QWidget *>(m_metadata.data()),
                          static_cast<QWidget *>(m_accumulation.data()),
                          static_cast<QWidget *>(m_trainingGraph.data())}) {
        if (kept && leaving->isAncestorOf(kept)) {
            kept->hide();
            kept->setParent(this);
        }
    }
}

bool TrainingSessionDetails::buildPart(PagePart part)
{
    const auto found = std::find_if(m_partSlots.begin(),
                                    m_partSlots.end(),
                                    [part](const auto &slot) { return slot.first == part; });
    if (found == m_partSlots.end() || !found->second || !m_body) {
        return false;
    }
    // A new slot in the old one's place: the rows and layouts the part built before go with it.
    auto *column = static_cast<QVBoxLayout *>(m_body->layout());
    const int index = column->indexOf(found->second.data());
    rescueKeptWidgets(found->second);
    delete found->second.data();
    auto *slot = new QWidget;
    auto *inner = new QVBoxLayout(slot);
    inner->setContentsMargins(0, 0, 0, 0);
    column->insertWidget(index, slot);
    found->second = slot;

    const auto &controller = *m_lease.controller();
    const training::TrainingSession &session = controller.session();
    const FigureSectionInputs own{session, m_figures, usesMiles(), m_mobileActions};
    const auto addSection = [&](SessionSection section) {
        if (QWidget *built = buildSection(section, own, slot)) {
            inner->addWidget(built);
        }
    };
    switch (part) {
    case PagePart::actions:
        addActions(inner);
        break;
    case PagePart::aiPanel:
        if (m_aiPanelOpen && actionServices().ai) {
            inner->addWidget(new SessionAiAnalysisPanel(
                session,
                [self = QPointer(this)] {
                    if (self) {
                        self->m_aiPanelOpen = false;
                        self->rebuildParts(std::array{PagePart::aiPanel});
                    }
                },
                m_registry,
                slot));
        }
        break;
    case PagePart::title:
        addTitleRow(inner, session);
        break;
    case PagePart::metrics: {
        // Built once the moving time is known: its load builds this part again.
        if (!m_movingTime) {
            break;
        }
        // Wrapping, so that a narrow window moves a metric to the next line instead of cutting
        // it.
        auto *metrics = new kit::WrapRow(24, 8, slot);
        metrics->setObjectName(QStringLiteral("session_compact_metrics"));
        for (const CompactMetric &metric : compactMetricsFor(session, own.miles, m_movingTime)) {
            metrics->addWidget(new display_blocks::CompactLabeledData(
                metric.label, metric.value, metric.unit, metrics));
        }
        inner->addWidget(metrics);
        break;
    }
    case PagePart::matchedRoute:
        addMatchedRoute(inner);
        break;
    case PagePart::statistics:
        addSection(SessionSection::statistics);
        break;
    case PagePart::metadata:
        addMetadata(inner, session);
        break;
    case PagePart::efficiency:
        addSection(SessionSection::efficiency);
        inner->addWidget(divider(slot));
        break;
    case PagePart::planned:
        addPlannedSession(inner);
        break;
    case PagePart::trainingData:
        addTrainingData(inner);
        break;
    case PagePart::zones:
        addZones(inner);
        break;
    case PagePart::hrAccumulation:
        addHrAccumulation(inner);
        break;
    case PagePart::powerCurve:
        addSection(SessionSection::powerCurve);
        break;
    case PagePart::effort:
        if (controller.hasAnySamples()) {
            addSection(SessionSection::effort);
        }
        break;
    case PagePart::biomechanics:
        if (controller.hasAnySamples()) {
            addSection(SessionSection::biomechanics);
        }
        break;
    case PagePart::analysis:
        addSection(SessionSection::analysis);
        break;
    case PagePart::laps:
        addSection(SessionSection::laps);
        break;
    }
    const bool shown = inner->count() > 0;
    if (shown && buildsAlone(part)) {
        // Laid out and first painted on the next turn (see takeTurn).
        slot->hide();
        m_slotToShow = slot;
    } else {
        slot->setVisible(shown);
    }
    return shown;
}

bool TrainingSessionDetails::usesMiles() const
{
    // The app-wide holder gives the unit; its change builds the parts that show units again.
    const auto holder = m_registry.tryFind<settings::AthleteSettingsNotifier>();
    return holder ? holder->settings().usesMiles() : false;
}

FigureSettings TrainingSessionDetails::figureSettings() const
{
    const auto holder = m_registry.tryFind<settings::AthleteSettingsNotifier>();
    return holder ? FigureSettings{holder->settings().maxHeartRate, holder->settings().ftp}
                  : FigureSettings{};
}

void TrainingSessionDetails::applyAthleteSettings()
{
    // The figures follow the maximum heart rate and threshold power; they land in their parts.
    requestFigures(m_lease.controller()->session(), figureSettings());
    // The zone seconds are counted in the zones at reading: the stored session is read again,
    // and the zones wait for it, so that the new bounds never show the seconds of the old ones.
    std::vector<PagePart> besideZones;
    std::ranges::copy_if(settingsParts, std::back_inserter(besideZones), [](PagePart part) {
        return part != PagePart::zones;
    });
    rebuildParts(besideZones);
    const auto &controller = *m_lease.controller();
    runtime::fireAndForget(
        rereadForSettings(QPointer(this), controller.sessionReader(), controller.session().id()),
        QStringLiteral("session read for new athlete settings"));
}

QCoro::Task<void> TrainingSessionDetails::rereadForSettings(
    QPointer<TrainingSessionDetails> page,
    std::function<QCoro::Task<std::optional<training::TrainingSession>>(QString id)> reader,
    QString id)
{
    std::optional<training::TrainingSession> stored;
    try {
        stored = co_await reader(id);
    } catch (...) {
        // A session that is not stored keeps the seconds it came with, in the new bounds.
        logging::getLogger().warning(QStringLiteral("Could not read the session again"),
                                     runtime::errorMessage());
    }
    if (!page || page->m_lease.controller()->session().id() != id)
        co_return;
    if (!stored) {
        page->rebuildParts(std::array{PagePart::zones});
        co_return;
    }
    page->m_rereadingForSettings = true;
    page->m_lease.controller()->setSession(std::move(*stored));
    page->m_rereadingForSettings = false;
}

void TrainingSessionDetails::addPlannedSession(QVBoxLayout *column)
{
    const auto &shownTemplate = m_lease.controller()->templateToShow();
    if (!shownTemplate) {
        return;
    }
    QLabel *title =
        sectionTitle(QStringLiteral("PLANNED SESSION: ") + shownTemplate->title.toUpper(),
                     column->parentWidget());
    title->setObjectName(QStringLiteral("planned_session_title"));
    column->addWidget(title);
    const auto graphs = m_registry.tryFind<TemplateGraphFactory>();
    if (QWidget *graph = graphs ? graphs->buildTemplateGraph(*shownTemplate) : nullptr) {
        graph->setObjectName(QStringLiteral("planned_session_graph"));
        graph->setFixedHeight(TemplateGraphFactory::graphHeight);
        column->addWidget(graph, 0, Qt::AlignHCenter);
    }
    column->addWidget(divider(column->parentWidget()));
}

void TrainingSessionDetails::addMetadata(QVBoxLayout *column,
                                         const training::TrainingSession &session)
{
    if (m_metadata) {
        m_metadata->setNotes(session.notes());
    } else {
        m_metadata = new SessionMetadataHeader(session, m_registry, column->parentWidget());
    }
    column->addWidget(m_metadata);
    m_metadata->show();
}

void TrainingSessionDetails::refreshFigureSections()
{
    rebuildParts(figureParts);
}

QWidget *TrainingSessionDetails::buildSection(SessionSection section,
                                              const FigureSectionInputs &inputs,
                                              QWidget *slot) const
{
    if (QWidget *own = buildFigureSection(section, inputs, slot)) {
        return own;
    }
    const auto factory = m_registry.tryFind<SessionSectionFactory>();
    return factory ? factory->buildSection(section, inputs.session, inputs.figures, slot) : nullptr;
}

void TrainingSessionDetails::updateHeader(const training::TrainingSession &session)
{
    if (!session.hasPositionSamples()) {
        delete m_header;
        m_header = nullptr;
        return;
    }
    if (m_header) {
        m_header->setSession(session);
        return;
    }
    m_header = new SessionMapHeader(session,
                                    m_lease.controller(),
                                    m_registry,
                                    m_selection.get(),
                                    m_chartsSync,
                                    m_canvas->parentWidget());
    m_header->setSectionOverlays(sectionOverlays(m_matched));
    m_header->setOnFullScreen([self = QPointer(this)] {
        if (self) {
            self->showMapFullScreen();
        }
    });
    m_canvas->insertWidget(0, m_header);
    // Its map is built in a turn of its own once the header has been drawn empty and the map
    // prepared: with a long track it is as heavy as a slice, and the page's show and first paint
    // take a pass already.
    m_header->setOnReadyToBuild([self = QPointer(this)] {
        if (!self) {
            return;
        }
        self->m_headerPending = true;
        self->m_partsTurn.start();
    });
}

void TrainingSessionDetails::requestMovingTime(const training::TrainingSession &session)
{
    auto key = std::tuple(session.id(), session.startTime(), session.endTime());
    if (m_movingTimeKey == key) {
        return;
    }
    m_movingTimeKey = std::move(key);
    m_movingTime.reset();
    auto pool = m_registry.tryFind<runtime::WorkerPool>();
    if (!pool) {
        m_movingTime = movingDuration(session);
        return;
    }
    runtime::fireAndForget(
        loadMovingTime(QPointer(this), std::move(pool), session, ++m_movingTimeGeneration),
        QStringLiteral("session moving time"));
}

QCoro::Task<void> TrainingSessionDetails::loadMovingTime(QPointer<TrainingSessionDetails> page,
                                                         std::shared_ptr<runtime::WorkerPool> pool,
                                                         training::TrainingSession session,
                                                         int generation)
{
    // Over the samples of a 12-hour recording it takes tens of milliseconds.
    const std::chrono::seconds moving = co_await pool->run(&movingDuration, std::move(session));
    // Only the newest request lands; the page may have closed meanwhile.
    if (!page || page->m_movingTimeGeneration != generation) {
        co_return;
    }
    page->m_movingTime = moving;
    page->rebuildParts(std::array{PagePart::metrics});
}

void TrainingSessionDetails::requestFigures(const training::TrainingSession &session,
                                            FigureSettings settings)
{
    auto key = std::tuple(session.id(), session.startTime(), session.endTime(), settings);
    if (m_figuresKey == key) {
        return;
    }
    m_figuresKey = std::move(key);
    m_figures.reset();
    runtime::fireAndForget(loadFigures(QPointer(this), session, settings, ++m_figuresGeneration),
                           QStringLiteral("session figures"));
}

QCoro::Task<void> TrainingSessionDetails::loadFigures(QPointer<TrainingSessionDetails> page,
                                                      training::TrainingSession session,
                                                      FigureSettings settings,
                                                      int generation)
{
    auto pool = page ? page->m_registry.tryFind<runtime::WorkerPool>() : nullptr;
    auto store = page ? page->m_registry.tryFind<samplestore::AbstractDuckDbService>() : nullptr;
    const common::DateTime start = session.startTime();
    const training::TrainingSession splitSession = session;
    const bool running = training::SportClassifier::isRunningType(session.type());
    auto trendQuery = efficiencyTrendQuery(session, running);
    // Only the newest request goes on and lands; the page may have closed meanwhile.
    const auto stale = [&page, generation] {
        return !page || page->m_figuresGeneration != generation;
    };
    auto computed = computeSessionFiguresOnPool(std::move(pool), std::move(session), settings);
    std::shared_ptr<const SessionFigures> figures = co_await std::move(computed);
    if (stale()) {
        co_return;
    }
    if (figures->wantsSplit || figures->hasEfficiencyContent()) {
        std::optional<split_analysis::SplitAnalysis> split;
        if (figures->wantsSplit) {
            split = co_await loadSessionSplit(store, splitSession);
            if (stale()) {
                co_return;
            }
        }
        // The trend shows only beside something of the session's own.
        std::vector<efficiency_trend::EfficiencyTrendPoint> trend;
        if (split || figures->hasEfficiencyContent()) {
            trend = co_await loadEfficiencyTrend(
                page->m_registry, std::move(trendQuery), efficiencyTrendVariable(running));
            if (stale()) {
                co_return;
            }
        }
        auto withReads = withEfficiencyReads(*figures, std::move(trend), std::move(split));
        if (withReads.isRunning || withReads.isCycling) {
            withReads.optimalZone = co_await loadOptimalZoneCard(
                page->m_registry.tryFind<database::TavroloDatabase>(), withReads.sportType);
            if (stale()) {
                co_return;
            }
        }
        figures = std::make_shared<const SessionFigures>(std::move(withReads));
    }
    if (figures->totalEffort > 0.0) {
        if (auto impact = co_await loadEffortImpact(store, start, figures->totalEffort)) {
            auto withImpact = std::make_shared<SessionFigures>(*figures);
            withImpact->impact = std::move(impact);
            figures = std::move(withImpact);
        }
        if (stale()) {
            co_return;
        }
    }
    page->m_figures = std::move(figures);
    // Queued: without a pool the figures land inside the rebuild that asked for them.
    QMetaObject::invokeMethod(
        page.data(),
        [page] {
            if (page) {
                page->refreshFigureSections();
            }
        },
        Qt::QueuedConnection);
}

void TrainingSessionDetails::addMatchedRoute(QVBoxLayout *column)
{
    if (!m_matched.route) {
        return;
    }
    std::function<void()> onOpen;
    if (const auto opener = m_registry.tryFind<routes::SavedRoutePageOpener>();
        opener && opener->open) {
        onOpen = [open = opener->open, id = m_matched.route->id, name = m_matched.route->name] {
            open(id, name);
        };
    }
    column->addWidget(new SectionEffortsBox(m_matched, std::move(onOpen), column->parentWidget()));
}

} // namespace tavrolo::training_details_view
