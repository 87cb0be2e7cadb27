#pragma once

#include "screens/training/charts/threshold_line.h"

#include <QHash>
#include <QObject>
#include <QStringList>

#include <vector>

namespace tavrolo::training_charts {

/// The settings of one session's charts: which variables are hidden, one chart or stacked
/// charts, the zone overlays and the user's threshold lines. Every change emits changed()
/// once; a refused or empty change emits nothing. Nothing is emitted after dispose().
class GraphSettingsNotifier final : public QObject
{
    Q_OBJECT

public:
    explicit GraphSettingsNotifier(QStringList availableMetrics, QObject *parent = nullptr);

    /// Copies: a later change does not show in them.
    [[nodiscard]] QStringList availableMetrics() const { return m_availableMetrics; }

    [[nodiscard]] QStringList unselectedMetrics() const { return m_unselectedMetrics; }

    [[nodiscard]] std::vector<ThresholdLine> thresholdLines() const { return m_thresholdLines; }

    [[nodiscard]] bool showHRZones() const { return m_showHRZones; }

    [[nodiscard]] bool showPaceZones() const { return m_showPaceZones; }

    [[nodiscard]] bool showPowerZones() const { return m_showPowerZones; }

    [[nodiscard]] bool showMultipleGraphs() const { return m_showMultipleGraphs; }

    [[nodiscard]] bool showOptimalHRZone() const { return m_showOptimalHRZone; }

    [[nodiscard]] bool showThresholdLines() const { return m_showThresholdLines; }

    /// Available and not hidden.
    [[nodiscard]] bool isVisible(const QString &key) const;

    void setAvailableMetrics(QStringList metrics);
    void setUnselectedMetrics(QStringList metrics);
    /// Hides or shows one variable; in single-chart mode the last visible one stays shown.
    /// Hiding "hr", "pace" or "power" turns its zone overlay off.
    void toggleVariable(const QString &key);
    void toggleMultipleGraphs(bool on);
    /// The zone toggles set the flag; turning one on shows its variable again.
    void toggleHRZones(bool on);
    void togglePaceZones(bool on);
    void togglePowerZones(bool on);
    void toggleOptimalHRZone(bool on);
    void toggleThresholdLines(bool on);

    void addThresholdLine(const ThresholdLine &line);
    /// Replaces the first line with the same id; nothing happens when there is none.
    void updateThresholdLine(const ThresholdLine &line);
    /// Removes every line with the id; notifies even when none matched.
    void removeThresholdLine(const QString &id);
    void clearThresholdLines();
    /// The lines of one variable in list order, whether or not lines are shown.
    [[nodiscard]] std::vector<ThresholdLine> getThresholdsForVariable(const QString &key);

    void dispose();

signals:
    void changed();

private:
    void notify();
    void showVariable(const QString &key);
    void setZoneOverlay(bool &shown, bool on, const QString &variable);
    void thresholdLinesChanged();

    QStringList m_unselectedMetrics;
    bool m_showHRZones = false;
    bool m_showPaceZones = false;
    bool m_showPowerZones = false;
    bool m_showMultipleGraphs = true;
    bool m_showOptimalHRZone = false;
    QStringList m_availableMetrics;
    std::vector<ThresholdLine> m_thresholdLines;
    bool m_showThresholdLines = true;
    QHash<QString, std::vector<ThresholdLine>> m_thresholdCache;
    bool m_disposed = false;
};

} // namespace tavrolo::training_charts
