/*
 * Sorts sessions by sport through substring tests on their type text, so variants such as
 * "Trail_Running" match without a list of exact names. The pace test builds on the running test,
 * and showsPaceZones() applies it to the session first and then to its legs.
 */
#include "screens/training/details_view/session_sport_predicates.h"

#include "features/training/model/training_session.h"

#include <algorithm>
#include <array>

namespace tavrolo::training_details_view {

namespace {
// Only the type is lower-cased, so the parts must be given in lower case. Callers spell out N
// because it cannot be deduced from a braced list.
template<std::size_t N>
bool containsAnyOf(const QString &type, const std::array<QStringView, N> &parts)
{
    const QString lower = type.toLower();
    for (const QStringView part : parts) {
        if (lower.contains(part)) {
            return true;
        }
    }
    return false;
}
} // namespace

bool isRunningSessionType(const QString &type)
{
    return containsAnyOf<3>(type, {u"run", u"trail", u"track"});
}

bool isCyclingSessionType(const QString &type)
{
    return containsAnyOf<3>(type, {u"cycl", u"bike", u"ebike"});
}

bool isPaceSessionType(const QString &type)
{
    return isRunningSessionType(type)
           || containsAnyOf<4>(type, {u"walk", u"hik", u"swim", u"open water"});
}

bool showsPaceZones(const training::TrainingSession &session)
{
    if (isPaceSessionType(session.type())) {
        return true;
    }
    // A multisport session paces the legs run or swum.
    return std::ranges::any_of(session.sessions(), [](const training::TrainingSubSession &leg) {
        return isPaceSessionType(leg.type());
    });
}

} // namespace tavrolo::training_details_view
