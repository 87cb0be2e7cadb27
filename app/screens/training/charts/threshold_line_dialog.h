#pragma once

#include "screens/training/charts/threshold_line_form.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>

class QLabel;
class QVBoxLayout;

namespace tavrolo::kit {
template<typename T>
class TavroloDropdownButton;
}

namespace tavrolo::training_charts {

/// The body of the add and edit threshold dialog over a ThresholdLineForm: the metric, label,
/// value, colour, line style and the metric's quick presets, with its own Cancel and Add or
/// Save. It closes its surface with the line only once the form accepts it.
class ThresholdLineDialog final : public QWidget
{
    Q_OBJECT

public:
    ThresholdLineDialog(std::optional<ThresholdLine> initialLine,
                        QStringList availableMetrics,
                        QWidget *parent = nullptr);

    [[nodiscard]] const ThresholdLineForm &form() const { return m_form; }

    /// "Add" or "Save": closes with the line, or shows the errors.
    void submit();

private:
    void rebuildChoices();
    void showErrors();

    ThresholdLineForm m_form;
    kit::TavroloDropdownButton<QString> *m_variable = nullptr;
    QVBoxLayout *m_choices = nullptr;
    QLabel *m_labelError = nullptr;
    QLabel *m_valueError = nullptr;
};

/// Adds a line: the new line, or none when the dialog closes without one.
QCoro::Task<std::optional<ThresholdLine>> showAddThresholdLineDialog(QStringList availableMetrics,
                                                                     QWidget *context);
/// Edits the line: the edited line with the same id, or none.
QCoro::Task<std::optional<ThresholdLine>>
showEditThresholdLineDialog(QStringList availableMetrics, QWidget *context, ThresholdLine line);

} // namespace tavrolo::training_charts
