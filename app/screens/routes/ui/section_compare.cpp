/*
 * Chooses which efforts of a section are compared and writes the texts of their cards. All
 * functions are free of shared state: lists and id sets go in and new ones come out, so the caller
 * keeps the current choice. The usual path is to sort by duration, take the first ids, toggle ids
 * as the user selects, filter the list by them and pass the result to compareCardTexts(). The
 * order of that list matters, because its first effort becomes the baseline; after a sort by
 * duration that is the fastest chosen one.
 */
#include "screens/routes/ui/section_compare.h"

#include "common/date_format.h"
#include "screens/training/charts/session_chart_texts.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::routes {

namespace {

using database::SectionEffort;

constexpr std::int64_t missingDurationRank = std::int64_t{1} << 30;

// Halves round away from zero, so 182.5 becomes 183; an absent value stays absent.
std::optional<std::int64_t> rounded(std::optional<double> value)
{
    if (!value)
        return std::nullopt;
    return std::llround(*value);
}

// The unit is added only to a present value, so a missing one reads "-" and not "- W".
QString wholeOrDash(std::optional<std::int64_t> value, const QString &unit = {})
{
    return value ? QString::number(*value) + unit : QStringLiteral("-");
}

QString baselineDelta(bool isBaseline, QString delta)
{
    return isBaseline ? QStringLiteral("-") : std::move(delta);
}

} // namespace

std::vector<SectionEffort> effortsByDuration(std::vector<SectionEffort> efforts)
{
    // Durations of 95, none and 80 come out as 80, 95, none. Efforts that tie, among them those
    // without a duration, keep their given order.
    std::stable_sort(
        efforts.begin(), efforts.end(), [](const SectionEffort &left, const SectionEffort &right) {
            return left.durationSeconds.value_or(missingDurationRank)
                   < right.durationSeconds.value_or(missingDurationRank);
        });
    return efforts;
}

// A list shorter than count gives all its ids.
EffortIdSet firstEffortIds(const std::vector<SectionEffort> &efforts, std::size_t count)
{
    EffortIdSet ids;
    for (std::size_t i = 0; i < efforts.size() && i < count; ++i)
        ids.insert(efforts[i].id);
    return ids;
}

// Works on a copy of the caller's set. With five chosen, selecting a sixth returns the same five,
// while deselecting still works and makes room again.
EffortIdSet toggledEffortIds(EffortIdSet chosen, const QString &effortId, bool selected)
{
    if (!selected)
        chosen.erase(effortId);
    else if (chosen.size() < maxComparedEfforts)
        chosen.insert(effortId);
    return chosen;
}

// Walks the list and not the set, which is ordered by id, so the sorting and with it the baseline
// are preserved.
std::vector<SectionEffort> chosenEfforts(const std::vector<SectionEffort> &efforts,
                                         const EffortIdSet &chosen)
{
    std::vector<SectionEffort> result;
    std::copy_if(efforts.begin(),
                 efforts.end(),
                 std::back_inserter(result),
                 [&chosen](const SectionEffort &effort) { return chosen.contains(effort.id); });
    return result;
}

QString formatEffortDate(const std::optional<common::DateTime> &date)
{
    if (!date)
        return QStringLiteral("-");
    // Converted to local time first, since the calendar day can differ between time zones.
    return common::DateFormat(u"dd MMM yyyy").format(date->toLocal());
}

QString formatDeltaInt(std::optional<std::int64_t> value,
                       std::optional<std::int64_t> baseline,
                       const QString &suffix)
{
    if (!value || !baseline)
        return QStringLiteral("-");
    // The difference is value minus baseline, so a slower time is positive: 92 against 80 with
    // suffix "s" gives "+12s". A negative number brings its own minus sign.
    const std::int64_t delta = *value - *baseline;
    return (delta >= 1 ? QStringLiteral("+") : QString()) + QString::number(delta) + suffix;
}

