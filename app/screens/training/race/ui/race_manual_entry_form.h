#pragma once

#include "features/training/race/race_result.h"
#include "screens/training/race/ui/race_form_values.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QHBoxLayout;
class QLabel;

namespace tavrolo::kit {
class TavroloDenseTextField;
template<typename T>
class TavroloDropdownButton;
} // namespace tavrolo::kit

namespace tavrolo::race {

using RaceSubmit = std::function<QCoro::Task<void>(RaceResult)>;

/// The form that records one race by hand. It builds the result and hands it to `submit`;
/// storing it is the owner's work.
class RaceManualEntryForm final : public QWidget
{
    Q_OBJECT

public:
    RaceManualEntryForm(RaceSubmit submit,
                        std::optional<RaceResult> prefill,
                        QWidget *parent = nullptr);

    [[nodiscard]] const RaceFormValues &values() const { return m_values; }

    [[nodiscard]] bool isSaving() const { return m_saving; }

    /// Validates and saves, as "Save race" does; a failing submit passes on to the caller.
    QCoro::Task<void> submit();

private:
    kit::TavroloDenseTextField *addField(QHBoxLayout *row,
                                         const QString &objectName,
                                         const QString &label,
                                         QString RaceFormValues::*member);
    QWidget *buildDistanceRow();
    QWidget *buildDateRow();
    QCoro::Task<void> pickDate();
    void syncCustomDistance();
    void syncSaveButton();

    RaceSubmit m_submit;
    std::optional<RaceResult> m_prefill;
    RaceFormValues m_values;
    bool m_saving = false;
    kit::TavroloDropdownButton<int> *m_distance = nullptr;
    kit::TavroloDenseTextField *m_customDistance = nullptr;
    QLabel *m_dateText = nullptr;
    QHBoxLayout *m_saveRow = nullptr;
    int m_saveWidth = 0;
};

} // namespace tavrolo::race
