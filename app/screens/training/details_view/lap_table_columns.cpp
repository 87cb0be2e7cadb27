/*
 * Turns laps into the texts of a table and decides which columns it shows. A catalogue pairs each
 * column's id and header with two functions, one telling whether the laps have data for it and one
 * writing a cell. The ids are the shared key: the fixed set and the defaults spell them out again,
 * so an id renamed in the catalogue has to be renamed there too. Unit factors are passed in from
 * lapUnits, and separate helpers prepare headers for wrapping and measure the height they need.
 */
#include "screens/training/details_view/lap_table_columns.h"

#include "features/training/model/lap.h"
#include "ui_kit/kit_core/format_utils.h"

#include <algorithm>
#include <chrono>

namespace tavrolo::training_details_view {

namespace {

using Laps = std::span<const training::Lap>;

// Fixed notation with a decimal point whatever the locale: 12.345 with one decimal gives "12.3",
// and large values get no exponent.
QString lapNumber(double value, int decimals)
{
    return QString::number(value, 'f', decimals);
}

// The test comes before rounding, so 0.4 reads "0" while 0 and negative values read "-".
QString positiveOrDash(double value)
{
    return value > 0.0 ? lapNumber(value, 0) : QStringLiteral("-");
}

// Takes the laps merely to fit the isOffered signature; true even for an empty list.
bool always(Laps /*laps*/)
{
    return true;
}

// Builds a column test from a Lap getter such as &Lap::ascentTotal. One lap above zero is enough:
// ascents of 0, 0 and 12 offer the column, and the first two laps then show "0". No laps at all
// give false.
template<typename Field>
std::function<bool(Laps)> someAboveZero(Field field)
{
    return [field](Laps laps) {
        return std::any_of(laps.begin(), laps.end(), [field](const training::Lap &lap) {
            return (lap.*field)() > 0.0;
        });
    };
}

// The unit goes in parentheses after one space, as in "Matka (km)", and wrappableLapHeader finds
// it again by that bracket. An empty unit adds nothing.
QString header(bool finnish, const char *english, const char *suomi, const QString &unit = {})
{
    const QString text = QString::fromUtf8(finnish ? suomi : english);
    return unit.isEmpty() ? text : text + QStringLiteral(" (") + unit + QStringLiteral(")");
}

} // namespace

// Splits at the last "(", so brackets earlier in a header stay in the wrappable part. The space
// before the unit stays there too and remains a place to break; a header without "(" comes back
// unchanged.
QString wrappableLapHeader(const QString &header)
{
    const qsizetype open = header.lastIndexOf(u'(');
    if (open < 0)
        return header;
    // A word joiner after each break opportunity of the unit ("/" and "-") holds it together.
    QString unit = header.mid(open);
    // The joiners are invisible but real characters, so the result no longer equals the
    // catalogue's header; match columns by id, not by this text.
    unit.replace(QStringLiteral("/"), QStringLiteral("/\u2060"));
    unit.replace(QStringLiteral("-"), QStringLiteral("-\u2060"));
    return header.left(open) + unit;
}

int lapHeaderHeight(const QStringList &headers,
                    const std::vector<int> &columnWidths,
                    const QFontMetrics &metrics)
{
    constexpr int padding = 12;
    int lines = 2;
    // Stops at the shorter of the two lists, so a header without a width, or a width without a
    // header, is not measured.
    for (qsizetype i = 0; i < headers.size() && i < static_cast<qsizetype>(columnWidths.size());
         ++i) {
        // A zero or negative width is raised to 1 so that the rectangle stays valid. Pass the
        // headers as they are drawn, joiners included, or the measured breaks may differ from
        // those on screen.
        const int width = std::max(1, columnWidths[static_cast<std::size_t>(i)]);
        const QRect wrapped = metrics.boundingRect(
            QRect(0, 0, width, 10'000), Qt::AlignCenter | Qt::TextWordWrap, headers[i]);
        // Rounds up to whole lines: with a line spacing of 15, a height of 37 gives (37 + 14) / 15
        // = 3 lines, and a height of 30 gives 2.
        lines =
            std::max(lines, (wrapped.height() + metrics.lineSpacing() - 1) / metrics.lineSpacing());
    }
    return lines * metrics.lineSpacing() + padding;
}

// Distances are divided by metersPerUnit and speeds in m/s multiplied by speedFactor: 10 m/s reads
// 36.0 km/h or 22.4 mph.
LapUnits lapUnits(bool miles)
{
    if (miles) {
        return {QStringLiteral("mi"), QStringLiteral("mph"), 1609.34, 2.23694};
    }
    return {QStringLiteral("km"), QStringLiteral("km/h"), 1000.0, 3.6};
}

QString lapAverageSpeedText(const training::Lap &lap, const LapUnits &units)
{
    // The lap's own average, over the time it moved as the session's is: a stop inside the lap
    // would otherwise read a third of the speed the statistics give for the same ride.
    if (lap.speedAvg() > 0.0) {
        return lapNumber(lap.speedAvg() * units.speedFactor, 1);
    }
    // The cast drops fractions, so a lap of 0.9 s counts as 0 and gets the dash; this also keeps
    // the division below from having zero hours.
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(lap.duration()).count();
    if (seconds < 1) {
        return QStringLiteral("-");
    }
    // For 1500 m in 360 s with kilometres: 360 / 3600 = 0.1 h, and 1.5 km / 0.1 h gives "15.0".
    const double hours = static_cast<double>(seconds) / 3600.0;
    return lapNumber(lap.totalDistance() / units.metersPerUnit / hours, 1);
}

std::vector<LapTableColumn> lapTableColumns(const LapUnits &units, bool finnish)
{
    using training::Lap;
    const bool fi = finnish;
    // The cell functions capture units by value because they are stored in the returned columns
    // and may be called after the caller's LapUnits is gone. Heart rate, cadence and calories
    // print a zero as "0", while the power cells go through positiveOrDash.
    return {
        {QStringLiteral("index"),
         QStringLiteral("#"),
         always,
         [](const Lap &, int row) { return QString::number(row + 1); }},
        {QStringLiteral("duration"),
         header(fi, "Duration", "Kesto"),
         always,
         [](const Lap &lap, int) { return kit_core::printDuration(lap.duration()); }},
        {QStringLiteral("distance"),
         header(fi, "Distance", "Matka", units.distance),
         always,
         [units](const Lap &lap, int) {
             return lapNumber(lap.totalDistance() / units.metersPerUnit, 2);
         }},
        {QStringLiteral("avgHr"),
         header(fi, "Avg HR", "Syke ka", QStringLiteral("bpm")),
         always,
         [](const Lap &lap, int) { return QString::number(lap.hrAverage()); }},
        {QStringLiteral("maxHr"),
         header(fi, "Max HR", "Syke max", QStringLiteral("bpm")),
         always,
         [](const Lap &lap, int) { return QString::number(lap.hrMax()); }},
        {QStringLiteral("avgSpeed"),
         header(fi, "Avg speed", "Nopeus ka", units.speed),
         always,
         [units](const Lap &lap, int) { return lapAverageSpeedText(lap, units); }},
        {QStringLiteral("maxSpeed"),
         header(fi, "Max speed", "Nopeus max", units.speed),
         always,
         [units](const Lap &lap, int) { return lapNumber(lap.speedMax() * units.speedFactor, 1); }},
        {QStringLiteral("avgCadence"),
         header(fi, "Avg cadence", "Kadenssi ka", QStringLiteral("spm")),
         always,
         [](const Lap &lap, int) { return lapNumber(lap.cadenceAverage(), 0); }},
        {QStringLiteral("maxCadence"),
         header(fi, "Max cadence", "Kadenssi max", QStringLiteral("spm")),
         always,
         [](const Lap &lap, int) { return lapNumber(lap.cadenceMax(), 0); }},
        {QStringLiteral("calories"),
         header(fi, "Calories", "Kalorit", QStringLiteral("kcal")),
         always,
         [](const Lap &lap, int) { return QString::number(lap.caloriesTotal()); }},
        {QStringLiteral("ascent"),
         header(fi, "Ascent", "Nousu", QStringLiteral("m")),
         someAboveZero(&Lap::ascentTotal),
         [](const Lap &lap, int) { return lapNumber(lap.ascentTotal(), 0); }},
        {QStringLiteral("descent"),
         header(fi, "Descent", "Lasku", QStringLiteral("m")),
         someAboveZero(&Lap::descentTotal),
         [](const Lap &lap, int) { return lapNumber(lap.descentTotal(), 0); }},
        {QStringLiteral("avgPower"),
         header(fi, "Avg power", "Teho ka", QStringLiteral("W")),
         someAboveZero(&Lap::powerAverage),
         [](const Lap &lap, int) { return positiveOrDash(lap.powerAverage()); }},
        {QStringLiteral("maxPower"),
         header(fi, "Max power", "Teho max", QStringLiteral("W")),
         someAboveZero(&Lap::powerMax),
         [](const Lap &lap, int) { return positiveOrDash(lap.powerMax()); }},
    };
}

bool isFixedLapColumn(const QString &id)
{
    return id == QLatin1String("index") || id == QLatin1String("duration")
           || id == QLatin1String("distance");
}

QStringList defaultLapColumnIds(std::span<const training::Lap> laps, bool phone)
{
    QStringList ids{
        QStringLiteral("index"), QStringLiteral("duration"), QStringLiteral("distance")};
    // A phone gets the three fixed columns without a look at the laps; the others can still come
    // from addableLapColumnIds.
    if (phone) {
        return ids;
    }
    ids << QStringLiteral("avgHr") << QStringLiteral("maxHr") << QStringLiteral("avgSpeed")
        << QStringLiteral("maxSpeed");
    using training::Lap;
    // Uses the same getters as the catalogue's isOffered tests, so a column shown by default here
    // is also one the catalogue offers. Cadence and calories are not among the defaults.
    const std::pair<const char *, double (Lap::*)() const> optional[] = {
        {"ascent", &Lap::ascentTotal},
        {"descent", &Lap::descentTotal},
        {"avgPower", &Lap::powerAverage},
        {"maxPower", &Lap::powerMax},
    };
    for (const auto &[id, field] : optional) {
        if (someAboveZero(field)(laps)) {
            ids << QString::fromLatin1(id);
        }
    }
    return ids;
}

QStringList addableLapColumnIds(const std::vector<LapTableColumn> &columns,
                                std::span<const training::Lap> laps,
                                const QStringList &visible)
{
    QStringList ids;
    // Walking the catalogue, not the visible list, gives catalogue order however the shown columns
    // are arranged; a visible id that the catalogue lacks has no effect.
    for (const LapTableColumn &column : columns) {
        if (!isFixedLapColumn(column.id) && !visible.contains(column.id)
            && column.isOffered(laps)) {
            ids << column.id;
        }
    }
    return ids;
}

} // namespace tavrolo::training_details_view
