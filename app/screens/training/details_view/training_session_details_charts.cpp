/*
 * Fills the page's slots for the training chart, the heart-rate accumulation and the zone graphs.
 * The training chart takes several steps: a slot of fixed height is placed first, then an existing
 * chart is reused or a new one is marked as pending, and a later turn creates it from prepared
 * data. The chart and the accumulation outlive a rebuild of their slots and are replaced when what
 * they were built for changes, while zone graphs are created anew each time. Both kept widgets sit
 * in guarded pointers, so deleting one also makes its pointer null, and the reuse tests rely on
 * that.
 */
#include "features/settings/athlete_settings_notifier.h"
#include "features/training/data/queries/get_session_samples_by_variable.h"
#include "l10n/l10n.h"
#include "screens/training/charts/chart_rows.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/session_chart_preparer.h"
#include "screens/training/charts/training_multi_value_graph.h"
#include "screens/training/charts/zone_graph.h"
#include "screens/training/details_view/session_chart_sync.h"
#include "screens/training/details_view/session_hr_accumulation.h"
#include "screens/training/details_view/session_page_layout.h"
#include "screens/training/details_view/session_sport_predicates.h"
#include "screens/training/details_view/session_trim_view.h"
#include "screens/training/details_view/training_session_details.h"
#include "ui_kit/kit/loading/loading_bike.h"

#include <QHBoxLayout>
#include <QLabel>

