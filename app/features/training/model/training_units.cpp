#include "features/training/model/training_units.h"

#include <QRegularExpression>

#include <array>

namespace tavrolo::training {

double speedMetersPerSecondToMilesPerHour(double speed)
{
    return speed * metersPerSecondToMilesPerHourFactor;
}

double convertValueToMiles(double value)
{
    return value * kilometersToMilesFactor;
}

double metersToMiles(double meters)
{
    return convertValueToMiles(meters / 1000.0);
}

double paceToPerMile(double pace)
{
    return pace > 0 ? pace * secondsPerKilometerToSecondsPerMileFactor : pace;
}

QString getDateOnlyFormat(const QString &pattern)
{
    struct Replacement
    {
        const char *expression;
        const char *with;
    };

    static const std::array<Replacement, 6> replacements{{
        {R"(\s*[Hh]+:?\s*)", ""},
        {R"(:?[m]+\s*)", ""},
        {R"(:?[s]+\s*)", ""},
        {R"(\s*[aA]+\s*)", ""},
        {R"(:+)", ""},
        {R"(\s+)", " "},
    }};
    QString result = pattern;
    for (const Replacement &replacement : replacements) {
        const QRegularExpression expression(QString::fromLatin1(replacement.expression));
        result.replace(expression, QString::fromLatin1(replacement.with));
    }
    result = result.trimmed();
    static const QRegularExpression dateLetter(QStringLiteral("[yMd]"));
    if (result.isEmpty() || !result.contains(dateLetter)) {
        return QStringLiteral("yyyy-MM-dd");
    }
    return result;
}

} // namespace tavrolo::training
