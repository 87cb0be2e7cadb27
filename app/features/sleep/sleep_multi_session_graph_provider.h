#pragma once

#include "features/sleep/sleep_multi_session_graph.h"

#include <QObject>

namespace tavrolo::sleep {

/// The state behind the multi-night sleep graph: the nights compared, the series they offer
/// and the selected ones, each night aligned on its own earliest sample and coloured, and
/// one night optionally highlighted. Signals changed() after each change of what it draws.
class SleepMultiSessionGraphProvider final : public QObject
{
    Q_OBJECT

public:
    using ColorOverrides = QHash<QString, ArgbColor>;

    explicit SleepMultiSessionGraphProvider(QObject *parent = nullptr);

    /// Takes the nights and colour overrides; rebuilds on the first call and later only when
    /// the nights' ids or the colours changed.
    void initialize(std::vector<metric_query::Row> sessions,
                    std::optional<ColorOverrides> colorOverrides = std::nullopt);
    /// Highlights one night; an id of no night highlights none.
    void setHoveredSessionId(const std::optional<QString> &id);
    void clearHoverState();
    /// Shows or hides a series key.
    void toggleVariable(const QString &key);

    [[nodiscard]] const std::vector<metric_query::Row> &sessions() const { return m_sessions; }

    [[nodiscard]] const QStringList &selectedVariables() const { return m_selectedVariables; }

    [[nodiscard]] const QStringList &availableVariables() const { return m_availableVariables; }

    [[nodiscard]] const QStringList &chipVariables() const { return m_chipVariables; }

    [[nodiscard]] const QHash<QString, SleepGraphYAxisSide> &variableYAxisSides() const
    {
        return m_variableYAxisSides;
    }

    [[nodiscard]] SleepXAxisDisplayMode xAxisDisplayMode() const { return m_xAxisDisplayMode; }

    [[nodiscard]] const std::map<QString, common::DateTime> &earliestTimestamps() const
    {
        return m_earliestTimestamps;
    }

    [[nodiscard]] const std::vector<ArgbColor> &sessionColors() const { return m_sessionColors; }

    [[nodiscard]] const std::optional<QString> &hoveredSessionId() const
    {
        return m_hoveredSessionId;
    }

    [[nodiscard]] const std::vector<SleepMultiSessionSeries> &chartSeries() const
    {
        return m_chartSeries;
    }

signals:
    void changed();

private:
    void rebuild();
    void updateAvailableChipVariables();
    void initializeSelectedVariablesIfNeeded();
    void generateAndSetChartSeries();

    std::vector<metric_query::Row> m_sessions;
    std::optional<ColorOverrides> m_colorOverrides;
    QStringList m_selectedVariables;
    QStringList m_availableVariables;
    QStringList m_chipVariables;
    QHash<QString, SleepGraphYAxisSide> m_variableYAxisSides;
    SleepXAxisDisplayMode m_xAxisDisplayMode = SleepXAxisDisplayMode::TimeFromStart;
    std::map<QString, common::DateTime> m_earliestTimestamps;
    std::vector<ArgbColor> m_sessionColors;
    std::optional<QString> m_hoveredSessionId;
    std::vector<SleepMultiSessionSeries> m_chartSeries;
    bool m_initialized = false;
    QStringList m_lastIds;
    std::optional<ColorOverrides> m_lastColors;
};

} // namespace tavrolo::sleep
