#pragma once

#include "features/settings/athlete_settings.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace tavrolo::settings {

/// A zone bound or value text that does not read as its kind; the message says why.
class ZoneTextError final : public std::invalid_argument
{
public:
    using std::invalid_argument::invalid_argument;
};

/// Pace in decimal minutes as "m:ss". The total seconds are rounded first, so 5.999 reads
/// "6:00" rather than a seconds part of 60.
[[nodiscard]] QString formatPaceText(double minutes);
/// "m:ss" back to decimal minutes; anything but two whole-number parts separated by one ":"
/// throws ZoneTextError ("Invalid pace format" for the wrong number of parts).
[[nodiscard]] double parsePaceText(const QString &text);
/// A whole number (surrounding blanks allowed), or ZoneTextError.
[[nodiscard]] std::int64_t parseWholeNumber(const QString &text);
/// A decimal number, or ZoneTextError "Invalid double: <text>".
[[nodiscard]] double parseDecimalNumber(const QString &text);
/// Whether the text is a whole number above 0: the rule that enables "Calculate".
[[nodiscard]] bool isPositiveWholeNumber(const QString &text);
/// A decimal with its fraction: 55 gives "55.0", 52.25 stays "52.25".
[[nodiscard]] QString decimalText(double value);

/// The kind of zones a table holds; it decides how bounds are written and read.
enum class ZoneKind { heartRate, pace, power };

/// One editable zone: its name and the two bound texts as the user sees them.
struct ZoneRow
{
    QString name;
    QString lower;
    QString upper;

    bool operator==(const ZoneRow &) const = default;
};

/// The editable rows of one zone list, shared by the desktop form and the phone editors.
class ZoneTable
{
public:
    explicit ZoneTable(ZoneKind kind = ZoneKind::heartRate)
        : m_kind(kind)
    {}

    static ZoneTable of(const std::vector<HeartRateZone> &zones);
    static ZoneTable of(const std::vector<PaceZone> &zones);
    static ZoneTable of(const std::vector<PowerZone> &zones);

    [[nodiscard]] ZoneKind kind() const { return m_kind; }

    [[nodiscard]] const std::vector<ZoneRow> &rows() const { return m_rows; }

    [[nodiscard]] std::size_t size() const { return m_rows.size(); }

    /// Appends the kind's new row: "New Zone" with 0-0, 5:00-6:00 or 0-100.
    void addNewRow();
    /// Out-of-range indexes are ignored.
    void removeRow(std::size_t index);
    /// The rows with the names the user gave in `named` at the same positions: calculated
    /// bounds replace the user's bounds, never the user's names. An empty name or the name of
    /// a row just added ("New Zone") is no name the user gave.
    [[nodiscard]] ZoneTable withNamesOf(const ZoneTable &named) const;
    /// Sets one text of a row; out-of-range indexes are ignored.
    void setName(std::size_t index, const QString &text);
    void setLower(std::size_t index, const QString &text);
    void setUpper(std::size_t index, const QString &text);

    /// The rows read back in order, coloured by kind; the first bound that does not read throws
    /// ZoneTextError. Each requires the table to be of that kind.
    [[nodiscard]] std::vector<HeartRateZone> heartRateZones() const;
    [[nodiscard]] std::vector<PaceZone> paceZones() const;
    [[nodiscard]] std::vector<PowerZone> powerZones() const;

private:
    ZoneKind m_kind;
    std::vector<ZoneRow> m_rows;
};

/// Five zones at 60, 70, 80 and 90 % of the maximum (rounded half away from zero), each lower
/// bound one above the previous upper.
[[nodiscard]] std::vector<HeartRateZone> automaticHeartRateZones(std::int64_t maxHeartRate);

} // namespace tavrolo::settings
