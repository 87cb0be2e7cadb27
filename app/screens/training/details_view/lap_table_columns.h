#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStringList>

#include <functional>
#include <span>
#include <vector>

namespace tavrolo::training {
class Lap;
}

// The laps table's column catalogue: one data row per column drives the headers, the cells,
// the defaults and what the add-column dropdown offers.
namespace tavrolo::training_details_view {

/// Distance and speed units of the laps table; anything but metres counts as miles.
struct LapUnits
{
    QString distance;     // "km" or "mi"
    QString speed;        // "km/h" or "mph"
    double metersPerUnit; // 1000 or 1609.34
    double speedFactor;   // m/s to the speed unit
};

[[nodiscard]] LapUnits lapUnits(bool miles);

struct LapTableColumn
{
    QString id;
    QString header;
    std::function<bool(std::span<const training::Lap>)> isOffered;
    /// Cell text of a lap and its zero-based row.
    std::function<QString(const training::Lap &, int)> cell;
};

/// The catalogue in its fixed order (14 columns); Finnish headers when `finnish`.
[[nodiscard]] std::vector<LapTableColumn> lapTableColumns(const LapUnits &units, bool finnish);

/// "index", "duration" and "distance": always shown, never removable.
[[nodiscard]] bool isFixedLapColumn(const QString &id);

/// The columns shown at first: only the fixed ones on a phone, else the usual set plus the
/// ascent, descent and power columns that have data.
[[nodiscard]] QStringList defaultLapColumnIds(std::span<const training::Lap> laps, bool phone);

/// Columns with data that are neither fixed nor shown, in catalogue order.
[[nodiscard]] QStringList addableLapColumnIds(const std::vector<LapTableColumn> &columns,
                                              std::span<const training::Lap> laps,
                                              const QStringList &visible);

/// A header as the table draws it: it may wrap between its words and before its unit, never
/// inside the unit ("Avg speed (km/h)" never leaves "h)" on a line of its own).
[[nodiscard]] QString wrappableLapHeader(const QString &header);

/// The table's header height for the headers at their columns' widths (text area, font
/// metrics given): every header's wrapped lines, at least two lines.
[[nodiscard]] int lapHeaderHeight(const QStringList &headers,
                                  const std::vector<int> &columnWidths,
                                  const QFontMetrics &metrics);

/// Average speed of a lap in the given unit with one decimal: its own average where it has one,
/// else its distance over its whole seconds; "-" for a lap under one second.
[[nodiscard]] QString lapAverageSpeedText(const training::Lap &lap, const LapUnits &units);

} // namespace tavrolo::training_details_view
