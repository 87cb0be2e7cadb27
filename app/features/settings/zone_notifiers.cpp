/*
 * Holds the rows behind the zone sheets and tells listeners when whole rows change. initialize()
 * fills a notifier once and emits nothing; after that, adding, removing and calculating go through
 * the table and emit changed(). Calculating parses the value text first, so a failure leaves the
 * rows alone.
 */
#include "features/settings/zone_notifiers.h"

namespace tavrolo::settings {

void ZoneNotifier::addNewZone()
{
    m_table.addNewRow();
    emit changed();
}

void ZoneNotifier::removeZone(std::size_t index)
{
    m_table.removeRow(index);
    // Emitted even when the index was out of range and no row went.
    emit changed();
}

// Guards the user's edits: a second initialize() gets false and returns before touching the value
// text or rows.
bool ZoneNotifier::beginInitialize()
{
    if (m_initialized)
        return false;
    m_initialized = true;
    return true;
}

void ZoneNotifier::replaceRows(ZoneTable table)
{
    m_table = std::move(table);
    emit changed();
}

void HeartRateZoneNotifier::initialize(std::int64_t maxHeartRate,
                                       const std::vector<HeartRateZone> &zones)
{
    if (!beginInitialize())
        return;
    m_valueText = QString::number(maxHeartRate);
    m_table = ZoneTable::of(zones);
}

void HeartRateZoneNotifier::calculateAutomaticZones()
{
    // The argument is built in full from the old m_table before replaceRows() overwrites it, which
    // is how the names survive.
    replaceRows(ZoneTable::of(automaticHeartRateZones(value())).withNamesOf(m_table));
}

void PowerZoneNotifier::initialize(std::int64_t ftp, const std::vector<PowerZone> &zones)
{
    if (!beginInitialize())
        return;
    m_valueText = QString::number(ftp);
    m_table = ZoneTable::of(zones);
}

void PowerZoneNotifier::calculateAutomaticZones()
{
    // The FTP is only checked here; the default zones do not depend on it.
    if (value() < 1)
        throw ZoneTextError("FTP must be greater than 0");
    replaceRows(ZoneTable::of(defaultPowerZones()).withNamesOf(m_table));
}

void PaceZoneNotifier::initialize(SpeedUnit, const std::vector<PaceZone> &zones)
{
    if (!beginInitialize())
        return;
    m_table = ZoneTable::of(zones);
}

} // namespace tavrolo::settings
