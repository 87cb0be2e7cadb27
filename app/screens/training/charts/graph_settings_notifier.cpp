/*
 * Holds the choices made for one session's charts and tells listeners when they change. The
 * setters edit the hidden list, the flags or the threshold lines and end in notify(), which is the
 * single place that emits and which goes quiet after disposal. Zone toggles share one helper that
 * also brings the matching variable back, while edits to threshold lines share another that drops
 * the per-variable cache first. Readers see the result through the getters and the cached
 * threshold lookup.
 */
#include "screens/training/charts/graph_settings_notifier.h"

#include <algorithm>

namespace tavrolo::training_charts {

GraphSettingsNotifier::GraphSettingsNotifier(QStringList availableMetrics, QObject *parent)
    : QObject(parent)
    , m_availableMetrics(std::move(availableMetrics))
{}

bool GraphSettingsNotifier::isVisible(const QString &key) const
{
    // The two lists are independent: a hidden key stays hidden when it leaves the available
    // metrics and later comes back.
    return m_availableMetrics.contains(key) && !m_unselectedMetrics.contains(key);
}

void GraphSettingsNotifier::setAvailableMetrics(QStringList metrics)
{
    m_availableMetrics = std::move(metrics);
    notify();
}

void GraphSettingsNotifier::setUnselectedMetrics(QStringList metrics)
{
    m_unselectedMetrics = std::move(metrics);
    notify();
}

void GraphSettingsNotifier::toggleVariable(const QString &key)
{
    const bool hidden = m_unselectedMetrics.contains(key);
    if (!m_showMultipleGraphs && !hidden) {
        // Counts over the available metrics, so hidden keys that are not available have no effect.
        // With "hr" and "pace" available and "pace" hidden the count is 1, and hiding "hr" is
        // refused without a signal.
        const auto visibleCount =
            std::ranges::count_if(m_availableMetrics, [this](const QString &m) {
                return !m_unselectedMetrics.contains(m);
            });
        if (visibleCount <= 1) {
            return;
        }
    }
    if (hidden) {
        m_unselectedMetrics.removeOne(key);
    } else {
        m_unselectedMetrics.append(key);
    }
    // From here the list is already changed; a zone flag is cleared before notify() so that
    // listeners see both changes in one signal.
    const bool nowHidden = !hidden;
    if (key == u"hr" && m_showHRZones && nowHidden) {
        m_showHRZones = false;
    } else if (key == u"pace" && m_showPaceZones && nowHidden) {
        m_showPaceZones = false;
    } else if (key == u"power" && m_showPowerZones && nowHidden) {
        m_showPowerZones = false;
    }
    notify();
}

void GraphSettingsNotifier::toggleMultipleGraphs(bool on)
{
    m_showMultipleGraphs = on;
    notify();
}

void GraphSettingsNotifier::toggleHRZones(bool on)
{
    setZoneOverlay(m_showHRZones, on, QStringLiteral("hr"));
}

void GraphSettingsNotifier::togglePaceZones(bool on)
{
    setZoneOverlay(m_showPaceZones, on, QStringLiteral("pace"));
}

void GraphSettingsNotifier::togglePowerZones(bool on)
{
    setZoneOverlay(m_showPowerZones, on, QStringLiteral("power"));
}

void GraphSettingsNotifier::toggleOptimalHRZone(bool on)
{
    setZoneOverlay(m_showOptimalHRZone, on, QStringLiteral("hr"));
}

void GraphSettingsNotifier::toggleThresholdLines(bool on)
{
    m_showThresholdLines = on;
    notify();
}

// Ids are not checked for duplicates: an update then touches the first match, a removal takes them
// all.
void GraphSettingsNotifier::addThresholdLine(const ThresholdLine &line)
{
    m_thresholdLines.push_back(line);
    thresholdLinesChanged();
}

void GraphSettingsNotifier::updateThresholdLine(const ThresholdLine &line)
{
    const auto it = std::ranges::find(m_thresholdLines, line.id, &ThresholdLine::id);
    if (it == m_thresholdLines.end()) {
        return;
    }
    *it = line;
    thresholdLinesChanged();
}

void GraphSettingsNotifier::removeThresholdLine(const QString &id)
{
    std::erase_if(m_thresholdLines, [&id](const ThresholdLine &line) { return line.id == id; });
    thresholdLinesChanged();
}

void GraphSettingsNotifier::clearThresholdLines()
{
    m_thresholdLines.clear();
    thresholdLinesChanged();
}

std::vector<ThresholdLine> GraphSettingsNotifier::getThresholdsForVariable(const QString &key)
{
    auto it = m_thresholdCache.find(key);
    if (it == m_thresholdCache.end()) {
        // A variable without lines gets an empty vector cached too, so the list is not scanned
        // again until a line changes.
        std::vector<ThresholdLine> lines;
        std::ranges::copy_if(m_thresholdLines,
                             std::back_inserter(lines),
                             [&key](const ThresholdLine &line) { return line.variable == key; });
        it = m_thresholdCache.insert(key, std::move(lines));
    }
    return *it;
}

void GraphSettingsNotifier::dispose()
{
    // Setters still change the state after this; just the signal stops.
    m_disposed = true;
}

void GraphSettingsNotifier::notify()
{
    if (!m_disposed) {
        emit changed();
    }
}

void GraphSettingsNotifier::showVariable(const QString &key)
{
    // Leaves the signal to the caller, so turning an overlay on emits once and not twice.
    m_unselectedMetrics.removeOne(key);
}

void GraphSettingsNotifier::setZoneOverlay(bool &shown, bool on, const QString &variable)
{
    // The reference is bound to one of the member flags, which is how four toggles share this
    // code. Turning an overlay off leaves the variable's visibility alone.
    shown = on;
    // An overlay is drawn on its variable's chart, so that chart shows again.
    if (on) {
        showVariable(variable);
    }
    notify();
}

void GraphSettingsNotifier::thresholdLinesChanged()
{
    // The whole cache goes, not one key, because an update may move a line to another variable. It
    // must be emptied before the signal, since a listener may ask for the lines while handling it.
    m_thresholdCache.clear();
    notify();
}

} // namespace tavrolo::training_charts
