/*
 * Builds the coloured bands behind a session chart and cuts them to the window being drawn.
 * plotBands makes the time bands from the selection, the trim window and the laps, while
 * variableZoneBands collects the value bands of one variable from the athlete's zones.
 * mergeVerticalAndHorizontal joins the two kinds into one set, and clampToWindow trims such a set
 * to a window. The functions keep no state between calls, and an absent set means there is nothing
 * to draw.
 */
#include "screens/training/charts/plot_bands.h"

#include "features/training/model/training_session.h"
#include "features/training/model/training_units.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/session_chart_palettes.h"
#include "screens/training/charts/session_details_source.h"

#include <algorithm>
#include <cmath>

namespace tavrolo::training_charts {

namespace {

constexpr double selectionAlpha = 0.2;
constexpr double trimShadeAlpha = 0.35;
constexpr double lapMarkerAlpha = 0.45;
constexpr double hrZoneAlpha = 0.2;
constexpr double optimalZoneAlpha = 0.15;
constexpr double paceZoneAlpha = 0.25;
constexpr double powerZoneAlpha = 0.2;

double epochMs(const common::DateTime &time)
{
    // Dividing as floating point keeps fractions of a millisecond: 1500 microseconds become 1.5.
    return static_cast<double>(time.microsecondsSinceEpoch()) / 1000.0;
}

// Flattens the laps of every sub-session into one list, in stored order. The pointers refer to
// laps held by the session, so the list may be used only while the session lives unchanged.
std::vector<const training::Lap *> lapsOf(const training::TrainingSession &session)
{
    std::vector<const training::Lap *> laps;
    for (const auto &sub : session.sessions()) {
        for (const auto &lap : sub.laps()) {
            laps.push_back(&lap);
        }
    }
    return laps;
}

bool finite(double a, double b)
{
    return std::isfinite(a) && std::isfinite(b);
}

void addZoneBand(std::vector<ChartHorizontalBand> &bands, double a, double b, ArgbColor color)
{
    // A zone with an infinite or NaN end is left out whole, not cut at some limit.
    if (finite(a, b)) {
        bands.push_back({a, b, color});
    }
}

} // namespace

std::optional<BandSet> plotBands(const TimeBandInputs &inputs,
                                 const training::TrainingSession &session)
{
    std::vector<chart_core::ChartVerticalBand> bands;
    if (inputs.selectionStart && inputs.selectionEnd) {
        const double a = epochMs(*inputs.selectionStart);
        const double b = epochMs(*inputs.selectionEnd);
        // The two selection ends may come in either order; the band always runs from the earlier
        // to the later.
        bands.push_back(
            {std::min(a, b), std::max(a, b), withAlpha(inputs.primary, selectionAlpha)});
    }
    const auto laps = lapsOf(session);
    // The shading takes its outer ends from the first and last lap, so without laps front() and
    // back() must not be reached.
    if (inputs.trimStart && inputs.trimEnd && !laps.empty()) {
        const ArgbColor shade = withAlpha(inputs.primary, trimShadeAlpha);
        bands.push_back({epochMs(laps.front()->startTime()), epochMs(*inputs.trimStart), shade});
        bands.push_back({epochMs(*inputs.trimEnd), epochMs(laps.back()->endTime()), shade});
    }
    for (std::size_t i = 0; i < laps.size(); ++i) {
        // The index runs on across sub-sessions: with three laps in the first and two in the
        // second, the colours asked for are 0 to 4. A lap for which no colour is returned gets no
        // marker.
        if (const auto color = lapMarkerColor(inputs.lapColors, i)) {
            const double start = epochMs(laps[i]->startTime());
            // Equal ends stand for a line at one moment. clampToWindow recognises markers by this
            // exact equality, so both ends must be the same value.
            bands.push_back({start, start, withAlpha(*color, lapMarkerAlpha)});
        }
    }
    if (bands.empty()) {
        return std::nullopt;
    }
    return BandSet{{}, std::move(bands)};
}

std::vector<ChartHorizontalBand> zoneBandsForVariable(const SessionDetailsSource *details,
                                                      const GraphSettingsNotifier &settings,
                                                      const QString &variable)
{
    std::vector<ChartHorizontalBand> bands;
    // Stays empty without a details source, which switches off the athlete's own zones below. The
    // optimal band needs only the details source.
    const auto athlete = details ? details->athleteSettings() : std::nullopt;
    if (variable == u"hr" && settings.showHRZones() && athlete) {
        const auto &zones = athlete->heartRateZones;
        for (std::size_t i = 0; i < zones.size(); ++i) {
            addZoneBand(bands,
                        static_cast<double>(zones[i].lowerBound),
                        static_cast<double>(zones[i].upperBound),
                        withAlpha(hrZoneBandColor(static_cast<int>(i) + 1), hrZoneAlpha));
        }
    }
    if (variable == u"hr" && settings.showOptimalHRZone() && details) {
        if (const auto optimal = details->optimalZoneResult()) {
            addZoneBand(bands,
                        optimal->zoneMinBpm,
                        optimal->zoneMaxBpm,
                        withAlpha(optimalHrZoneColor, optimalZoneAlpha));
        }
    }
    if (variable == u"pace" && settings.showPaceZones() && athlete) {
        // Zones are kept in decimal minutes per kilometre, or per mile for imperial athletes.
        const double toSecondsPerKm =
            athlete->usesMiles() ? 60.0 / training::kilometresPerMile : 60.0;
        const auto &zones = athlete->paceZones;
        for (std::size_t i = 0; i < zones.size(); ++i) {
            addZoneBand(bands,
                        zones[i].lowerBound * toSecondsPerKm,
                        zones[i].upperBound * toSecondsPerKm,
                        withAlpha(paceZoneBandColor(static_cast<int>(i) + 1), paceZoneAlpha));
        }
    }
    return bands;
}

std::vector<ChartHorizontalBand> powerZoneBands(const SessionDetailsSource *details,
                                                const GraphSettingsNotifier &settings)
{
    std::vector<ChartHorizontalBand> bands;
    const auto athlete = details ? details->athleteSettings() : std::nullopt;
    // With an FTP of 0 every percentage would give 0 watts, so no bands are made at all.
    if (!settings.showPowerZones() || !athlete || athlete->ftp <= 0) {
        return bands;
    }
    const double ftp = static_cast<double>(athlete->ftp);
    const auto &zones = athlete->powerZones;
    for (std::size_t i = 0; i < zones.size(); ++i) {
        // Bounds are percentages of FTP: at 250 W, a zone from 56 to 75 becomes 140 to 187.5 W.
        addZoneBand(bands,
                    ftp * zones[i].lowerBound / 100.0,
                    ftp * zones[i].upperBound / 100.0,
                    withAlpha(hrZoneBandColor(static_cast<int>(i) + 1), powerZoneAlpha));
    }
    return bands;
}

std::vector<ChartHorizontalBand> variableZoneBands(const SessionDetailsSource *details,
                                                   const GraphSettingsNotifier &settings,
                                                   const QString &variable)
{
    // Gives nothing for "power", since it answers only to "hr" and "pace"; the power zones are
    // therefore not added twice.
    auto bands = zoneBandsForVariable(details, settings, variable);
    if (variable == u"power") {
        auto power = powerZoneBands(details, settings);
        bands.insert(bands.end(), power.begin(), power.end());
    }
    return bands;
}

std::optional<BandSet> mergeVerticalAndHorizontal(std::vector<ChartHorizontalBand> zoneBands,
                                                  const std::optional<BandSet> &plotBands)
{
    if (!plotBands && zoneBands.empty()) {
        return std::nullopt;
    }
    // Only the vertical bands are taken over from the plot bands. The set made by plotBands has no
    // horizontal ones, so nothing of it is lost.
    return BandSet{std::move(zoneBands),
                   plotBands ? plotBands->vertical : std::vector<chart_core::ChartVerticalBand>{}};
}

std::optional<BandSet> clampToWindow(
    const std::optional<BandSet> &bands, double minX, double maxX, double minY, double maxY)
{
    if (!bands) {
        return std::nullopt;
    }
    // The window's ends may come reversed, and std::clamp needs its lower limit first, so both
    // axes are sorted before any band is cut.
    const double lowY = std::min(minY, maxY);
    const double highY = std::max(minY, maxY);
    const double lowX = std::min(minX, maxX);
    const double highX = std::max(minX, maxX);
    // A set whose bands all get dropped comes back empty but present; only an absent input gives
    // an absent result.
    BandSet result;
    for (const auto &band : bands->horizontal) {
        const double lo = std::min(band.y1, band.y2);
        const double hi = std::max(band.y1, band.y2);
        // A band that merely touches the window goes too: for a window of 100 to 200, a band of 80
        // to 100 is dropped and one of 80 to 120 becomes 100 to 120.
        if (!finite(lo, hi) || hi <= lowY || lo >= highY) {
            continue;
        }
        result.horizontal.push_back(
            {std::clamp(lo, lowY, highY), std::clamp(hi, lowY, highY), band.color});
    }
    for (const auto &band : bands->vertical) {
        if (!finite(band.x1, band.x2)) {
            continue;
        }
        // Markers must be handled before the overlap test below, which would drop one lying
        // exactly on the window's edge.
        if (band.x1 == band.x2) {
            if (band.x1 >= lowX && band.x1 <= highX) {
                result.vertical.push_back(band);
            }
            continue;
        }
        const double lo = std::min(band.x1, band.x2);
        const double hi = std::max(band.x1, band.x2);
        if (hi <= lowX || lo >= highX) {
            continue;
        }
        result.vertical.push_back(
            {std::clamp(lo, lowX, highX), std::clamp(hi, lowX, highX), band.color});
    }
    return result;
}

} // namespace tavrolo::training_charts
