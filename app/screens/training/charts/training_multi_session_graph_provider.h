#pragma once

#include "runtime/runtime_fwd.h"
#include "screens/training/charts/multi_session_fl_series.h"
#include "screens/training/charts/multi_session_series_data.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QStringList>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

namespace tavrolo::training_charts {

/// The state behind the multi-session comparison graph: the workbench's sessions, the user's
/// chart choices and the line series built from them. `initialize` runs on every workbench
/// rebuild and regenerates only when the ids, colours or sample counts changed; only the
/// latest generation is applied, and nothing is notified once disposed.
class TrainingMultiSessionGraphProvider final : public QObject
{
    Q_OBJECT

public:
    using Json = nlohmann::ordered_json;
    using ColorMap = QHash<QString, QColor>;

    /// Finds the script store and evaluator in the registry; without them there are no scripts.
    explicit TrainingMultiSessionGraphProvider(runtime::ServiceRegistry &registry,
                                               QObject *parent = nullptr);
    ~TrainingMultiSessionGraphProvider() override;

    /// Takes a copy of the maps only when their ids, sample counts or the colours changed: the
    /// maps kept otherwise match the series drawn, and a rebuild costs only the fingerprint.
    void initialize(const std::vector<Json> &sessions, std::optional<ColorMap> sessionColors);

    void toggleVariable(const QString &variable);
    void setVariableAxisSide(const QString &variable, TrainingGraphYAxisSide side);
    void setXAxisMode(TrainingGraphXAxisDisplayMode mode);
    void toggleShowAverages();
    void toggleMultipleGraphs();
    void dispose();

    [[nodiscard]] const std::vector<Json> &sessions() const { return m_data.sessions; }

    [[nodiscard]] bool isLoading() const { return m_isLoading; }

    [[nodiscard]] bool showAverages() const { return m_showAverages; }

    [[nodiscard]] bool showMultipleGraphs() const { return m_showMultipleGraphs; }

    [[nodiscard]] TrainingGraphXAxisDisplayMode xAxisMode() const { return m_data.xAxisMode; }

    /// In selection order, each once.
    [[nodiscard]] const QStringList &selectedVariables() const { return m_selectedVariables; }

    [[nodiscard]] const QStringList &availableChipVariables() const { return m_chipVariables; }

    [[nodiscard]] const std::vector<training::CustomTavroloScript> &sessionScripts() const
    {
        return m_data.sessionScripts;
    }

    [[nodiscard]] const QHash<QString, TrainingGraphYAxisSide> &variableAxisSides() const
    {
        return m_axisSides;
    }

    [[nodiscard]] const std::vector<TrainingMultiSessionFlSeries> &chartSeries() const
    {
        return m_chartSeries;
    }

    /// Per selected variable, in selection order (the one-chart-per-variable layout).
    [[nodiscard]] const std::vector<std::pair<QString, std::vector<TrainingMultiSessionFlSeries>>> &
    seriesByVariable() const
    {
        return m_seriesByVariable;
    }

    /// The variable's series in the one-chart-per-variable layout; empty when it has none.
    [[nodiscard]] std::vector<TrainingMultiSessionFlSeries>
    seriesOfVariable(const QString &variable) const;
    /// Colour of a variable's average series (and of a script variable's chip).
    [[nodiscard]] QColor variableColor(const QString &variable) const;

    /// The x of an instant under the current mode; in time-from-start mode counted from the
    /// first session's start. None without a start.
    [[nodiscard]] std::optional<double> xOfTime(const common::DateTime &time) const;

    /// Number of series generations started so far.
    [[nodiscard]] int generation() const { return m_generation; }

    [[nodiscard]] static const QList<QColor> &palette();

    /// Order-insensitive: equal lengths and each list contains every element of the other.
    [[nodiscard]] static bool areStringListsEqual(const QStringList &a, const QStringList &b);
    [[nodiscard]] static bool areColorMapsEqual(const std::optional<ColorMap> &a,
                                                const std::optional<ColorMap> &b);
    /// Ids and sample-list lengths only: a changed value with the same count is not seen.
    [[nodiscard]] static QString sessionDataFingerprint(const std::vector<Json> &sessions);

signals:
    void changed();

private:
    struct Generated;

    void loadInitialScriptsAndSubscribe();
    QCoro::Task<void> loadStoredScripts();
    void updateLocalSessionScripts(const std::vector<training::CustomTavroloScript> &scripts);
    void processDataAfterScriptUpdate();
    void updateAvailableChipVariables();
    void initializeSelectedVariablesIfNeeded();
    void resolveSessionColors();
    void generateAndSetChartSeries();
    QCoro::Task<void> runGeneration(int generation, bool setLoading);
    void safeNotifyListeners();
    void schedulePostFrameNotify();

    runtime::ServiceRegistry &m_registry;
    MultiSessionSeriesData m_data;
    std::optional<ColorMap> m_sessionColorMap;
    QList<QColor> m_sessionColors;
    QStringList m_selectedVariables;
    QStringList m_availableStandardVariables;
    QStringList m_chipVariables;
    QHash<QString, TrainingGraphYAxisSide> m_axisSides;
    bool m_showAverages = false;
    bool m_showMultipleGraphs = false;
    std::vector<TrainingMultiSessionFlSeries> m_chartSeries;
    std::vector<std::pair<QString, std::vector<TrainingMultiSessionFlSeries>>> m_seriesByVariable;
    QHash<QString, QColor> m_variableColors;
    std::shared_ptr<void> m_scriptsSubscription;
    bool m_isLoading = true;
    bool m_scriptsInitialized = false;
    QStringList m_lastSessionIds;
    QString m_lastFingerprint;
    std::optional<ColorMap> m_lastSessionColorMap;
    bool m_isDisposed = false;
    int m_generation = 0;
};

} // namespace tavrolo::training_charts
