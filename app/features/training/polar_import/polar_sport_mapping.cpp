/*
 * Translates in two lookups, from exercise code to sport name and from sport name to FIT name,
 * using hash maps built from static tables on first use and kept from then on.
 */
#include "features/training/polar_import/polar_sport_mapping.h"

#include "features/training/polar_import/internal/polar_sport_tables.h"

#include <QHash>

namespace tavrolo::polar_import {

namespace {

QString fromView(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

const QHash<QString, QString> &exerciseToSport()
{
    static const QHash<QString, QString> kMap = [] {
        QHash<QString, QString> map;
        for (const auto code : internal::kPlainExerciseCodes) {
            const QString key = fromView(code);
            // A plain code names its own sport: "some_code" becomes "some code".
            map.insert(key, QString(key).replace(u'_', u' '));
        }
        // Filled second because insert replaces an existing value, so a named code wins over a
        // plain one.
        for (const auto &[code, sport] : internal::kNamedExerciseCodes)
            map.insert(fromView(code), fromView(sport));
        return map;
    }();
    return kMap;
}

const QHash<QString, QString> &sportToFit()
{
    static const QHash<QString, QString> kMap = [] {
        QHash<QString, QString> map;
        for (const auto &[sport, fit] : internal::kSportToFit)
            map.insert(fromView(sport), fromView(fit));
        return map;
    }();
    return kMap;
}

std::optional<QString> lookUp(const QHash<QString, QString> &map, const QString &key)
{
    // Only the searched key is lower-cased, so a table key with capitals would not be found.
    const auto found = map.constFind(key.toLower());
    return found == map.constEnd() ? std::nullopt : std::optional<QString>(*found);
}

} // namespace

std::optional<QString> mapPolarExerciseToSport(const QString &exerciseName)
{
    return lookUp(exerciseToSport(), exerciseName);
}

std::optional<QString> mapPolarFlowSportToFitType(const QString &sportName)
{
    return lookUp(sportToFit(), sportName);
}

QString fitSportForPolarExercise(const QString &exerciseName)
{
    // "unknown" goes through the second lookup like a sport name, and "generic" follows when that
    // finds nothing.
    const QString sport = mapPolarExerciseToSport(exerciseName).value_or(QStringLiteral("unknown"));
    return mapPolarFlowSportToFitType(sport).value_or(QStringLiteral("generic"));
}

} // namespace tavrolo::polar_import
