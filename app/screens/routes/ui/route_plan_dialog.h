#pragma once

#include "screens/routes/ui/route_plan_form.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <array>
#include <memory>
#include <optional>

class QLabel;
class QVBoxLayout;

namespace tavrolo::kit {
class TavroloOutlinedButton;
template<typename T>
class TavroloDropdownButton;
} // namespace tavrolo::kit

namespace tavrolo::routes {

class BusyButton;
class RoutePlanRepository;

/// The form that creates or edits a multi-day plan over a saved route, with a live preview of
/// the schedule. With `asDialog` it carries Cancel and "Save plan"; as a page sheet's body the
/// sheet's confirm button runs save().
class RoutePlanDialog final : public QWidget
{
    Q_OBJECT

public:
    RoutePlanDialog(std::shared_ptr<RoutePlanForm> form,
                    std::shared_ptr<RoutePlanRepository> repository,
                    bool asDialog,
                    QWidget *parent = nullptr);

    [[nodiscard]] RoutePlanForm &form() { return *m_form; }

    [[nodiscard]] bool isSaving() const { return m_isSaving; }

    /// Stores the plan and closes with true. A blank title or a failing store keeps it open.
    QCoro::Task<void> save();

    /// Steps a count and shows the result.
    void step(RoutePlanCount count, bool up);

private:
    QWidget *makeStepper(const RoutePlanCountRange &range);
    QCoro::Task<void> pickStartDate();
    void refresh();
    void rebuildPreview();

    std::shared_ptr<RoutePlanForm> m_form;
    std::shared_ptr<RoutePlanRepository> m_repository;
    bool m_isSaving = false;
    kit::TavroloOutlinedButton *m_startDate = nullptr;
    kit::TavroloDropdownButton<RoutePlanFocus> *m_focus = nullptr;

    /// By RoutePlanCount: the value and its two buttons.
    struct Stepper
    {
        QLabel *value = nullptr;
        QWidget *minus = nullptr;
        QWidget *plus = nullptr;
    };

    std::array<Stepper, 3> m_steppers{};
    QVBoxLayout *m_previewRows = nullptr;
    kit::TavroloOutlinedButton *m_cancel = nullptr;
    BusyButton *m_save = nullptr;
};

/// The plan form over the registered plan repository: a dialog on wide windows, a page sheet
/// titled "Create route plan" with a confirm button on phone-size ones. True when it saved.
QCoro::Task<bool>
showRoutePlanDialog(QWidget *context, std::optional<RoutePlan> plan, database::SavedRoute route);

} // namespace tavrolo::routes
