#pragma once

#include "features/home/dashboard_forms.h"

#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace tavrolo::home {

/// What differs between the add-dashboard and the import dialog's pre-made pickers.
struct PremadePickerLook
{
    QString trainingLabel;
    QString recoveryLabel;
    /// How an integration name is shown in the drop-downs.
    std::function<QString(const QString &)> sourceName;
    int listHeight = 200;
    /// The drop-downs one above the other (narrow windows).
    bool stacked = false;
};

/// The two source drop-downs, the error line and the list of pre-made dashboards with their
/// widget counts. It keeps no state: the owner's PremadeChoice is shown with sync().
class PremadeDashboardPicker final : public QWidget
{
    Q_OBJECT

public:
    struct Callbacks
    {
        std::function<void(const QString &)> trainingChanged;
        std::function<void(const QString &)> recoveryChanged;
        std::function<void(int)> selected;
    };

    /// Callbacks that write the picks into the form's choice (`form.premade`, a chosen
    /// dashboard through `form.choosePremade`), then call `changed`. The form outlives the
    /// picker.
    template<typename Form>
    [[nodiscard]] static Callbacks editing(Form &form, const std::function<void()> &changed)
    {
        return {.trainingChanged =
                    [&form, changed](const QString &name) {
                        form.premade.trainingSource = name;
                        changed();
                    },
                .recoveryChanged =
                    [&form, changed](const QString &name) {
                        form.premade.recoverySource = name;
                        changed();
                    },
                .selected =
                    [&form, changed](int index) {
                        form.choosePremade(index);
                        changed();
                    }};
    }

    PremadeDashboardPicker(PremadePickerLook look, Callbacks callbacks, QWidget *parent = nullptr);

    void sync(const PremadeChoice &choice, const std::optional<QString> &error);

private:
    void rebuildRows(const PremadeChoice &choice);

    PremadePickerLook m_look;
    Callbacks m_callbacks;
    QWidget *m_training = nullptr;
    QWidget *m_recovery = nullptr;
    QLabel *m_error = nullptr;
    QVBoxLayout *m_rows = nullptr;
};

} // namespace tavrolo::home
