/*
 * Turns a session into the label, value and unit entries of the compact metrics row, and also
 * gives its title and the keys of the metrics it has samples for. compactMetricsFor appends in
 * display order: date, integration, duration and distance go in for any session, the others when
 * there is something to show. distanceMetric settles the distance unit, and the Polar loads come
 * last. The session is only read and no state is kept between calls.
 */
#include "screens/training/details_view/compact_metrics.h"

#include "common/display_words.h"
#include "common_components/datetime/date_format_helper.h"
#include "features/integrations/integration_services.h"
#include "features/training/model/display_names.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_units.h"
#include "screens/training/charts/session_chart_texts.h"
#include "screens/training/details_view/metric_statistics.h"

#include <chrono>

namespace tavrolo::training_details_view {

namespace {

QString fixed(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// One candidate entry of appendPolarLoads; the load and its interpretation can be missing
// independently of each other.
struct PolarLoad
{
    const char *label;
    std::optional<double> value;
    std::optional<QString> interpretation;
};

// Adds nothing unless the integration is exactly "polar"; the comparison is case-sensitive.
void appendPolarLoads(const training::TrainingSession &session, std::vector<CompactMetric> &out)
{
    if (session.integration() != QStringLiteral("polar")) {
        return;
    }
    const PolarLoad loads[] = {
        {"Cardio Load", session.polarCardioLoad(), session.polarCardioLoadInterpretation()},
        {"Muscle Load", session.polarMuscleLoad(), session.polarMuscleLoadInterpretation()},
        {"Perceived Load",
         session.polarPerceivedLoad(),
         session.polarPerceivedLoadInterpretation()},
    };
    for (const PolarLoad &load : loads) {
        // A missing load and one of zero or less are treated alike: no entry.
        if (load.value && *load.value > 0) {
            // The interpretation takes the unit's place beside the value. Without one the unit is
            // an empty string, not nullopt as for the date, which matters to code that compares
            // entries or tests whether a unit is set.
            out.push_back({QString::fromLatin1(load.label),
                           fixed(*load.value, 1),
                           load.interpretation.value_or(QString())});
        }
    }
}

} // namespace

// The stored total is read as miles when the session's unit is "mi" and as metres for any other
// unit text. 10000 stored in metres is 10 km and shows as "10.00".
CompactMetric distanceMetric(const training::TrainingSession &session, bool usesMiles)
{
    const bool storedInMiles = session.distanceUnits() == QStringLiteral("mi");
    const double kilometres = storedInMiles
                                  ? session.totalDistance() / training::kilometersToMilesFactor
                                  : session.totalDistance() / 1000.0;
    // Miles stored and miles wanted pass straight through; going by way of kilometres could
    // disturb the stored figure through rounding.
    const double shown = usesMiles
                             ? (storedInMiles ? session.totalDistance()
                                              : kilometres * training::kilometersToMilesFactor)
                             : kilometres;
    return {QStringLiteral("Distance"),
            fixed(shown, 2),
            usesMiles ? QStringLiteral("mi") : QStringLiteral("km")};
}

std::vector<CompactMetric> compactMetricsFor(const training::TrainingSession &session,
                                             bool usesMiles,
                                             std::optional<std::chrono::seconds> movingTime)
{
    std::vector<CompactMetric> out;
    out.push_back({QStringLiteral("Date"),
                   datetime::DateFormatHelper::formatDate(session.startTime()),
                   std::nullopt});
    if (session.device()) {
        // A device without a display name is left out, just like a session without a device.
        if (const auto device = training::deviceDisplayName(*session.device())) {
            out.push_back({QStringLiteral("Device"), *device, std::nullopt});
        }
    }
    out.push_back({QStringLiteral("Integration"),
                   integrations::getIntegrationDisplayWords(session.integration()),
                   std::nullopt});
    // movingDuration runs only when no time was passed in, so a caller that already has the figure
    // spares the second calculation. A given time of zero still counts as given.
    const auto elapsed = movingTime ? *movingTime : movingDuration(session);
    // The formatter is handed milliseconds, hence the factor: 90 s goes in as 90000.0.
    out.push_back(
        {QStringLiteral("Duration"),
         training_charts::formatWindowDuration(static_cast<double>(elapsed.count()) * 1000.0),
         std::nullopt});
    out.push_back(distanceMetric(session, usesMiles));
    // Calories, ascent and descent of zero are treated as not recorded and get no entry.
    if (session.caloriesTotal() > 0) {
        out.push_back({QStringLiteral("Calories"),
                       QString::number(session.caloriesTotal()),
                       QStringLiteral("kcal")});
    }
    if (session.ascentTotal() > 0) {
        out.push_back(
            {QStringLiteral("Ascent"), fixed(session.ascentTotal(), 0), QStringLiteral("m")});
    }
    if (session.descentTotal() > 0) {
        out.push_back(
            {QStringLiteral("Descent"), fixed(session.descentTotal(), 0), QStringLiteral("m")});
    }
    appendPolarLoads(session, out);
    return out;
}

QStringList availableMetrics(const training::TrainingSession &session)
{
    // The order of this table is the order of the returned keys, so a new metric has to be
    // inserted where it should be listed.
    const std::pair<const char *, bool> kinds[] = {
        {"hr", session.hasHrSamples()},
        {"speed", session.hasSpeedSamples()},
        {"pace", session.hasPaceSamples()},
        {"power", session.hasPowerSamples()},
        {"cadence", session.hasCadenceSamples()},
        {"distance", session.hasDistanceSamples()},
        {"altitude", session.hasAltitudeSamples()},
    };
    QStringList out;
    for (const auto &[key, present] : kinds) {
        if (present) {
            out.append(QString::fromLatin1(key));
        }
    }
    return out;
}

QString sessionTitle(const QString &type)
{
    return common::displayWords(type);
}

} // namespace tavrolo::training_details_view
