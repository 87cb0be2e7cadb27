#pragma once

#include "authentication/tavrolo_user.h"
#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <optional>
#include <vector>

class QVBoxLayout;

namespace tavrolo::kit {
class TavroloButton;
template<typename T>
class TavroloDropdownButton;
} // namespace tavrolo::kit

namespace tavrolo::settings_ui {

class SettingsPageMobile;
class SettingsToggleRow;

/// The settings' "General" page: on the desktop one scrolling column of cards (account, date
/// format, language and updates, feedback, the athlete settings, licences, account deletion,
/// version, font); on a phone-size window the settings index instead. Every change goes through
/// the settings state, the locale holder or the theme notifier, and the page follows them.
class SettingsPage final : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsPage(runtime::ServiceRegistry &registry, QWidget *parent = nullptr);
    ~SettingsPage() override;

    [[nodiscard]] bool showsMobileIndex() const;

private:
    void buildDesktop();
    [[nodiscard]] QWidget *accountBlock(const std::optional<authentication::TavroloUserInfo> &user);
    [[nodiscard]] QWidget *dateFormatCard();
    [[nodiscard]] QWidget *preferencesCard();
    [[nodiscard]] QWidget *feedbackCard();
    [[nodiscard]] QWidget *footer();
    void sync();
    void followWindow();

    runtime::ServiceRegistry &m_registry;
    QWidget *m_desktop = nullptr;
    QVBoxLayout *m_column = nullptr;
    SettingsPageMobile *m_mobile = nullptr;
    std::optional<authentication::TavroloUserInfo> m_shownUser;
    kit::TavroloDropdownButton<QString> *m_dateFormat = nullptr;
    kit::TavroloDropdownButton<QString> *m_language = nullptr;
    SettingsToggleRow *m_autoUpdates = nullptr;
    kit::TavroloButton *m_checkUpdates = nullptr;
    QWidget *m_checkingUpdates = nullptr;
    bool m_rebuildQueued = false;
};

/// The phone "General" page: the date format row, whose sheet stores the picked format.
class GeneralSettingsMobile final : public QWidget
{
    Q_OBJECT

public:
    explicit GeneralSettingsMobile(runtime::ServiceRegistry &registry, QWidget *parent = nullptr);

    /// Opens "Select Date Format"; a pick stores it.
    void openDateFormatSheet();

private:
    void sync();
    static QCoro::Task<void> pickDateFormat(QPointer<GeneralSettingsMobile> page);

    runtime::ServiceRegistry &m_registry;
    QWidget *m_row = nullptr;
};

} // namespace tavrolo::settings_ui
