/*
 * Shows how the session's time adds up per heart-rate zone, in one block whose content is thrown
 * away and rebuilt whenever the notifier reports a change. The constructor connects to the
 * notifier, starts the single load and renders the first state; a later change runs render()
 * again, which picks loading icon, chart or nothing from the notifier's state. A null m_content
 * marks the block as having nothing to show.
 */
#include "screens/training/details_view/session_hr_accumulation.h"

#include "features/training/data/stored_time_base.h"
#include "features/training/model/training_session.h"
#include "l10n/l10n.h"
#include "runtime/tasks.h"
#include "screens/training/charts/cumulative_hr_zone_time_chart.h"
#include "screens/training/details_view/section_blocks.h"
#include "ui_kit/kit/loading/loading_bike.h"

#include <QVBoxLayout>

#include <algorithm>

namespace tavrolo::training_details_view {

namespace {

// A zone may be listed without points, so the presence of zones says nothing; one zone with a
// point is enough. No zones at all gives false.
bool hasPoints(const zones::CumulativeZoneTimeData &data)
{
    return std::ranges::any_of(data.points, [](const auto &zone) { return !zone.second.empty(); });
}

} // namespace

training_charts::SessionSamplesLoader sessionSamplesLoader(runtime::ServiceRegistry &registry,
                                                           const training::TrainingSession &session)
{
    // Taken by value before the lambda is made: the loader can then run after the session object
    // is gone, while the registry is only referenced and has to stay.
    const training::StoredSpan span = training::storedSessionSpan(session);
    return [&registry, span](QString id, QStringList variables) {
        return training::getSessionSamplesByVariableWithin(
            registry, std::move(id), std::move(variables), span.startUs, span.endUs);
    };
}

// The zones are copied before athleteSettings is moved into the notifier; this rests on
// m_heartRateZones being declared ahead of m_notifier, as members are initialised in that order.
SessionHrAccumulation::SessionHrAccumulation(settings::AthleteSettings athleteSettings,
                                             training_charts::SessionSamplesLoader loadSamples,
                                             QString sessionId,
                                             QWidget *parent)
    : QWidget(parent)
    , m_sessionId(std::move(sessionId))
    , m_heartRateZones(athleteSettings.heartRateZones)
    , m_notifier(std::move(athleteSettings), std::move(loadSamples))
{
    setObjectName(QStringLiteral("hr_accumulation"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // Connected before the load starts, so that no change it reports is missed.
    connect(&m_notifier, &training_charts::CumulativeHRZoneNotifier::changed, this, [this] {
        render();
    });
    // The notifier outlives its load only as long as this block; dispose() drops a late one.
    runtime::fireAndForget(m_notifier.loadSessionData(m_sessionId),
                           QStringLiteral("heart rate accumulation"));
    render();
}

SessionHrAccumulation::~SessionHrAccumulation()
{
    m_notifier.dispose();
}

void SessionHrAccumulation::render()
{
    delete m_content;
    m_content = nullptr;
    const auto &data = m_notifier.data();
    // While loading, missing data is expected and does not hide the block.
    if (!m_notifier.isLoading() && (m_notifier.error() || !data || !hasPoints(*data))) {
        hide();
        return;
    }
    m_content = new QWidget;
    auto *column = new QVBoxLayout(m_content);
    column->setContentsMargins(0, 0, 0, 0);
    if (m_notifier.isLoading()) {
        m_content->setFixedHeight(blockHeight);
        column->addWidget(kit::makeLoadingBike(), 0, Qt::AlignCenter);
    } else {
        column->addWidget(tintedLabel(
            l10n::L10n::pick(u"Heart rate zone time accumulation", u"Sykealueiden ajan kertyminen"),
            QColor(),
            1.0,
            14,
            true));
        column->addWidget(tintedLabel(
            QStringLiteral(
                "Shows how time accumulated in each heart rate zone throughout the workout"),
            QColor(),
            0.7,
            12,
            false));
        auto *chart = new training_charts::CumulativeHRZoneTimeChart(*data);
        chart->setObjectName(QStringLiteral("hr_accumulation_chart"));
        column->addWidget(chart);
        column->addWidget(sectionDivider());
    }
    layout()->addWidget(m_content);
    show();
}

} // namespace tavrolo::training_details_view
