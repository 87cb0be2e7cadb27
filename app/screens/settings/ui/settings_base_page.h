#pragma once

#include "navigation/pages.h"
#include "runtime/runtime_fwd.h"
#include "ui_kit/kit/icons.h"

#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <functional>
#include <vector>

namespace tavrolo::navigation {
class LazyPageStack;
}

namespace tavrolo::settings_ui {

class SettingsPageMobile;

/// One entry of the settings rail.
struct SettingsDestination
{
    QString title;
    kit::Icon icon;
    navigation::Page page;
};

/// The rail's entries in their fixed order, those whose page is installed: General, Custom
/// Metrics and Tags always, AI and Custom Scripts once their screens are there.
[[nodiscard]] std::vector<SettingsDestination>
settingsDestinations(const std::function<bool(navigation::Page)> &isInstalled);

/// The content of the settings dialog: the 212-px rail and a page area of 500 px (900 for the
/// scripts page), 78 % of the window height within 520..760.
[[nodiscard]] QSize settingsContentSize(bool scriptsPageSelected, int windowHeight);

/// The desktop settings: the rail of destinations and the selected page, each page built on
/// its first selection and kept while the page lives. Once its window is narrower than 850 it
/// shows the phone index instead.
class SettingsBasePage final : public QWidget
{
    Q_OBJECT

public:
    SettingsBasePage(int initialTab, runtime::ServiceRegistry &registry, QWidget *parent = nullptr);
    ~SettingsBasePage() override;

    [[nodiscard]] const std::vector<SettingsDestination> &destinations() const
    {
        return m_destinations;
    }

    [[nodiscard]] int selectedIndex() const { return m_selected; }

    /// Selects the destination at the index; another index changes nothing.
    void select(int index);

    /// A tap on the rail: the shown page's unsaved edits are settled first (saved or
    /// discarded, as the user chooses), and the user may stay instead.
    QCoro::Task<void> requestSelect(int index);

    /// Whether the settings may close now: true without unsaved edits on their pages; else
    /// false, and the user is asked to save or discard them, after which they close.
    bool mayClose();

    /// The built page of the destination at the index; null before its first selection.
    [[nodiscard]] QWidget *pageAt(int index) const;

    [[nodiscard]] bool showsMobileIndex() const { return m_mobile != nullptr; }

private:
    static QCoro::Task<void> closeAfterSettling(QPointer<SettingsBasePage> self);
    void followWindow();
    void syncRail();

    runtime::ServiceRegistry &m_registry;
    std::vector<SettingsDestination> m_destinations;
    std::vector<QWidget *> m_railItems;
    QWidget *m_desktop = nullptr;
    navigation::LazyPageStack *m_pages = nullptr;
    QWidget *m_pageBox = nullptr;
    SettingsPageMobile *m_mobile = nullptr;
    int m_selected = 0;
    /// The user is being asked about unsaved edits: further taps and closes wait for that.
    bool m_settling = false;
};

/// Opens the settings: below 850 the phone index pushed as the page "Settings", else the
/// desktop settings in a kit dialog at most 1160 wide. Completes when they are closed.
QCoro::Task<void> showSettingsNavigation(QWidget *context);

/// Opens Settings → AI on the provider form's own-provider tab: the desktop settings on their AI
/// page scrolled to the provider card, or below 850 the phone's provider page pushed. Completes
/// when they are closed.
QCoro::Task<void> showAiProviderSettings(QWidget *context);

} // namespace tavrolo::settings_ui
