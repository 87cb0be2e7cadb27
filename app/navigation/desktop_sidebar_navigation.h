#pragma once

#include "navigation/desktop_sidebar_controller.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

class QVariantAnimation;
class QVBoxLayout;

namespace tavrolo::authentication {
class AuthNotifier;
}

namespace tavrolo::platform {
class WindowFrame;
}

namespace tavrolo::navigation {

class SidebarAuthFooter;
class SidebarItemWidget;
class SubNavigationPopup;

struct DesktopSidebarOptions
{
    std::vector<TavroloDestination> destinations = desktopDestinations();
    /// The pages that have a screen; the others' destinations are not shown. Empty: all.
    std::function<bool(int page)> isPageShown{};
    int selectedPage = 0;
    bool collapsed = false;
    DesktopSidebarActions actions{};
    /// Null: always signed out.
    authentication::AuthNotifier *authNotifier = nullptr;
    /// The Sign in button; the shell opens the sign-in view from the sidebar.
    std::function<void(QWidget *)> openSignIn{};
    /// The header drags the main window through it; null: no drag.
    platform::WindowFrame *windowFrame = nullptr;
    /// Empty: the build's version.
    QString version{};
    std::shared_ptr<runtime::Clock> clock = runtime::Clock::shared();
};

/// The desktop sidebar: 56 px collapsed, 250 px expanded, one 280-ms value between them. The
/// header drags the main window and toggles the form; the destinations list with its
/// sub-page popup when collapsed; the footer with Settings (only with its action), the sign-in
/// state and the version. Destinations of pages without a screen are left out.
class DesktopSidebarNavigation final : public QWidget
{
    Q_OBJECT

public:
    explicit DesktopSidebarNavigation(DesktopSidebarOptions options, QWidget *parent = nullptr);
    ~DesktopSidebarNavigation() override;

    [[nodiscard]] DesktopSidebarController &controller() { return *m_controller; }

    void setSelectedPage(int page);
    /// The shell's form; the value runs to it.
    void setCollapsed(bool collapsed);

    [[nodiscard]] SidebarItemWidget *item(int position) const;
    [[nodiscard]] SidebarItemWidget *subItem(int position, int subIndex) const;

    [[nodiscard]] SidebarItemWidget *settingsItem() const { return m_settingsItem; }

    [[nodiscard]] SidebarAuthFooter *authFooter() const { return m_authFooter; }

    [[nodiscard]] SubNavigationPopup *popup() const;

    [[nodiscard]] QString versionText() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildList();
    QWidget *buildFooter();
    void addDestination(QVBoxLayout *list, int position);
    void animateTo(bool collapsed);
    void applyState();
    bool showPopup(int position);
    void removePopup();
    /// Runs a parent's sub items open or closed from wherever they are.
    void runSection(int position, bool open);
    void applySection(int position);

    std::unique_ptr<DesktopSidebarController> m_controller;
    DesktopSidebarOptions m_options;
    QVariantAnimation *m_animation = nullptr;
    QWidget *m_header = nullptr;
    std::vector<SidebarItemWidget *> m_items;
    std::vector<std::vector<SidebarItemWidget *>> m_subItems;
    std::vector<QWidget *> m_subLists;
    /// Per parent: the open value (0 closed, 1 open, linear), where it runs to, and its run.
    std::vector<double> m_sectionOpen;
    std::vector<bool> m_sectionTarget;
    std::vector<QVariantAnimation *> m_sectionRuns;
    bool m_wasExpandedForm = false;
    SidebarItemWidget *m_settingsItem = nullptr;
    SidebarAuthFooter *m_authFooter = nullptr;
    QWidget *m_versionLine = nullptr;
    QPointer<SubNavigationPopup> m_popup;
    /// The popup this sidebar still holds open; only compared, never followed.
    const QObject *m_popupShown = nullptr;
};

} // namespace tavrolo::navigation
