#pragma once

#include "core/widget_spec/tavrolo_widget_spec_v2.h"
#include "core/widget_spec/training_session_samples_presentation.h"
#include "runtime/runtime_fwd.h"
#include "screens/home/dashboard_widget/content_body.h"
#include "screens/home/dashboard_widget/session_samples_series.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <optional>

namespace tavrolo::home {

/// The samples of a few training sessions over time, one line per session: a chart of the
/// selected variable with chips to switch it, or a chart per variable, and a legend of the
/// sessions' starts, as the height allows. The newest load wins.
class TrainingSessionSamplesWidgetContent final : public QWidget
{
    Q_OBJECT

public:
    static constexpr auto failedText = "Could not load session samples";
    static constexpr auto emptyText = "No samples for these sessions";

    /// Loads a definition's sessions and samples; the stored ones by default.
    using Loader = std::function<QCoro::Task<SessionSamplesLoad>(widget_spec::TavroloWidgetSpecV2)>;

    TrainingSessionSamplesWidgetContent(const widget_spec::TavroloWidgetSpecV2 &spec,
                                        runtime::ServiceRegistry &registry,
                                        Loader loader = {},
                                        QWidget *parent = nullptr);

    /// Takes a rebuilt definition; loads again only when its data, presentation or time range
    /// changed.
    void setSpec(const widget_spec::TavroloWidgetSpecV2 &spec);

    [[nodiscard]] bool isLoaded() const { return m_load.has_value(); }

    [[nodiscard]] const std::optional<QString> &selectedVariable() const
    {
        return m_selectedVariable;
    }

    /// Shows the variable in the single chart (a chip click).
    void selectVariable(const QString &variable);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void reload();
    QCoro::Task<void> runLoad(std::uint64_t ticket);
    void rebuild();
    QWidget *buildLoaded(const SamplesLayout &layout, const std::vector<QString> &available);

    widget_spec::TavroloWidgetSpecV2 m_spec;
    widget_spec::TrainingSessionSamplesPresentation m_presentation;
    Loader m_loader;
    ContentBody m_body;
    std::optional<SessionSamplesLoad> m_load;
    std::optional<QString> m_selectedVariable;
    std::optional<SamplesLayout> m_shownLayout;
    std::uint64_t m_ticket = 0;
};

} // namespace tavrolo::home
