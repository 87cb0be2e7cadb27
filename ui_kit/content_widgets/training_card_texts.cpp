/*
 * Turns one training session into the icon and texts of a summary card. The lower-cased sport name
 * is looked up in a constant table of sport groups, and the group found sets both the icon and an
 * ordered list of metrics. Each metric carries a function that reads its value from the session or
 * reports that there is none, and trainingStats keeps only the metrics that gave one.
 * trainingSummaryCardInputs joins these results with the title, date and duration. No state is
 * kept between calls.
 */
#include "ui_kit/content_widgets/training_card_texts.h"

#include "common/number_format.h"

#include <QLocale>
#include <QStringList>

#include <array>
#include <cmath>
#include <string_view>

namespace tavrolo::content_widgets {

namespace {

// A plain function pointer and C strings, rather than std::function and QString, let the metrics
// be constexpr and be pointed to from the constexpr sport table. Labels and units are read with
// fromLatin1, so they must stay within Latin-1.
struct MetricConfig
{
    const char *label;
    const char *unit; ///< null without a unit
    std::optional<QString> (*value)(const TrainingCardData &);
};

std::optional<QString> distanceValue(const TrainingCardData &session)
{
    if (!session.distance)
        return std::nullopt;
    return trainingDistanceText(*session.distance);
}

std::optional<QString> hrValue(const TrainingCardData &session)
{
    if (!session.hrAverage)
        return std::nullopt;
    return QString::number(*session.hrAverage);
}

std::optional<QString> paceValue(const TrainingCardData &session)
{
    if (!session.avgPace)
        return std::nullopt;
    // Seconds per kilometre as minutes and seconds.
    const auto seconds = static_cast<long long>(std::lround(*session.avgPace));
    // Rounding happens before the split into minutes and seconds, so 299.6 becomes 300 and reads
    // "5:00 /km"; rounding the seconds on their own could give 60. The seconds are padded to two
    // digits: 307 reads "5:07 /km".
    return QStringLiteral("%1:%2 /km").arg(seconds / 60).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

std::optional<QString> speedValue(const TrainingCardData &session)
{
    if (!session.avgSpeed)
        return std::nullopt;
    return QString::number(*session.avgSpeed, 'f', 1);
}

std::optional<QString> elevationValue(const TrainingCardData &session)
{
    if (!session.elevationGain)
        return std::nullopt;
    return common::formatDoubleShortest(*session.elevationGain);
}

std::optional<QString> caloriesValue(const TrainingCardData &session)
{
    if (!session.calories)
        return std::nullopt;
    return QString::number(*session.calories);
}

constexpr MetricConfig distance{"Distance", nullptr, &distanceValue};
constexpr MetricConfig hr{"HR", nullptr, &hrValue};
constexpr MetricConfig pace{"Pace", nullptr, &paceValue};
constexpr MetricConfig speed{"Speed", "km/h", &speedValue};
constexpr MetricConfig elevation{"Ascent", "m", &elevationValue};
constexpr MetricConfig calories{"kcal", nullptr, &caloriesValue};

// Names must be in lower case, because groupOf compares them with a lowered string. A sport with a
// single name repeats it: an empty second name would match a session whose sport type is empty. A
// null stat marks an unused slot.
struct SportGroup
{
    std::array<std::u16string_view, 2> sports;
    char16_t icon;
    std::array<const MetricConfig *, 4> stats;
};

constexpr std::array sportGroups{
    SportGroup{{u"running", u"trail_running"}, 0xE3B9, {&distance, &hr, &pace, &elevation}},
    SportGroup{{u"cycling", u"mountain_biking"}, 0xE1D2, {&distance, &hr, &speed, &elevation}},
    SportGroup{{u"swimming", u"swimming"}, 0xE283, {&distance, &hr, &pace, &calories}},
    SportGroup{{u"walking", u"hiking"}, 0xE231, {&distance, &hr, &calories, nullptr}},
    SportGroup{{u"strength", u"gym"}, 0xE3A1, {&distance, &hr, &calories, nullptr}},
};

constexpr char16_t activityIcon = 0xE038;
constexpr std::array<const MetricConfig *, 4> otherStats{&distance, &hr, &calories, nullptr};

// Points into the constant table, so the result stays valid and is not to be deleted. Null means
// the sport belongs to no group, and callers must then use their own fallback.
const SportGroup *groupOf(const QString &sportType)
{
    const QString lowered = sportType.toLower();
    // The view borrows the UTF-16 buffer of `lowered`, which therefore has to be a named local
    // that outlives the loop.
    const std::u16string_view name(reinterpret_cast<const char16_t *>(lowered.utf16()),
                                   static_cast<std::size_t>(lowered.size()));
    for (const SportGroup &group : sportGroups) {
        if (group.sports[0] == name || group.sports[1] == name)
            return &group;
    }
    return nullptr;
}

} // namespace

QString trainingSportTitle(const QString &sportType)
{
    QStringList parts = sportType.split(u'_');
    for (QString &part : parts)
        part = capitalizeFirst(part);
    return parts.join(u' ');
}

kit::Icon trainingSportIcon(const QString &sportType)
{
    const SportGroup *group = groupOf(sportType);
    return kit::Icon{group ? group->icon : activityIcon};
}

QString trainingDurationText(std::chrono::milliseconds duration)
{
    // The cast drops a started second instead of rounding: 3,907,900 ms gives 3907 s, which splits
    // into 1 h, 5 min and 7 s and reads "1:05:07".
    const auto total = std::chrono::duration_cast<std::chrono::seconds>(duration).count();
    const auto hours = total / 3600;
    const auto minutes = total % 3600 / 60;
    const auto seconds = total % 60;
    const auto twoDigits = [](long long value) {
        return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
    };
    if (hours == 0)
        return QString::number(minutes) + u':' + twoDigits(seconds);
    return QString::number(hours) + u':' + twoDigits(minutes) + u':' + twoDigits(seconds);
}

QString trainingDistanceText(double metres)
{
    // The unit is chosen on the unrounded value and the metres below are truncated, so 999.9 reads
    // "999 m" and never "1000 m", while 1000 reads "1.0 km".
    if (metres >= 1000)
        return QString::number(metres / 1000, 'f', 1) + QStringLiteral(" km");
    return QString::number(static_cast<long long>(metres)) + QStringLiteral(" m");
}

QString recentCardDateText(const common::DateTime &date)
{
    // The locale is fixed to English so that the month name does not change with the system
    // language.
    return QLocale(QLocale::English).toString(date.toQDateTime().date(), QStringLiteral("MMM d"));
}

std::vector<RecentSummaryStat> trainingStats(const TrainingCardData &session)
{
    const SportGroup *group = groupOf(session.sportType);
    std::vector<RecentSummaryStat> stats;
    // The order of the array is the order on the card. Sports without a group use otherStats,
    // which has the same array type, so both cases share this loop.
    for (const MetricConfig *config : group ? group->stats : otherStats) {
        if (!config)
            continue;
        const auto value = config->value(session);
        // A missing value drops the whole stat and the later ones move up: a run without a heart
        // rate shows Distance, Pace and Ascent.
        if (!value)
            continue;
        stats.push_back(
            {QString::fromLatin1(config->label),
             config->unit ? *value + u' ' + QString::fromLatin1(config->unit) : *value});
    }
    return stats;
}

RecentSummaryCardInputs trainingSummaryCardInputs(const TrainingCardData &session)
{
    return {.icon = trainingSportIcon(session.sportType),
            .title = trainingSportTitle(session.sportType),
            .subtitle = recentCardDateText(session.startTime),
            .primaryValue = trainingDurationText(session.duration),
            .primaryLabel = QStringLiteral("Duration"),
            .source = sourceDisplayName(session.integration),
            .stats = trainingStats(session)};
}

} // namespace tavrolo::content_widgets
