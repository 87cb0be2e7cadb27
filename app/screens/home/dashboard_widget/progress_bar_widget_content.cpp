/*
 * Shows one progress value as a gauge or a bar, or else a spinner, an error or a text. The
 * constructor registers a controller under the tag-bound id and makes a notifier from the same
 * bound spec. The notifier's changed signal then leads to rebuild, which reads its state, lets
 * progressContent pick what to show and replaces the body.
 */
#include "screens/home/dashboard_widget/progress_bar_widget_content.h"

#include "common_components/widget_controllers/widget_controller_registry.h"
#include "features/settings/athlete_settings_notifier.h"
#include "screens/common_components/query_widgets/progress/progress_bar_controller.h"
#include "screens/common_components/query_widgets/progress/progress_bar_widget_state_notifier.h"
#include "screens/home/dashboard_widget/widget_content_bindings.h"
#include "ui_kit/content_widgets/circular_progress_widget.h"
#include "ui_kit/content_widgets/progress_bar_widget.h"
#include "ui_kit/dashboard_cards/tavrolo_error_state.h"

namespace tavrolo::home {

using query_widgets::ProgressBarWidgetStateNotifier;
using widget_spec::LimitType;
using widget_spec::ProgressBarPresentation;

// The first test that holds wins: a reload shows the spinner even with an earlier error or data
// still present, and an error hides data that exists. The circular flag counts only once there is
// data.
ProgressContent progressContent(bool isLoading, bool hasError, bool hasData, bool circular)
{
    if (isLoading)
        return ProgressContent::Spinner;
    if (hasError)
        return ProgressContent::Error;
    if (!hasData)
        return ProgressContent::NoData;
    return circular ? ProgressContent::Gauge : ProgressContent::Bar;
}

ProgressBarWidgetContent::ProgressBarWidgetContent(const widget_spec::TavroloWidgetSpecV2 &spec,
                                                   const std::optional<QString> &controllerTag,
                                                   runtime::ServiceRegistry &registry,
                                                   QWidget *parent)
    : QWidget(parent)
    , m_spec(spec)
    , m_registry(registry)
    , m_body(this)
{
    // The bound spec gives the id that the controller is registered under, while the controller
    // itself is built from the unbound spec. The notifier takes the bound one, so both go by the
    // same id.
    const widget_spec::TavroloWidgetSpecV2 bound = specUnderTag(spec, controllerTag);
    widget_controllers::getOrCreateWidgetController<query_widgets::ProgressBarController>(
        bound.id(),
        [&] { return std::make_shared<query_widgets::ProgressBarController>(spec, registry); },
        registry);
    m_notifier = std::make_unique<ProgressBarWidgetStateNotifier>(bound, registry);
    connect(
        m_notifier.get(), &ProgressBarWidgetStateNotifier::changed, this, [this] { rebuild(); });
    // The signal reports only later changes, so the state at construction has to be drawn here.
    rebuild();
}

// Defined here because the header only forward-declares the notifier, and unique_ptr needs the
// complete type to delete it.
ProgressBarWidgetContent::~ProgressBarWidgetContent() = default;

// Looked up again at each gauge or bar built. Without a registered settings notifier the answer is
// false.
bool ProgressBarWidgetContent::usesImperialUnits() const
{
    const auto settings = m_registry.tryFind<settings::AthleteSettingsNotifier>();
    return settings && settings->settings().usesMiles();
}

void ProgressBarWidgetContent::rebuild()
{
    const auto data = m_notifier->progressBarData();
    const auto *presentation = m_spec.presentation().as<ProgressBarPresentation>();
    // MoreThan stands in both when the spec carries another kind of presentation and when its
    // limit type is unset.
    const LimitType limit =
        presentation ? presentation->limitType.value_or(LimitType::MoreThan) : LimitType::MoreThan;
    // Passing data.has_value() here is what makes the data-> reads below valid: Gauge and Bar
    // can't be chosen without data. A missing presentation gives the bar.
    m_shown = progressContent(m_notifier->isLoading(),
                              m_notifier->hasError(),
                              data.has_value(),
                              presentation && presentation->circular);
    switch (m_shown) {
    case ProgressContent::Spinner:
        m_body.showSpinner(200);
        return;
    case ProgressContent::Error:
        m_body.show(new dashboard_cards::TavroloErrorText(m_notifier->errorMessage()));
        return;
    case ProgressContent::NoData:
        m_body.showText(QString::fromLatin1(noDataText));
        return;
    case ProgressContent::Gauge:
        // Two titles go in: the one inside the gauge comes from the loaded data, the footer from
        // the widget's spec. The label also serves as the metric.
        m_body.show(new content_widgets::CircularProgressWidget(
            {.currentValue = data->currentValue,
             .targetValue = data->targetValue,
             .limitType = limit,
             .gauge = {.label = data->label,
                       .title = data->title,
                       .size = 120.0,
                       .showFooterTitle = true,
                       .footerTitle = m_spec.title(),
                       .layoutMode = content_widgets::GaugeLayoutMode::Expanded},
             .metric = data->label,
             .useImperialUnits = usesImperialUnits()}));
        return;
    case ProgressContent::Bar:
        m_body.show(
            new content_widgets::ProgressBarWidget({.currentValue = data->currentValue,
                                                    .targetValue = data->targetValue,
                                                    .limitType = limit,
                                                    .metric = data->label,
                                                    .useImperialUnits = usesImperialUnits()}),
            Qt::AlignCenter);
        return;
    }
}

} // namespace tavrolo::home
