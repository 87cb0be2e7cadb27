#pragma once

#include "core/widget_spec/argb_color.h"
#include "features/training/model/training_session.h"
#include "runtime/runtime_fwd.h"

#include <QString>
#include <QWidget>

#include <memory>
#include <utility>
#include <vector>

namespace tavrolo::training_charts {
class GraphSettingsNotifier;
}

namespace tavrolo::training_details_view {

class TrainingSessionDetailsController;

/// The title of the full-screen chart: the session's type, "Training Session" when empty.
[[nodiscard]] QString fullScreenChartTitle(const QString &type);

/// The label-over-value items under the title: "Type" (only for a non-empty type) and
/// "Duration" as hours, minutes and seconds.
[[nodiscard]] std::vector<std::pair<QString, QString>>
fullScreenChartInfo(const training::TrainingSession &session);

/// The session's training chart filling a dialog, with a controller of its own registered
/// under a tag no other dialog uses while it is shown, and removed with the dialog.
class TrainingGraphFullScreenDialog final : public QWidget
{
    Q_OBJECT

public:
    TrainingGraphFullScreenDialog(const training::TrainingSession &session,
                                  std::vector<widget_spec::ArgbColor> lapColors,
                                  runtime::ServiceRegistry &registry,
                                  QWidget *parent = nullptr);
    ~TrainingGraphFullScreenDialog() override;

    /// The tag its controller is registered under.
    [[nodiscard]] const QString &controllerTag() const { return m_tag; }

    [[nodiscard]] const std::shared_ptr<TrainingSessionDetailsController> &controller() const
    {
        return m_controller;
    }

private:
    runtime::ServiceRegistry &m_registry;
    QString m_tag;
    std::shared_ptr<TrainingSessionDetailsController> m_controller;
    std::unique_ptr<training_charts::GraphSettingsNotifier> m_settings;
};

} // namespace tavrolo::training_details_view
