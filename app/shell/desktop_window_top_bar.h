#pragma once

#include "shell/shell_layout_rules.h"

#include <QPointer>
#include <QWidget>

#include <functional>

class QHBoxLayout;
#include <QLabel>

namespace tavrolo::kit {
class TavroloIconButton;
}

namespace tavrolo::shell {

class DesktopWindowTopBarSyncStatus;

struct DesktopWindowTopBarOptions
{
    std::function<void()> onOpenCommandPalette{};
    /// None: no sidebar toggle.
    std::function<void()> onToggleSidebar{};
    bool sidebarExpanded = false;
    bool sidebarVisible = false;
    /// The sidebar carries the product name there, so the bar shows no brand text.
    bool inNavigationShell = false;
    QString pageTitle{};
};

/// Whether the bar offers its own sidebar toggle: given one, except in the shell while its
/// sidebar shows.
[[nodiscard]] bool showsSidebarToggle(const DesktopWindowTopBarOptions &options);

/// The main window's own title bar, 44 high, with the detail windows' tab bar under it (28
/// more while any exists): drag areas, the sidebar toggle, the brand text, the page title or
/// the home actions, the command palette, the sync indicator, the theme toggle, help and the
/// three window buttons.
class DesktopWindowTopBar final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barHeight = 44;

    explicit DesktopWindowTopBar(DesktopWindowTopBarOptions options, QWidget *parent = nullptr);

    void setSidebarState(bool expanded, bool visible);
    void setPageTitle(const QString &title);
    /// Shown in place of the title while set; the bar takes it. Null removes it.
    void setTopActions(QWidget *actions);
    /// The narrow layout's own parts, shown in this row while the sidebar is not: one beside
    /// the title (the home tab's actions), one before the palette (the account). The bar
    /// takes them.
    void setNarrowParts(QWidget *besideTitle, QWidget *beforePalette);

    [[nodiscard]] QWidget *sidebarToggle() const { return m_toggle; }

    [[nodiscard]] QLabel *brandLabel() const { return m_brand; }

    [[nodiscard]] QLabel *titleLabel() const { return m_title; }

    [[nodiscard]] QWidget *topActions() const { return m_topActions; }

    [[nodiscard]] kit::TavroloIconButton *themeToggle() const { return m_themeToggle; }

    /// The narrow layout's menu of the palette, theme and help actions.
    [[nodiscard]] QWidget *moreButton() const { return m_moreButton; }

    [[nodiscard]] DesktopWindowTopBarSyncStatus *syncStatus() const { return m_syncStatus; }

    [[nodiscard]] QWidget *tabBar() const { return m_tabBar; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildBar(QWidget *bar);
    void rebuildLeading();
    void rebuildThemeToggle();
    void addTrailing(QHBoxLayout *row, QWidget *bar);
    void syncNarrowParts();
    void openPalette();
    void openMoreMenu();
    /// The palette, theme and help actions, by where the bar shows them.
    [[nodiscard]] QWidget *actionButton(TopBarAction action) const;

    DesktopWindowTopBarOptions m_options;
    QHBoxLayout *m_leading = nullptr;
    QHBoxLayout *m_themeSlot = nullptr;
    QHBoxLayout *m_besideTitle = nullptr;
    QHBoxLayout *m_beforePalette = nullptr;
    QPointer<QWidget> m_narrowBesideTitle;
    QPointer<QWidget> m_narrowBeforePalette;
    QPointer<QWidget> m_toggle;
    QPointer<QLabel> m_brand;
    QPointer<QLabel> m_title;
    QPointer<QWidget> m_topActions;
    kit::TavroloIconButton *m_themeToggle = nullptr;
    QWidget *m_paletteButton = nullptr;
    QWidget *m_helpButton = nullptr;
    QWidget *m_actionsDivider = nullptr;
    QWidget *m_moreButton = nullptr;
    QWidget *m_edge = nullptr;
    DesktopWindowTopBarSyncStatus *m_syncStatus = nullptr;
    QWidget *m_tabBar = nullptr;
};

} // namespace tavrolo::shell
