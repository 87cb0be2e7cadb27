#pragma once

#include "features/settings/athlete_settings.h"
#include "features/settings/zone_table.h"

#include <QObject>
#include <QString>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavrolo::settings {

/// The rows of one zone sheet on phone sizes: created and initialised before the sheet opens,
/// edited by its editor, read back on save. Adding, removing and calculating notify; edits of
/// a text do not.
class ZoneNotifier : public QObject
{
    Q_OBJECT

public:
    [[nodiscard]] bool isInitialized() const { return m_initialized; }

    [[nodiscard]] const ZoneTable &table() const { return m_table; }

    /// Text edits of a row; they do not notify.
    ZoneTable &editableTable() { return m_table; }

    void addNewZone();
    void removeZone(std::size_t index);

signals:
    void changed();

protected:
    explicit ZoneNotifier(ZoneKind kind)
        : m_table(kind)
    {}

    /// False when already initialised; otherwise marks it so.
    bool beginInitialize();
    void replaceRows(ZoneTable table);

    ZoneTable m_table;

private:
    bool m_initialized = false;
};

/// A notifier with a whole-number value above the rows (the maximum heart rate or the FTP).
class ValueZoneNotifier : public ZoneNotifier
{
    Q_OBJECT

public:
    [[nodiscard]] const QString &valueText() const { return m_valueText; }

    void setValueText(const QString &text) { m_valueText = text; }

    /// The value text above 0 as a whole number.
    [[nodiscard]] bool canCalculateZones() const { return isPositiveWholeNumber(m_valueText); }

    /// The whole number of the value text, or ZoneTextError.
    [[nodiscard]] std::int64_t value() const { return parseWholeNumber(m_valueText); }

protected:
    using ZoneNotifier::ZoneNotifier;

    QString m_valueText;
};

class HeartRateZoneNotifier final : public ValueZoneNotifier
{
    Q_OBJECT

public:
    HeartRateZoneNotifier()
        : ValueZoneNotifier(ZoneKind::heartRate)
    {}

    /// Only the first call acts.
    void initialize(std::int64_t maxHeartRate, const std::vector<HeartRateZone> &zones);

    [[nodiscard]] std::int64_t getMaxHeartRate() const { return value(); }

    [[nodiscard]] std::vector<HeartRateZone> getZones() const { return m_table.heartRateZones(); }

    /// Five zones from the maximum; throws ZoneTextError (rows unchanged) when it is no whole
    /// number.
    void calculateAutomaticZones();
};

class PowerZoneNotifier final : public ValueZoneNotifier
{
    Q_OBJECT

public:
    PowerZoneNotifier()
        : ValueZoneNotifier(ZoneKind::power)
    {}

    /// Only the first call acts.
    void initialize(std::int64_t ftp, const std::vector<PowerZone> &zones);

    [[nodiscard]] std::int64_t getFtp() const { return value(); }

    [[nodiscard]] std::vector<PowerZone> getZones() const { return m_table.powerZones(); }

    /// The eight default zones; throws ZoneTextError (rows unchanged) for an FTP that is no
    /// whole number or below 1 ("FTP must be greater than 0").
    void calculateAutomaticZones();
};

class PaceZoneNotifier final : public ZoneNotifier
{
    Q_OBJECT

public:
    PaceZoneNotifier()
        : ZoneNotifier(ZoneKind::pace)
    {}

    /// Only the first call acts; the unit does not change the pace texts.
    void initialize(SpeedUnit speedUnit, const std::vector<PaceZone> &zones);

    [[nodiscard]] std::vector<PaceZone> getZones() const { return m_table.paceZones(); }
};

} // namespace tavrolo::settings
