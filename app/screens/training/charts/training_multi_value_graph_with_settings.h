#pragma once

#include "features/training/data/athlete_settings.h"
#include "screens/training/charts/training_multi_value_graph.h"

#include <qcoro/qcorotask.h>

namespace tavrolo::settings {
class AbstractAthleteSettingsRepository;
}

namespace tavrolo::training_charts {

/// The multi-value graph after the athlete's settings have loaded: the riding bike while they
/// load, the error when they fail, then the graph with the eight lap colours, no full-screen
/// option, the session id "training_graph" and no hover sync.
class TrainingMultiValueGraphWithSettings final : public QWidget
{
    Q_OBJECT

public:
    /// Loads once, through the registry's athlete settings repository. `storeSettings` takes
    /// the loaded settings (the defaults when none were stored) into the details controller.
    TrainingMultiValueGraphWithSettings(
        MultiValueGraphInputs inputs,
        std::function<void(const training::AthleteSettings &)> storeSettings,
        GraphSettingsNotifier &settings,
        training_notifiers::SessionSelectionNotifier &selection,
        runtime::ServiceRegistry &registry,
        QWidget *parent = nullptr);

    /// The graph once the settings loaded, else none.
    [[nodiscard]] TrainingMultiValueGraph *graph() const { return m_graph; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    static QCoro::Task<void>
    load(QPointer<TrainingMultiValueGraphWithSettings> self,
         std::shared_ptr<settings::AbstractAthleteSettingsRepository> repository);
    void showContent(QWidget *content);
    void loaded(const training::AthleteSettings &athlete);
    void failed(const QString &error);

    MultiValueGraphInputs m_inputs;
    std::function<void(const training::AthleteSettings &)> m_storeSettings;
    QPointer<GraphSettingsNotifier> m_settings;
    QPointer<training_notifiers::SessionSelectionNotifier> m_selection;
    runtime::ServiceRegistry &m_registry;
    QWidget *m_content = nullptr;
    TrainingMultiValueGraph *m_graph = nullptr;
};

} // namespace tavrolo::training_charts
