/*
 * Turns a session into values for display: typed card data in metres with absent fields for zeros,
 * or ready text for the label-and-value blocks. It also picks the newest session of a list.
 */
#include "screens/training/details_view/session_card_data.h"

#include "common/number_format.h"
#include "features/training/model/training_session.h"
#include "features/training/model/training_units.h"

#include <cmath>

namespace tavrolo::training_details_view {

namespace {

// Zero and negative values both become absent, so the card can tell no data from a measured value.
template<typename T>
std::optional<T> whenPositive(T value)
{
    return value > 0 ? std::optional<T>(value) : std::nullopt;
}

std::optional<double> distanceInMetres(const training::TrainingSession &session)
{
    // The negated comparison also rejects NaN, which a plain "<= 0" would let through.
    if (!(session.totalDistance() > 0)) {
        return std::nullopt;
    }
    // The read road labels metric sessions "km" while their distances are already metres.
    if (session.distanceUnits() == u"mi") {
        // 10 mi gives 16093.44 metres.
        return session.totalDistance() * training::metresPerMile;
    }
    return session.totalDistance();
}

} // namespace

content_widgets::TrainingCardData
trainingCardDataFromSession(const training::TrainingSession &session)
{
    content_widgets::TrainingCardData card;
    card.id = session.id();
    card.startTime = session.startTime();
    card.sportType = session.type();
    card.duration = std::chrono::duration_cast<std::chrono::milliseconds>(session.duration());
    card.distance = distanceInMetres(session);
    // The cast comes before the check, so a value cut down to 0 is absent as well.
    card.hrAverage = whenPositive(static_cast<int>(session.hrAverage()));
    card.hrMax = whenPositive(static_cast<int>(session.hrMax()));
    card.calories = whenPositive(static_cast<int>(session.caloriesTotal()));
    card.elevationGain = whenPositive(session.ascentTotal());
    if (!session.integration().isEmpty()) {
        card.integration = session.integration();
    }
    return card;
}

QString sessionCardDurationText(std::chrono::microseconds duration)
{
    // Fractions of a second are cut off. 3725 s gives hours 1, minutes 62 % 60 = 2 and seconds 5,
    // so "1:02:05", which the padding turns into "01:02:05".
    const auto total = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    const QString text = QStringLiteral("%1:%2:%3")
                             .arg(total / 3600)
                             .arg(total / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(total % 60, 2, 10, QLatin1Char('0'));
    return text.rightJustified(8, QLatin1Char('0'));
}

// Unlike the card data above, the distance is the stored number without conversion, and zeros are
// printed.
std::vector<SessionCardValue> sessionCardValues(const training::TrainingSession &session)
{
    return {
        {QStringLiteral("duration"), sessionCardDurationText(session.duration())},
        {QStringLiteral("hr avg"), QString::number(session.hrAverage())},
        {QStringLiteral("distance"),
         common::formatDoubleShortest(session.totalDistance(),
                                      common::ExponentForm::OutsidePlainRange)},
    };
}

std::optional<std::size_t>
newestSessionIndex(const std::vector<training::TrainingSession> &sessions)
{
    std::optional<std::size_t> newest;
    for (std::size_t i = 0; i < sessions.size(); ++i) {
        // The strict comparison keeps the first of several sessions with equal starts.
        if (!newest || sessions[newest.value()].startTime() < sessions[i].startTime()) {
            newest = i;
        }
    }
    return newest;
}

} // namespace tavrolo::training_details_view
