#pragma once

#include "features/planning/planning_repositories.h"
#include "runtime/runtime_fwd.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace tavrolo::training_details_view {

class LinkedPlannedSessionController;

/// The block that shows the planned session a training session carried out: its template with
/// the workout type's dot, the scheduled date, "Auto" or "Manual", the template graph switch
/// and the unlink button. Empty without a link, plan or template.
class LinkedPlannedSessionWidget final : public QWidget
{
    Q_OBJECT

public:
    struct Callbacks
    {
        std::function<void()> onUnlinked{};
        std::function<void(std::optional<planning::TrainingSessionTemplate>)>
            onTemplateGraphToggled{};
    };

    LinkedPlannedSessionWidget(runtime::ServiceRegistry &registry,
                               const QString &trainingSessionId,
                               Callbacks callbacks,
                               QWidget *parent = nullptr);
    ~LinkedPlannedSessionWidget() override;

    [[nodiscard]] LinkedPlannedSessionController &controller() const { return *m_controller; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void sync();
    QCoro::Task<void> unlink();
    void toggleGraph();

    LinkedPlannedSessionController *m_controller;
    Callbacks m_callbacks;
    QWidget *m_content = nullptr;
};

} // namespace tavrolo::training_details_view
