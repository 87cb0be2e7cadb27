/*
 * Turns sleep data into the explorer's texts and filters the month groups by a typed text.
 * Lower-cased search texts are built once per night list and matched to the groups by position, so
 * filtering compares strings without formatting dates again. The theme's date pattern is read at
 * each call and cut down to its date part.
 */
#include "screens/explorer/sleep/sleep_explorer_texts.h"

#include "common/date_time.h"
#include "features/user_themes/tavrolo_theme_provider.h"

#include <QDate>
#include <QLocale>
#include <QRegularExpression>

#include <algorithm>

namespace tavrolo::explorer {

QString formatSleepDuration(std::int64_t seconds)
{
    // Integer division drops the rest at both steps: 25559 s gives 7 hours with 359 s left, which
    // is 5 minutes, so "7h 5m". Exactly 3600 s gives "1h 0m", and 59 s gives "0m".
    const std::int64_t hours = seconds / 3600;
    const std::int64_t minutes = (seconds % 3600) / 60;
    if (hours >= 1)
        return QString::number(hours) + QStringLiteral("h ") + QString::number(minutes) + u'm';
    return QString::number(minutes) + u'm';
}

QString sleepMetricsLine(const sleep::SleepSessionSearchResult &night)
{
    QStringList parts;
    if (night.duration > 0)
        parts << formatSleepDuration(night.duration);
    if (night.sleepScore && *night.sleepScore > 0)
        parts << QStringLiteral("Score: ") + QString::number(*night.sleepScore);
    if (night.hrAvg && *night.hrAvg > 0)
        parts << QString::number(*night.hrAvg) + QStringLiteral(" bpm");
    return parts.join(QStringLiteral(" • "));
}

QString sleepNightDatePattern(const std::optional<QString> &themePattern)
{
    // Cuts from the blanks before "HH:mm" to the end: "dd.MM.yyyy HH:mm:ss" becomes "dd.MM.yyyy".
    // A pattern without that exact, case-sensitive text stays whole.
    static const QRegularExpression timePart(QStringLiteral("\\s*HH:mm.*$"));
    QString pattern =
        themePattern && !themePattern->isEmpty() ? *themePattern : QStringLiteral("yyyy-MM-dd");
    return pattern.remove(timePart);
}

QString activeSleepNightDatePattern()
{
    std::optional<QString> themed;
    if (const auto theme = user_themes::TavroloThemeProvider::of())
        themed = theme->dateFormat;
    return sleepNightDatePattern(themed);
}

QString sleepMonthTitle(const QString &monthKey)
{
    // The key is completed to a full ISO date, "2024-03-01", so that Qt can check it; a key that
    // gives no valid date is shown as it is. The month name is English whatever the system locale.
    const QDate first = QDate::fromString(monthKey + QStringLiteral("-01"), Qt::ISODate);
    if (!first.isValid())
        return monthKey;
    return QString::number(first.year()) + u' '
           + QLocale(QLocale::English).standaloneMonthName(first.month());
}

QStringList sortedSleepMonthKeys(const SleepMonthGroups &groups, bool ascending)
{
    QStringList keys;
    keys.reserve(static_cast<qsizetype>(groups.size()));
    for (const auto &group : groups)
        keys << group.first;
    std::sort(keys.begin(), keys.end());
    if (!ascending)
        std::reverse(keys.begin(), keys.end());
    return keys;
}

SleepSearchTexts sleepSearchTexts(const SleepMonthGroups &groups)
{
    SleepSearchTexts texts;
    texts.reserve(groups.size());
    for (const auto &group : groups) {
        auto &month = texts.emplace_back();
        month.reserve(group.second.size());
        // Each night gets an entry, even when its texts equal another's, because the filter looks
        // them up by month and night index.
        for (const auto &night : group.second)
            month.push_back({night.integration.toLower(), night.date.toString().toLower()});
    }
    return texts;
}

namespace {

bool madeFor(const SleepSearchTexts &texts, const SleepMonthGroups &groups)
{
    // The sizes are compared first, since std::equal reads as many months from the texts as there
    // are groups. Only counts are compared, so callers must pass texts made from these groups in
    // this order.
    return texts.size() == groups.size()
           && std::equal(groups.begin(),
                         groups.end(),
                         texts.begin(),
                         [](const auto &group, const auto &month) {
                             return group.second.size() == month.size();
                         });
}

} // namespace

SleepMonthGroups filterSleepMonths(const SleepMonthGroups &groups, const QString &text)
{
    if (text.isEmpty())
        return groups;
    return filterSleepMonths(groups, sleepSearchTexts(groups), text);
}

SleepMonthGroups filterSleepMonths(const SleepMonthGroups &groups,
                                   const SleepSearchTexts &texts,
                                   const QString &text)
{
    if (text.isEmpty())
        return groups;
    // Calls itself once at most: texts made from these very groups line up with them.
    if (!madeFor(texts, groups))
        return filterSleepMonths(groups, sleepSearchTexts(groups), text);
    // The texts are already lower-cased, so lowering the query once is enough: "GAR" finds
    // "garmin".
    const QString query = text.toLower();
    SleepMonthGroups kept;
    for (std::size_t m = 0; m < groups.size(); ++m) {
        const auto &[key, nights] = groups[m];
        std::vector<sleep::SleepSessionSearchResult> matching;
        for (std::size_t n = 0; n < nights.size(); ++n) {
            const SleepNightSearchText &night = texts[m][n];
            if (night.integration.contains(query) || night.date.contains(query))
                matching.push_back(nights[n]);
        }
        if (!matching.empty())
            kept.push_back({key, std::move(matching)});
    }
    return kept;
}

} // namespace tavrolo::explorer
