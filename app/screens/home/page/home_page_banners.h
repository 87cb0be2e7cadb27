#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>

namespace tavrolo::kit {
class CrossFadeSwitcher;
}

namespace tavrolo::home {

class HomePageController;

/// "No integrations connected yet." with "Connect integrations", shown only once the active
/// integrations' names have been loaded and none is active, and never without onConnect (no
/// integrations page to connect on). One row on the desktop, the text above a full-width
/// button on a phone.
class NoIntegrationsBanner final : public QWidget
{
    Q_OBJECT

public:
    NoIntegrationsBanner(HomePageController &controller,
                         bool isMobile,
                         std::function<void()> onConnect,
                         QWidget *parent = nullptr);

private:
    void sync();

    QPointer<HomePageController> m_controller;
    QWidget *m_box;
    bool m_canConnect;
};

/// The desktop's reminder of unsaved widget changes: the strip with "Save now" while the
/// dashboard is edited with unsaved changes, an empty box otherwise; the two cross-fade.
class SaveReminderBanner final : public QWidget
{
    Q_OBJECT

public:
    static constexpr auto shownName = "desktop-save-reminder-banner";
    static constexpr auto hiddenName = "no-desktop-save-reminder-banner";

    explicit SaveReminderBanner(HomePageController &controller, QWidget *parent = nullptr);

    /// The banner or the empty box, whichever stands now.
    [[nodiscard]] QWidget *current() const;

    /// What "Save now" does: saves and leaves edit mode.
    void saveNow();

private:
    void sync();

    QPointer<HomePageController> m_controller;
    kit::CrossFadeSwitcher *m_switcher;
    QWidget *m_banner;
    QWidget *m_empty;
};

} // namespace tavrolo::home