QString formatDeltaDouble(std::optional<double> value, std::optional<double> baseline)
{
    if (!value || !baseline)
        return QStringLiteral("-");
    const double delta = *value - *baseline;
    QString text = QString::number(delta, 'f', 1);
    // A difference that rounds to nothing reads "0.0", not "-0.0".
    if (text == QStringLiteral("-0.0"))
        text = QStringLiteral("0.0");
    // The sign follows the rounded text: 0.04 reads "0.0" without a plus, 0.06 reads "+0.1".
    return (delta > 0 && text != QStringLiteral("0.0") ? QStringLiteral("+") : QString()) + text;
}

CompareFormatterSet routePanelCompareFormatters()
{
    return {.time = training_charts::formatMinutesSeconds,
            .pace =
                [](std::optional<double> pace) {
                    return pace ? QString::number(*pace, 'f', 1) : QStringLiteral("-");
                },
            .heartRate = [](std::optional<std::int64_t> hr) { return wholeOrDash(hr); },
            .power = [](std::optional<double> power) { return wholeOrDash(rounded(power)); },
            .cadence = [](std::optional<double> cadence) { return wholeOrDash(rounded(cadence)); },
            .timeDeltaSuffix = QStringLiteral("s")};
}

CompareFormatterSet sectionPageCompareFormatters()
{
    // The inner lambda owns its unit, because the returned function is called long after
    // roundedWith has finished.
    const auto roundedWith = [](QString unit) {
        return [unit = std::move(unit)](std::optional<double> value) {
            return wholeOrDash(rounded(value), unit);
        };
    };
    return {
        .time = training_charts::formatMinutesSeconds,
        .pace = training_charts::formatPaceOrDash,
        .heartRate =
            [](std::optional<std::int64_t> hr) { return wholeOrDash(hr, QStringLiteral(" bpm")); },
        .power = roundedWith(QStringLiteral(" W")),
        .cadence = roundedWith(QStringLiteral(" spm")),
        .timeDeltaSuffix = {}};
}

std::vector<CompareCardText> compareCardTexts(const std::vector<SectionEffort> &chosen,
                                              const CompareFormatterSet &formatters)
{
    std::vector<CompareCardText> cards;
    if (chosen.empty())
        return cards;
    // front() needs the check for an empty list above. The reference stays valid because chosen is
    // not changed in the loop.
    const SectionEffort &base = chosen.front();
    for (std::size_t i = 0; i < chosen.size(); ++i) {
        const SectionEffort &effort = chosen[i];
        const bool isBaseline = i == 0;
        // Differences come from the unrounded averages, not from the shown values: power of 200.4
        // against a baseline of 199.6 shows 200 on both cards but a difference of "+0.8". The
        // baseline's differences are worked out too and then replaced by "-".
        cards.push_back(
            {.date = formatEffortDate(effort.startTime),
             .isBaseline = isBaseline,
             .rows = {
                 {QStringLiteral("Time"),
                  formatters.time(effort.durationSeconds),
                  baselineDelta(isBaseline,
                                formatDeltaInt(effort.durationSeconds,
                                               base.durationSeconds,
                                               formatters.timeDeltaSuffix))},
                 {QStringLiteral("Pace"),
                  formatters.pace(effort.paceAverage),
                  baselineDelta(isBaseline,
                                formatDeltaDouble(effort.paceAverage, base.paceAverage))},
                 {QStringLiteral("HR"),
                  formatters.heartRate(effort.hrAverage),
                  baselineDelta(isBaseline, formatDeltaInt(effort.hrAverage, base.hrAverage))},
                 {QStringLiteral("Power"),
                  formatters.power(effort.powerAverage),
                  baselineDelta(isBaseline,
                                formatDeltaDouble(effort.powerAverage, base.powerAverage))},
                 {QStringLiteral("Cadence"),
                  formatters.cadence(effort.cadenceAverage),
                  baselineDelta(isBaseline,
                                formatDeltaDouble(effort.cadenceAverage, base.cadenceAverage))},
             }});
    }
    return cards;
}

QString compareHintText()
{
    // The 5 is written out in the text, so it has to change together with maxComparedEfforts.
    return QStringLiteral("Select at least 2 efforts to compare (max 5).");
}

} // namespace tavrolo::routes
