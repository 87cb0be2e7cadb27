/*
 * Shows one child at a time, sized by hand to fill the widget: first the animated bike, then an
 * error label or the graph. The constructor fixes some of the inputs, puts the bike up and starts
 * a coroutine that awaits the athlete's settings. That coroutine holds a guarded pointer to the
 * widget and ends in loaded or failed, which swap the child through showContent.
 */
#include "screens/training/charts/training_multi_value_graph_with_settings.h"

#include "features/settings/athlete_settings_repository.h"
#include "features/training/notifiers/session_selection_notifier.h"
#include "runtime/service_registry.h"
#include "runtime/tasks.h"
#include "screens/training/charts/graph_settings_notifier.h"
#include "screens/training/charts/session_chart_palettes.h"
#include "ui_kit/kit/loading/tavrolo_icon_svg.h"

#include <QLabel>

namespace tavrolo::training_charts {

namespace {

constexpr int bikeSize = 120;

/// The bike centred in the space it is given.
class CentredBike final : public QWidget
{
public:
    CentredBike()
        : m_bike(new kit::TavroloIconSvgAnimated(kit::TavroloSvgVariant::Bike, this))
    {
        setObjectName(QStringLiteral("multiValueGraphLoading"));
        m_bike->resize(bikeSize, bikeSize);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        // At 400 pixels wide the bike starts at (400 - 120) / 2 = 140; at 100 wide it starts at
        // -10, so both sides are cut alike.
        m_bike->move((width() - bikeSize) / 2, (height() - bikeSize) / 2);
    }

private:
    QWidget *m_bike;
};

} // namespace

TrainingMultiValueGraphWithSettings::TrainingMultiValueGraphWithSettings(
    MultiValueGraphInputs inputs,
    std::function<void(const training::AthleteSettings &)> storeSettings,
    GraphSettingsNotifier &settings,
    training_notifiers::SessionSelectionNotifier &selection,
    runtime::ServiceRegistry &registry,
    QWidget *parent)
    : QWidget(parent)
    , m_inputs(std::move(inputs))
    , m_storeSettings(std::move(storeSettings))
    , m_settings(&settings)
    , m_selection(&selection)
    , m_registry(registry)
{
    setObjectName(QStringLiteral("multiValueGraphWithSettings"));
    // These replace whatever the caller passed, and must be set before the load starts because
    // loaded copies m_inputs into the graph.
    m_inputs.lapColors = eightLapColors();
    m_inputs.showFullScreenOption = false;
    m_inputs.onFullScreen = {};
    m_inputs.sessionId = QStringLiteral("training_graph");
    m_inputs.chartsSyncService = nullptr;
    m_inputs.syncChartIdPrefix = std::nullopt;
    showContent(new CentredBike);
    std::shared_ptr<settings::AbstractAthleteSettingsRepository> repository;
    if (registry.isRegistered<settings::AbstractAthleteSettingsRepository>()) {
        repository = registry.find<settings::AbstractAthleteSettingsRepository>();
    }
    runtime::fireAndForget(load(this, std::move(repository)),
                           QStringLiteral("[TrainingMultiValueGraphWithSettings] load"));
}

// Static, with a QPointer in place of `this`: the widget can be destroyed while the load is
// pending, so the pointer is tested again after the await. The repository is held by value and
// stays alive until the coroutine ends.
QCoro::Task<void> TrainingMultiValueGraphWithSettings::load(
    QPointer<TrainingMultiValueGraphWithSettings> self,
    std::shared_ptr<settings::AbstractAthleteSettingsRepository> repository)
{
    if (!repository) {
        if (self) {
            self->failed(QStringLiteral("no athlete settings repository is registered"));
        }
        co_return;
    }
    try {
        const auto athlete = co_await repository->loadAthleteSettings();
        if (self) {
            self->loaded(athlete);
        }
    } catch (const std::exception &error) {
        // An exception thrown inside loaded lands here too, not just one from the repository.
        if (self) {
            self->failed(QString::fromUtf8(error.what()));
        }
    }
}

void TrainingMultiValueGraphWithSettings::loaded(const training::AthleteSettings &athlete)
{
    if (m_storeSettings) {
        m_storeSettings(athlete);
    }
    // The notifiers can be gone by the time the settings arrive; the settings have been handed on
    // by then, but no graph is made and the bike stays up.
    if (!m_settings || !m_selection) {
        return;
    }
    m_graph = new TrainingMultiValueGraph(m_inputs, *m_settings, *m_selection, m_registry);
    showContent(m_graph);
}

void TrainingMultiValueGraphWithSettings::failed(const QString &error)
{
    auto *label = new QLabel(QStringLiteral("Error loading settings: ") + error);
    label->setObjectName(QStringLiteral("multiValueGraphError"));
    label->setAlignment(Qt::AlignCenter);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    showContent(label);
}

void TrainingMultiValueGraphWithSettings::showContent(QWidget *content)
{
    // Deleting null on the first call does nothing. Changing the parent hides a widget, so show
    // has to come after setParent.
    delete m_content;
    m_content = content;
    content->setParent(this);
    content->setGeometry(rect());
    content->show();
}

void TrainingMultiValueGraphWithSettings::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_content) {
        m_content->setGeometry(rect());
    }
}

} // namespace tavrolo::training_charts
