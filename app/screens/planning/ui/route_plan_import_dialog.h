#pragma once

#include "common/date_time.h"
#include "features/routes/route_plan.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>
#include <vector>

class QVBoxLayout;

namespace tavrolo::kit {
class TavroloButton;
class TavroloCheckbox;
class TavroloOutlinedButton;
class TavroloSpinner;
template<typename T>
class TavroloDropdownButton;
} // namespace tavrolo::kit

namespace tavrolo::routes {
class RoutePlanRepository;
}

namespace tavrolo::planning {

class PlanningState;

/// Copies a saved route plan into the calendar: the plan, a start date, what happens on rest
/// days and the template's title, with a preview of the days. With `asDialog` it carries Cancel
/// and Import; as a page sheet's body the sheet's check-mark runs import().
class RoutePlanImportDialog final : public QWidget
{
    Q_OBJECT

public:
    /// Loads the plans at once; a failed read is logged and leaves the list empty.
    RoutePlanImportDialog(QPointer<PlanningState> planningState,
                          common::DateTime initialDate,
                          std::shared_ptr<routes::RoutePlanRepository> repository,
                          bool asDialog,
                          QWidget *parent = nullptr);

    [[nodiscard]] bool isLoading() const { return m_loading; }

    [[nodiscard]] const std::vector<routes::RoutePlan> &plans() const { return m_plans; }

    [[nodiscard]] const std::optional<routes::RoutePlan> &selectedPlan() const
    {
        return m_selected;
    }

    [[nodiscard]] common::DateTime effectiveStartDate() const;

    void selectPlan(const QString &id);
    void setKeepRestDays(bool keep);
    /// Nothing without a selected plan; otherwise imports and closes with the count created.
    QCoro::Task<void> import();

private:
    QCoro::Task<void> loadPlans(std::shared_ptr<routes::RoutePlanRepository> repository);
    QCoro::Task<void> pickStartDate();
    void rebuild();
    void rebuildPreview();

    QPointer<PlanningState> m_planning;
    common::DateTime m_initialDate;
    bool m_asDialog;
    bool m_loading = true;
    bool m_importing = false;
    std::vector<routes::RoutePlan> m_plans;
    std::optional<routes::RoutePlan> m_selected;
    std::optional<common::DateTime> m_startOverride;
    bool m_keepRestDays = true;
    bool m_prefixTitle = true;
    QVBoxLayout *m_content = nullptr;
    QVBoxLayout *m_previewRows = nullptr;
    kit::TavroloOutlinedButton *m_start = nullptr;
    kit::TavroloOutlinedButton *m_cancel = nullptr;
    kit::TavroloButton *m_import = nullptr;
    kit::TavroloSpinner *m_spinner = nullptr;
};

/// The number of planned sessions created; 0 after Cancel; none when dismissed otherwise.
QCoro::Task<std::optional<int>> showRoutePlanImportDialog(QWidget *context,
                                                          common::DateTime initialDate,
                                                          PlanningState *planningState);

} // namespace tavrolo::planning
