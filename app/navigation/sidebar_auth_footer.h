#pragma once

#include "authentication/auth_types.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

namespace tavrolo::authentication {
class AuthNotifier;
}

namespace tavrolo::navigation {

/// The sidebar's sign-in footer: the coloured account icon when collapsed, the status line
/// with Sign in or Sign out when expanded, cross-faded with the sidebar's value. It follows
/// the notifier, so signing out elsewhere shows at once.
class SidebarAuthFooter final : public QWidget
{
    Q_OBJECT

public:
    SidebarAuthFooter(authentication::AuthNotifier *notifier,
                      std::function<void()> signIn,
                      std::function<void()> expand,
                      QWidget *parent = nullptr);

    void setValue(double v);

    [[nodiscard]] const std::optional<authentication::AuthUser> &user() const { return m_user; }

    /// The collapsed icon's tooltip.
    [[nodiscard]] QString collapsedTooltip() const;

    [[nodiscard]] QWidget *expandedForm() const { return m_expanded; }

    [[nodiscard]] QWidget *collapsedForm() const { return m_collapsed; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool event(QEvent *event) override;

private:
    void followUser();
    void rebuildExpanded();
    void applyValue();
    /// As high as its expanded form needs: a narrow window's buttons are taller.
    void fitHeight();

    QPointer<authentication::AuthNotifier> m_notifier;
    std::function<void()> m_signIn;
    std::function<void()> m_expand;
    std::optional<authentication::AuthUser> m_user;
    QWidget *m_collapsed = nullptr;
    QWidget *m_expanded = nullptr;
    double m_value = 1.0;
};

} // namespace tavrolo::navigation
