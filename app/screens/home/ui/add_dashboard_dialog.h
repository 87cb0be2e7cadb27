#pragma once

#include "features/home/dashboard_forms.h"

#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>

namespace tavrolo::kit {
class TavroloTextField;
}

namespace tavrolo::home {

class HomePageController;
class PremadeDashboardPicker;

/// The add-dashboard content: a name (Manual, with the layout type on wide windows) or a
/// pre-made dashboard. Add or Enter hands the dashboard to onCreate once and closes; a blank or
/// used name and a missing choice keep it open with the error.
class AddDashboardDialogContent final : public QWidget
{
    Q_OBJECT

public:
    using CreateAction = std::function<void(AddDashboardForm::Creation)>;

    AddDashboardDialogContent(std::vector<QString> existingNames,
                              CreateAction onCreate,
                              std::function<void()> close,
                              bool narrow,
                              QWidget *parent = nullptr);

    [[nodiscard]] AddDashboardForm &form() { return m_form; }

    void create();
    void sync();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    [[nodiscard]] QWidget *buildManualTab(bool narrow);

    AddDashboardForm m_form;
    CreateAction m_onCreate;
    std::function<void()> m_close;
    bool m_created = false;
    QWidget *m_tabSwitch = nullptr;
    QWidget *m_tabs = nullptr;
    kit::TavroloTextField *m_name = nullptr;
    std::vector<QWidget *> m_layoutChoices;
    PremadeDashboardPicker *m_picker = nullptr;
};

/// The add-dashboard dialog (a pushed page titled "Add dashboard" below 850 logical pixels);
/// the controller creates what it returns. Completes once it is open.
QCoro::Task<void> openAddDashboardDialog(QWidget *context,
                                         std::shared_ptr<HomePageController> controller);

} // namespace tavrolo::home
