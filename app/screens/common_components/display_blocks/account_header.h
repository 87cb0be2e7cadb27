#pragma once

#include "authentication/tavrolo_user.h"
#include "runtime/runtime_fwd.h"

#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace tavrolo::authentication {
class AuthNotifier;
}

namespace tavrolo::display_blocks {

/// The round avatar with the user's initials in white on the system blue.
class TavroloUserAvatar final : public QWidget
{
    Q_OBJECT

public:
    TavroloUserAvatar(QString displayName, QString email, int size, QWidget *parent = nullptr);

    [[nodiscard]] const QString &initials() const { return m_initials; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_initials;
};

/// The first block of the phone settings list: a sign-in row without a user record, else the
/// user's avatar and name; with `onUserTap` the user row leads there, else it only informs.
/// The sign-in row opens the sign-in page over the registry, which outlives the header.
class IosUserAccountHeader final : public QWidget
{
    Q_OBJECT

public:
    IosUserAccountHeader(runtime::ServiceRegistry &registry,
                         std::optional<authentication::TavroloUserInfo> user,
                         std::function<void()> onUserTap = {},
                         QWidget *parent = nullptr);

    [[nodiscard]] bool showsSignIn() const { return m_showsSignIn; }

private:
    [[nodiscard]] QWidget *makeSignInSection(runtime::ServiceRegistry &registry);
    [[nodiscard]] QWidget *makeUserSection(const authentication::TavroloUser &user,
                                           std::function<void()> onUserTap);

    bool m_showsSignIn = true;
};

/// The header fed by the sign-in state registered in the registry, which outlives it; it
/// follows sign-in and sign-out.
class IosUserAccountHeaderFromProvider final : public QWidget
{
    Q_OBJECT

public:
    explicit IosUserAccountHeaderFromProvider(runtime::ServiceRegistry &registry,
                                              std::function<void()> onUserTap = {},
                                              QWidget *parent = nullptr);

    [[nodiscard]] IosUserAccountHeader *header() const { return m_header; }

private:
    void rebuild();

    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<authentication::AuthNotifier> m_notifier;
    std::function<void()> m_onUserTap;
    QVBoxLayout *m_layout;
    IosUserAccountHeader *m_header = nullptr;
};

} // namespace tavrolo::display_blocks
