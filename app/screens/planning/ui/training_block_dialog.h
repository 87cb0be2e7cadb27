#pragma once

#include "screens/planning/ui/planning_dialog_rules.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace tavrolo::kit {
class TavroloButton;
class TavroloOutlinedButton;
class TavroloSpinner;
class WrapRow;
} // namespace tavrolo::kit

namespace tavrolo::planning {

class BlockPreviewGrid;
class PlanningState;

/// Generates a recurring schedule of planned sessions from templates: the inputs, a preview
/// calendar, a confirmation and the import. With `asDialog` it carries Cancel and Create; as a
/// page sheet's body the sheet's check-mark runs create().
class TrainingBlockDialog final : public QWidget
{
    Q_OBJECT

public:
    TrainingBlockDialog(QPointer<PlanningState> planningState,
                        common::DateTime initialDate,
                        bool asDialog,
                        QWidget *parent = nullptr);

    [[nodiscard]] const TrainingBlockInputs &inputs() const { return m_inputs; }

    [[nodiscard]] BlockPreviewGrid *previewGrid() const { return m_grid; }

    void toggleTemplate(const QString &id);
    /// Nothing without a selected template; otherwise confirms, imports and closes with the
    /// number of planned sessions created.
    QCoro::Task<void> create();

private:
    void addTemplateChoice(QVBoxLayout *column);
    [[nodiscard]] QHBoxLayout *buildNumberFields();
    [[nodiscard]] QWidget *buildPatternChoice();
    [[nodiscard]] QWidget *buildWeekdayChips();
    QWidget *
    makeNumberField(const QString &label, int value, int maximum, int TrainingBlockInputs::*field);
    QCoro::Task<void> pickStartDate();
    [[nodiscard]] QString templateName(const QString &id) const;
    void refresh();

    QPointer<PlanningState> m_planning;
    TrainingBlockInputs m_inputs;
    bool m_creating = false;
    kit::WrapRow *m_templateChips = nullptr;
    kit::WrapRow *m_weekdayChips = nullptr;
    kit::TavroloOutlinedButton *m_start = nullptr;
    BlockPreviewGrid *m_grid = nullptr;
    QLabel *m_emptyPreview = nullptr;
    kit::TavroloOutlinedButton *m_cancel = nullptr;
    kit::TavroloButton *m_create = nullptr;
    kit::TavroloSpinner *m_spinner = nullptr;
};

/// The number of planned sessions created; 0 after Cancel; none when dismissed otherwise.
QCoro::Task<std::optional<int>> showTrainingBlockDialog(QWidget *context,
                                                        common::DateTime initialDate,
                                                        PlanningState *planningState);

} // namespace tavrolo::planning
