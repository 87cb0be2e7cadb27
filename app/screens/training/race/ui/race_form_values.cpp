/*
 * Translates between a race result and the texts of its form, in both directions. raceFormValues()
 * fills the fields, the distance and time functions read them back, and buildRaceFormResult()
 * joins these into a result, or gives none while the distance or time is unusable. Nothing is
 * stored between calls.
 */
#include "screens/training/race/ui/race_form_values.h"

#include "features/training/race/race_auto_detect.h"
#include "l10n/l10n.h"

#include <chrono>
#include <cmath>
#include <limits>

namespace tavrolo::race {
namespace {

using std::chrono::duration_cast;
using std::chrono::seconds;

// Blank or unreadable text counts as 0, so a time can be entered with some of its fields left
// empty. wholeNumber() instead keeps such text apart from a typed 0.
std::int64_t wholeNumberOrZero(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? value : 0;
}

std::optional<std::int64_t> wholeNumber(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok ? std::optional<std::int64_t>(value) : std::nullopt;
}

std::optional<double> finiteNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<std::size_t> standardDistanceNear(double meters)
{
    for (std::size_t i = 0; i < predictionRaceDistances.size(); ++i) {
        // The first entry less than 1 m away wins. Against an entry of 5000 m, 5000.4 matches and
        // 5001 does not, so the latter is shown as a custom distance.
        if (std::abs(predictionRaceDistances[i].meters - meters) < 1.0)
            return i;
    }
    return std::nullopt;
}

} // namespace

RaceFormValues raceFormValues(const std::optional<RaceResult> &prefill, const common::DateTime &now)
{
    RaceFormValues values;
    values.date = now;
    if (!prefill)
        return values;
    values.name = prefill->name.value_or(QString());
    values.date = prefill->date;
    values.standardDistance = standardDistanceNear(prefill->distanceMeters);
    if (!values.standardDistance)
        values.customDistance = QString::number(std::llround(prefill->distanceMeters));
    // Fractions of a second are cut off. 3725.9 s becomes 3725, shown as 1, 2 and 5; 125 s leaves
    // the hours blank and shows 2 and 5.
    const std::int64_t total = duration_cast<seconds>(prefill->time).count();
    if (total / 3600 > 0)
        values.hours = QString::number(total / 3600);
    values.minutes = QString::number(total % 3600 / 60);
    values.seconds = QString::number(total % 60);
    if (prefill->overallRank)
        values.place = QString::number(*prefill->overallRank);
    if (prefill->fieldSize)
        values.fieldSize = QString::number(*prefill->fieldSize);
    return values;
}

std::optional<double> raceFormDistanceMeters(const RaceFormValues &values)
{
    // An index outside the table is not used; the custom text is read instead.
    if (values.standardDistance && *values.standardDistance < predictionRaceDistances.size())
        return predictionRaceDistances[*values.standardDistance].meters;
    return finiteNumber(values.customDistance);
}

std::optional<common::Microseconds> raceFormTime(const RaceFormValues &values)
{
    // The fields take any whole number; a sum past the integer range is no time rather than a
    // wrapped one.
    constexpr std::int64_t largestSeconds = std::numeric_limits<std::int64_t>::max() / 1'000'000;
    std::int64_t total = 0;
    const std::pair<const QString *, std::int64_t> parts[] = {
        {&values.hours, 3600}, {&values.minutes, 60}, {&values.seconds, 1}};
    // Hours, minutes and seconds are scaled and summed with overflow checks: 1, 2 and 5 give 3600
    // + 120 + 5 = 3725.
    for (const auto &[text, scale] : parts) {
        std::int64_t part = 0;
        if (__builtin_mul_overflow(wholeNumberOrZero(*text), scale, &part)
            || __builtin_add_overflow(total, part, &total))
            return std::nullopt;
    }
    // The result is held in microseconds, so seconds above 9,223,372,036,854 would overflow in the
    // conversion. All fields blank give 0, which is no time.
    if (total <= 0 || total > largestSeconds)
        return std::nullopt;
    return seconds(total);
}

QString raceFormDistanceError(const RaceFormValues &values)
{
    if (values.standardDistance)
        return {};
    const auto meters = finiteNumber(values.customDistance);
    if (meters && *meters > 0)
        return {};
    return l10n::L10n::pick(u"Enter a valid distance", u"Anna kelvollinen matka");
}

std::optional<RaceResult> buildRaceFormResult(const RaceFormValues &values,
                                              const std::optional<RaceResult> &prefill,
                                              const common::DateTime &now)
{
    const auto meters = raceFormDistanceMeters(values);
    const auto time = raceFormTime(values);
    if (!meters || !(*meters > 0) || !time)
        return std::nullopt;
    RaceResult result;
    // The id is made from now, so a prefill's own id is not carried over.
    result.id = QString::number(now.microsecondsSinceEpoch());
    const QString name = values.name.trimmed();
    if (!name.isEmpty())
        result.name = name;
    result.distanceMeters = *meters;
    result.time = *time;
    result.date = values.date;
    // A blank or unreadable place or field size stays unset rather than becoming 0.
    result.overallRank = wholeNumber(values.place);
    result.fieldSize = wholeNumber(values.fieldSize);
    // Only the link and the source are read from the prefill. Its other values arrive through the
    // form fields, where the user may have changed them.
    if (prefill) {
        result.linkedSessionId = prefill->linkedSessionId;
        result.source = prefill->source;
    }
    result.createdAt = now;
    return result;
}

} // namespace tavrolo::race
