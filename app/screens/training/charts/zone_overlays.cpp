/*
 * Holds the one table that ties the heart rate, pace and power overlays to their texts and to the
 * GraphSettingsNotifier member functions that read and change their visibility, so a caller can
 * loop over the overlays and apply those pointers to its own notifier.
 */
#include "screens/training/charts/zone_overlays.h"

#include "screens/training/charts/graph_settings_notifier.h"

namespace tavrolo::training_charts {

const std::array<ZoneOverlay, 3> &zoneOverlays()
{
    // Built once on the first call, so the returned reference stays valid afterwards. The
    // initialisers are positional and must follow the member order of ZoneOverlay.
    static const std::array<ZoneOverlay, 3> overlays{{
        {u"hr",
         u"hr_zones",
         &GraphSettingsNotifier::showHRZones,
         &GraphSettingsNotifier::toggleHRZones,
         u"HR zones",
         u"Sykevyöhykkeet",
         u"Show HR zones",
         u"Näytä sykevyöhykkeet"},
        {u"pace",
         u"pace_zones",
         &GraphSettingsNotifier::showPaceZones,
         &GraphSettingsNotifier::togglePaceZones,
         u"Pace zones",
         u"Vauhtivyöhykkeet",
         u"Show pace zones",
         u"Näytä vauhtivyöhykkeet"},
        {u"power",
         u"power_zones",
         &GraphSettingsNotifier::showPowerZones,
         &GraphSettingsNotifier::togglePowerZones,
         u"Power zones",
         u"Tehoalueet",
         u"Show power zones",
         u"Näytä tehoalueet"},
    }};
    return overlays;
}

} // namespace tavrolo::training_charts