// The page's training chart, zone graphs and heart-rate accumulation.
namespace tavrolo::training_details_view {

namespace {

// Shared by the slot and the chart, so the parts below do not shift when the chart arrives in its
// slot.
constexpr int trainingChartHeight = 505;

// One zone with a positive time is enough, and a missing value counts as zero. For example, the
// values none, 0, 120 return true at the third zone; five missing or zero values return false.
bool hasHeartRateZoneTimes(const training::TrainingSession &session)
{
    for (const auto &zone : {session.hrZone1(),
                             session.hrZone2(),
                             session.hrZone3(),
                             session.hrZone4(),
                             session.hrZone5()}) {
        if (zone.value_or(0) > 0) {
            return true;
        }
    }
    return false;
}

} // namespace

void TrainingSessionDetails::addTrainingData(QVBoxLayout *column)
{
    // The chart may be left from a session that had samples, so it is deleted here and the column
    // stays empty. Deleting a null pointer is harmless, so it does not matter whether there was
    // one.
    if (!m_lease.controller()->hasAnySamples()) {
        delete m_trainingGraph;
        return;
    }
    column->addWidget(sectionTitle(QStringLiteral("TRAINING DATA"), column->parentWidget()));
    auto *slot = new QWidget(column->parentWidget());
    (new QVBoxLayout(slot))->setContentsMargins(0, 0, 0, 0);
    slot->setFixedHeight(trainingChartHeight);
    // Must be set before fillTrainingGraph, which finds the slot through this member and returns
    // at once without it.
    m_trainingGraphSlot = slot;
    column->addWidget(slot);
    column->addWidget(divider(column->parentWidget()));
    fillTrainingGraph();
}

// Can be called repeatedly: each call looks at the current slot, loading state, width and key, and
// then drops, reuses or requests the chart.
void TrainingSessionDetails::fillTrainingGraph()
{
    // The pointer turns null when the slot is deleted, for instance with the column it stood in.
    if (!m_trainingGraphSlot) {
        return;
    }
    auto &controller = *m_lease.controller();
    // Its zone bands and snapshot read the athlete settings and its controls follow the page's
    // width: it is built once both are there, not once before and again after.
    if (controller.isLoading() || !m_sized) {
        // The key may keep its old value here. That is harmless, because the reuse test below also
        // requires the chart itself to exist.
        delete m_trainingGraph;
        return;
    }
    const auto &session = controller.session();
    // Nothing else the page rebuilds for changes it: kept while these stay.
    auto key = std::tuple(session.id(),
                          session.startTime(),
                          session.endTime(),
                          controller.lapColors(),
                          m_mobileActions);
    // An empty key equals nothing, so reuse needs a recorded one. If the page goes from desktop to
    // phone width, only the last element differs, and that alone is enough for a new chart.
    if (m_trainingGraph && m_trainingGraphKey == key) {
        // Adding it to the layout moves the chart under the current slot. Qt hides a widget when
        // its parent changes, hence the explicit show.
        m_trainingGraphSlot->layout()->addWidget(m_trainingGraph);
        m_trainingGraph->show();
        return;
    }
    // Chart and key are cleared together, so nothing matches until a new chart has been built and
    // recorded.
    delete m_trainingGraph;
    m_trainingGraphKey.reset();
    // The chart is the heaviest part of the page: its rows and series are worked out on the
    // pool, and it is built in a turn of its own, after the column it sits in has been laid out
    // and painted. Its slot keeps the height meanwhile.
    m_trainingGraphPending = true;
    // Queues the turn only if the data is ready now. Otherwise the pending flag stays set and no
    // turn is started from here.
    if (m_chartPreparer->preparedFor(session)) {
        m_partsTurn.start();
    }
}

void TrainingSessionDetails::buildPendingTrainingGraph(
    std::shared_ptr<const training_charts::PreparedSessionChart> prepared)
{
    auto &controller = *m_lease.controller();
    // Other work may have run since the chart was requested, so the conditions are tested again:
    // the slot may be gone, the settings may be loading, or a chart may already be there. In each
    // case the prepared data is simply dropped.
    if (!m_trainingGraphSlot || controller.isLoading() || !m_sized || m_trainingGraph) {
        return;
    }
    const auto &session = controller.session();
    m_trainingGraph = buildTrainingGraph(std::move(prepared));
    // Must hold the same five values in the same order as the key in fillTrainingGraph. If one is
    // added there, it belongs here too, otherwise the two no longer compare.
    m_trainingGraphKey = std::tuple(session.id(),
                                    session.startTime(),
                                    session.endTime(),
                                    controller.lapColors(),
                                    m_mobileActions);
    m_trainingGraphSlot->layout()->addWidget(m_trainingGraph);
    m_trainingGraph->show();
}

// Creates the chart as a child of the slot, so the slot must exist; the caller checks that. Adding
// it to the slot's layout and recording its key are also left to the caller.
QWidget *TrainingSessionDetails::buildTrainingGraph(
    std::shared_ptr<const training_charts::PreparedSessionChart> prepared)
{
    auto &controller = *m_lease.controller();
    const auto &session = controller.session();
    QPointer<TrainingSessionDetails> self(this);
    // The trim callback reaches the controller without going through the page and, being weak,
    // does not keep it alive by itself. If the controller is gone, the trim is ignored.
    const std::weak_ptr<TrainingSessionDetailsController> details = m_lease.controller();
    auto *graph = new training_charts::TrainingMultiValueGraph(
        {.session = session,
         .prepared = std::move(prepared),
         .lapColors = controller.lapColors(),
         .onCurrentTimeChanged =
             [self](const common::DateTime &time) {
                 if (self) {
                     self->controller().updateCurrentTime(time);
                 }
             },
         .onTrim =
             [details](const training::TrainingSession &source,
                       const common::DateTime &start,
                       const common::DateTime &end) {
                 if (const auto shown = details.lock()) {
                     shown->handleTrim(source, start, end);
                 }
             },
         .showFullScreenOption = true,
         .onFullScreen =
             [self] {
                 if (self) {
                     self->showGraphFullScreen();
                 }
             },
         .details = m_lease.controller(),
         .sessionId = session.id(),
         .chartsSyncService = resolveSync(m_chartsSync, m_lease.sessionTag(), session),
         .syncChartIdPrefix = syncChartIdPrefix(session.id(), QStringLiteral("training")),
         .fillsHeight = true,
         .isMobile = m_mobileActions},
        *m_graphSettings,
        *m_selection,
        m_registry,
        m_trainingGraphSlot);
    graph->setFixedHeight(trainingChartHeight);
    return graph;
}

// Keeps the existing widget where it can, because a new one starts with a new samples loader. A
// session without heart-rate samples removes it altogether.
void TrainingSessionDetails::addHrAccumulation(QVBoxLayout *column)
{
    const training::TrainingSession &session = m_lease.controller()->session();
    if (!session.hasHrSamples()) {
        delete m_accumulation;
        return;
    }
    const auto holder = m_registry.tryFind<settings::AthleteSettingsNotifier>();
    // Without a registered holder, the zones are those of default-constructed settings.
    const settings::AthleteSettings athlete =
        holder ? holder->settings() : settings::AthleteSettings{};
    // Kept while it shows this session in the zones in force; new zones accumulate anew.
    if (!m_accumulation || m_accumulation->sessionId() != session.id()
        || m_accumulation->heartRateZones() != athlete.heartRateZones) {
        delete m_accumulation;
        m_accumulation = new SessionHrAccumulation(athlete,
                                                   sessionSamplesLoader(m_registry, session),
                                                   session.id(),
                                                   column->parentWidget());
    }
    // Needed for a kept widget as well as a new one, since it puts the widget into the column
    // being built now.
    column->addWidget(m_accumulation);
    // Hidden by itself while it has nothing to show.
    if (m_accumulation->hasContent()) {
        // A kept widget can be hidden after its move to a new parent, so one that already has
        // content is shown again here.
        m_accumulation->show();
    }
}

void TrainingSessionDetails::addZones(QVBoxLayout *column)
{
    const auto &controller = *m_lease.controller();
    const training::TrainingSession &session = controller.session();
    // Either source is enough: the five stored zone values or the recorded durations per zone. A
    // session with 300 in its second zone and no durations still gets the heart-rate block.
    const bool heartRate = hasHeartRateZoneTimes(session) || !session.hrDurationInZones().isEmpty();
    // Pace needs both recorded durations and a session for which showsPaceZones agrees, so
    // durations alone do not bring up the block.
    const bool pace = !session.paceDurationInZones().isEmpty() && showsPaceZones(session);
    // Returning before anything is added also avoids a divider with no graph above it.
    if (!heartRate && !pace) {
        return;
    }
    // The zones come from the app-wide holder; its defaults without one.
    const auto holder = m_registry.tryFind<settings::AthleteSettingsNotifier>();
    const settings::AthleteSettings athlete =
        holder ? holder->settings() : settings::AthleteSettings{};
    QWidget *slot = column->parentWidget();
    // Adds the heading in all cases and then one of three things below it. Loading is tested
    // before the error, so an error message shows only once loading has ended. The data is
    // computed by the caller beforehand and is used only in the graph case. Capturing by reference
    // is fine because the lambda is called only inside this method.
    const auto addGraph = [&](const QString &title, training_charts::ZoneGraphData data) {
        column->addWidget(sectionTitle(title, slot));
        if (controller.isLoading()) {
            column->addWidget(kit::makeLoadingBike(slot), 0, Qt::AlignHCenter);
        } else if (!controller.errorMessage().isEmpty()) {
            auto *error = new QLabel(QStringLiteral("Error: ") + controller.errorMessage(), slot);
            error->setObjectName(QStringLiteral("zones_error"));
            column->addWidget(error);
        } else {
            column->addWidget(new training_charts::ZoneGraph(std::move(data), slot));
        }
    };
    if (heartRate) {
        addGraph(
            QStringLiteral("HEART RATE ZONES"),
            training_charts::ZoneGraphData::heartRate(
                training_charts::measuredZoneTime(session.hrDurationInZones(), session.duration()),
                session.hrDurationInZones(),
                athlete.heartRateZones));
        column->addWidget(divider(slot));
    }
    if (pace) {
        // The distance unit and the pace zones come from the same settings object, so the two
        // belong together in the graph.
        addGraph(l10n::L10n::pick(u"Pace zones", u"Vauhtivyöhykkeet"),
                 training_charts::ZoneGraphData::pace(
                     training_charts::measuredZoneTime(session.paceDurationInZones(),
                                                       session.duration()),
                     athlete.usesMiles(),
                     session.paceDurationInZones(),
                     athlete.paceZones));
    }
    column->addWidget(divider(slot));
}

} // namespace tavrolo::training_details_view
