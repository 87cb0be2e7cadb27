#pragma once

#include "authentication/tavrolo_user.h"
#include "runtime/runtime_fwd.h"

#include <QPointer>
#include <QString>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <vector>

class QVBoxLayout;

namespace tavrolo::settings_ui {

/// The integrations' names in the order they first appear, each once.
[[nodiscard]] QStringList distinctIntegrationNames(const authentication::TavroloUserInfo &info);

/// The account card at the top of the desktop settings: the avatar, the shown name, "Signed
/// in" and the chips of the active integrations.
class UserInfoCard final : public QWidget
{
    Q_OBJECT

public:
    explicit UserInfoCard(const authentication::TavroloUserInfo &info, QWidget *parent = nullptr);
};

/// The desktop block that deletes the account after its confirmation.
class AccountDeletionBlock final : public QWidget
{
    Q_OBJECT

public:
    explicit AccountDeletionBlock(runtime::ServiceRegistry &registry, QWidget *parent = nullptr);

    /// Asks first; deletes only when confirmed and the block is still shown.
    static QCoro::Task<void> confirmAndDelete(QPointer<AccountDeletionBlock> block);

private:
    runtime::ServiceRegistry &m_registry;
};

/// The phone account page: the account header, the connected services and the deletion row,
/// rebuilt with every change of the sign-in state.
class AccountSettingsMobile final : public QWidget
{
    Q_OBJECT

public:
    explicit AccountSettingsMobile(runtime::ServiceRegistry &registry, QWidget *parent = nullptr);

    /// The deletion alert; deletes only for "Delete account" while the page is shown.
    static QCoro::Task<void> confirmAndDelete(QPointer<AccountSettingsMobile> page);

    /// Shows the record: the header, its connected services and the deletion row; none the
    /// header alone, which offers sign-in.
    void showUser(const std::optional<authentication::TavroloUserInfo> &user);

private:
    void rebuild();

    runtime::ServiceRegistry &m_registry;
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_content;
};

} // namespace tavrolo::settings_ui
