#pragma once

#include <QStringView>

#include <array>

namespace tavrolo::training_charts {

class GraphSettingsNotifier;

/// One zone overlay of the session charts: the metric it shades, its key among the overlays,
/// the setting that shows it, and its names in the "Zones" menu and in the phone sheet.
struct ZoneOverlay
{
    QStringView metric;
    QStringView overlayKey;
    bool (GraphSettingsNotifier::*shown)() const;
    void (GraphSettingsNotifier::*toggle)(bool);
    QStringView menuEnglish;
    QStringView menuFinnish;
    QStringView sheetEnglish;
    QStringView sheetFinnish;
};

/// Heart rate, pace and power, in the order the menu and the sheet list them.
[[nodiscard]] const std::array<ZoneOverlay, 3> &zoneOverlays();

} // namespace tavrolo::training_charts
