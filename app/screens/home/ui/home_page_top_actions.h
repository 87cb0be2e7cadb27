#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace tavrolo::kit {
class SizeReveal;
}

namespace tavrolo::home {

class HomePageController;
class DashboardTitleSwitcher;

/// What the shell hands the bar: its own add-dashboard and add-widget actions (a button without
/// its action is not shown), and the tag list dialog when the tag screens are there (without it
/// "Tags" is not offered).
struct HomePageTopActionsHooks
{
    std::function<void()> addDashboard{};
    std::function<void()> addWidget{};
    std::function<void()> showTags{};
};

/// The action bar of the home dashboards: the dashboard switcher, create, refresh, edit/save,
/// and in edit mode rename, add widget (grid dashboards) and more. Below 850 logical pixels of
/// window width it shows the switcher alone.
class HomePageTopActions final : public QWidget
{
    Q_OBJECT

public:
    HomePageTopActions(std::shared_ptr<HomePageController> controller,
                       HomePageTopActionsHooks hooks,
                       QWidget *parent = nullptr);
    ~HomePageTopActions() override;

    /// Reads the controller again.
    void sync();

    /// The rename, add-widget and more controls.
    [[nodiscard]] kit::SizeReveal *editGroup() const { return m_editGroup; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void build();
    void openMoreMenu(QWidget *anchor);
    void rename();
    void deleteDashboard();
    void importDashboards();
    void exportDashboard();
    void showConfigLocation();
    void syncForm();

    std::shared_ptr<HomePageController> m_controller;
    HomePageTopActionsHooks m_hooks;
    QWidget *m_wideRow = nullptr;
    DashboardTitleSwitcher *m_switcher = nullptr;
    DashboardTitleSwitcher *m_compactSwitcher = nullptr;
    QWidget *m_create = nullptr;
    QWidget *m_editToggle = nullptr;
    QWidget *m_saveToggle = nullptr;
    QWidget *m_addWidget = nullptr;
    kit::SizeReveal *m_editGroup = nullptr;
    QPointer<QWidget> m_watchedWindow;
    bool m_firstSync = true;
};

} // namespace tavrolo::home
