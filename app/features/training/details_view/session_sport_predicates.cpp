/*
 * Sorts session types by sport through substring tests on the lower-cased type.
 */
#include "features/training/details_view/session_sport_predicates.h"

#include <array>

namespace tavrolo::training_details_view {

namespace {
// The tests aren't exclusive: "track_cycling" holds both "track" and "cycl", so it passes as
// running and as cycling.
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

} // namespace tavrolo::training_details_view
