#pragma once

#include "runtime/runtime_fwd.h"
#include "shell/dashboard_tab_strip.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class QHBoxLayout;
class QLabel;

namespace tavrolo::authentication {
class AuthNotifier;
}

namespace tavrolo::home {
class HomePageController;
}

namespace tavrolo::shell {

struct MobileAppBarActions
{
    /// The signed-in account button.
    std::function<void()> openAccountSheet{};
    PillLongPress onPillLongPress{};
};

/// The narrow layout's app bar: the account button (red "Sign in" signed out, green signed
/// in), the centred title of the highlighted tab, the home tab's edit actions and, under it
/// on the home tab, the dashboard tabs when there are two or more dashboards.
class MobileAppBar final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barHeight = 56;
    static constexpr int stripHeight = 52;

    /// The registry gives its services and outlives it.
    MobileAppBar(runtime::ServiceRegistry &registry,
                 MobileAppBarActions actions,
                 QWidget *parent = nullptr);

    void setTab(int tab, bool aiFeaturesEnabled);

    [[nodiscard]] QWidget *accountButton() const { return m_account; }

    [[nodiscard]] QLabel *title() const { return m_title; }

    [[nodiscard]] DashboardTabStrip *dashboardStrip() const { return m_strip; }

    [[nodiscard]] QWidget *editButton() const { return m_edit; }

    /// The account button's holder and the home tab's actions' holder, for a bar that shows
    /// them in its own row; they stay filled by this bar.
    [[nodiscard]] QWidget *accountPart() const { return m_accountPart; }

    [[nodiscard]] QWidget *actionsPart() const { return m_actionsPart; }

    /// Without its title row the bar is only the dashboard tabs, and only while they show.
    void setTitleRowShown(bool shown);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildAccount();
    void rebuildActions();
    void rebuildBottom();

    runtime::ServiceRegistry &m_registry;
    MobileAppBarActions m_actions;
    std::shared_ptr<authentication::AuthNotifier> m_auth;
    std::shared_ptr<home::HomePageController> m_home;
    QWidget *m_titleRow = nullptr;
    QWidget *m_accountPart = nullptr;
    QWidget *m_actionsPart = nullptr;
    QHBoxLayout *m_leading = nullptr;
    QHBoxLayout *m_trailing = nullptr;
    QWidget *m_bottom = nullptr;
    QPointer<QWidget> m_account;
    QLabel *m_title = nullptr;
    QPointer<QWidget> m_edit;
    QPointer<DashboardTabStrip> m_strip;
    int m_tab = 0;
    bool m_aiEnabled = true;
};

} // namespace tavrolo::shell
