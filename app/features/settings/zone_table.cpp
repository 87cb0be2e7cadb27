/*
 * Turns zone lists into rows of editable text and back, and calculates heart rate zones from a
 * maximum. The of() overloads pick a formatter for their kind, the setters store texts unchecked,
 * and heartRateZones(), paceZones() and powerZones() parse them. A text that does not read
 * therefore surfaces as ZoneTextError only when the zones are read back.
 */
#include "features/settings/zone_table.h"

#include <QStringList>

#include <cmath>

namespace tavrolo::settings {

QString formatPaceText(double minutes)
{
    const auto totalSeconds = static_cast<std::int64_t>(std::llround(minutes * 60.0));
    // Seconds are padded to two digits: 4.1 minutes are 246 seconds, which gives "4:06".
    return QStringLiteral("%1:%2")
        .arg(totalSeconds / 60)
        .arg(totalSeconds % 60, 2, 10, QLatin1Char('0'));
}

std::int64_t parseWholeNumber(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    // Empty text, a fraction such as "12.5" and a number too large for 64 bits all end here.
    if (!ok)
        throw ZoneTextError("Invalid number: " + text.toStdString());
    return value;
}

double parseDecimalNumber(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        throw ZoneTextError("Invalid double: " + text.toStdString());
    return value;
}

double parsePaceText(const QString &text)
{
    // Empty parts are kept, so "5:" has two parts and fails on the empty seconds, while "5" fails
    // on the count. "5:30" gives 5 + 30 / 60 = 5.5.
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2)
        throw ZoneTextError("Invalid pace format");
    const auto minutes = parseWholeNumber(parts[0]);
    const auto seconds = parseWholeNumber(parts[1]);
    return static_cast<double>(minutes) + static_cast<double>(seconds) / 60.0;
}

// Reads the text exactly as parseWholeNumber() does but reports failure as false, so a text
// accepted here does not make that function throw.
bool isPositiveWholeNumber(const QString &text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    return ok && value > 0;
}

QString decimalText(double value)
{
    // The size limit keeps the cast to qlonglong in range; larger and infinite values take the
    // general format below, which may use an exponent.
    if (value == std::floor(value) && std::abs(value) < 1e15)
        return QString::number(static_cast<qlonglong>(value)) + QStringLiteral(".0");
    return QString::number(value, 'g', 15);
}

namespace {

// A zone list as rows, or rows as zones: each name kept, both bounds converted. Zones made
// from rows take their kind's own colour.
template<typename To, typename From, typename Bound, typename Convert>
std::vector<To> withBoundsConverted(const std::vector<From> &items,
                                    Bound From::*lower,
                                    Bound From::*upper,
                                    Convert convert)
{
    std::vector<To> converted;
    // The braces convert the lower bound before the upper, row by row, so with several bad texts
    // the first in reading order is the one reported.
    for (const From &item : items)
        converted.push_back({item.name, convert(item.*lower), convert(item.*upper)});
    return converted;
}

template<typename Zone, typename BoundText>
std::vector<ZoneRow> rowsOf(const std::vector<Zone> &zones, BoundText boundText)
{
    return withBoundsConverted<ZoneRow>(zones, &Zone::lowerBound, &Zone::upperBound, boundText);
}

template<typename Zone, typename ParseBound>
std::vector<Zone> zonesOf(const std::vector<ZoneRow> &rows, ParseBound parseBound)
{
    return withBoundsConverted<Zone>(rows, &ZoneRow::lower, &ZoneRow::upper, parseBound);
}

} // namespace

ZoneTable ZoneTable::of(const std::vector<HeartRateZone> &zones)
{
    ZoneTable table(ZoneKind::heartRate);
    table.m_rows = rowsOf(zones, [](std::int64_t bound) { return QString::number(bound); });
    return table;
}

ZoneTable ZoneTable::of(const std::vector<PaceZone> &zones)
{
    ZoneTable table(ZoneKind::pace);
    table.m_rows = rowsOf(zones, formatPaceText);
    return table;
}

ZoneTable ZoneTable::of(const std::vector<PowerZone> &zones)
{
    ZoneTable table(ZoneKind::power);
    table.m_rows = rowsOf(zones, decimalText);
    return table;
}

namespace {

const QString newRowName = QStringLiteral("New Zone");

} // namespace

// Matches rows by position only. If the calculated table has five rows and `named` has three, rows
// four and five keep their calculated names; surplus rows in `named` are ignored.
ZoneTable ZoneTable::withNamesOf(const ZoneTable &named) const
{
    ZoneTable table = *this;
    for (std::size_t i = 0; i < table.m_rows.size() && i < named.m_rows.size(); ++i) {
        const QString &given = named.m_rows[i].name;
        if (!given.trimmed().isEmpty() && given != newRowName)
            table.m_rows[i].name = given;
    }
    return table;
}

void ZoneTable::addNewRow()
{
    const QString &name = newRowName;
    switch (m_kind) {
    case ZoneKind::heartRate:
        // Each kind's texts must be readable by that kind's parser, or an untouched new row would
        // make reading the zones back throw.
        m_rows.push_back({name, QStringLiteral("0"), QStringLiteral("0")});
        break;
    case ZoneKind::pace:
        m_rows.push_back({name, QStringLiteral("5:00"), QStringLiteral("6:00")});
        break;
    case ZoneKind::power:
        m_rows.push_back({name, QStringLiteral("0"), QStringLiteral("100")});
        break;
    }
}

// Later rows move up by one, so an index kept from before the call may then name another row.
void ZoneTable::removeRow(std::size_t index)
{
    if (index < m_rows.size())
        m_rows.erase(m_rows.begin() + static_cast<std::ptrdiff_t>(index));
}

void ZoneTable::setName(std::size_t index, const QString &text)
{
    if (index < m_rows.size())
        m_rows[index].name = text;
}

void ZoneTable::setLower(std::size_t index, const QString &text)
{
    if (index < m_rows.size())
        m_rows[index].lower = text;
}

void ZoneTable::setUpper(std::size_t index, const QString &text)
{
    if (index < m_rows.size())
        m_rows[index].upper = text;
}

// The parser follows from the method called, not from m_kind: a power table's "55.0" would throw
// here.
std::vector<HeartRateZone> ZoneTable::heartRateZones() const
{
    return zonesOf<HeartRateZone>(m_rows, parseWholeNumber);
}

std::vector<PaceZone> ZoneTable::paceZones() const
{
    return zonesOf<PaceZone>(m_rows, parsePaceText);
}

std::vector<PowerZone> ZoneTable::powerZones() const
{
    return zonesOf<PowerZone>(m_rows, parseDecimalNumber);
}

// For a maximum of 190 the uppers are 114, 133, 152, 171 and 190, giving 0-114, 115-133, 134-152,
// 153-171 and 172-190.
std::vector<HeartRateZone> automaticHeartRateZones(std::int64_t maxHeartRate)
{
    const double share[] = {0.6, 0.7, 0.8, 0.9};
    std::vector<HeartRateZone> zones;
    std::int64_t lower = 0;
    for (int i = 0; i < 5; ++i) {
        // The last zone takes the maximum itself, without rounding.
        const std::int64_t upper = i < 4 ? static_cast<std::int64_t>(
                                       std::llround(share[i] * static_cast<double>(maxHeartRate)))
                                         : maxHeartRate;
        zones.push_back({QStringLiteral("Zone %1").arg(i + 1), lower, upper, heartRateZoneColor});
        // Bounds are inclusive whole numbers, so starting one higher leaves neither gap nor
        // overlap.
        lower = upper + 1;
    }
    return zones;
}

} // namespace tavrolo::settings
