#pragma once

#include "screens/sign_in/internal/scoped_registration.h"

#include <QPointer>
#include <QWidget>
#include <qcoro/qcorotask.h>

#include <memory>

class QHBoxLayout;

namespace tavrolo::sign_in {

class LoginViewController;
class RegisterViewController;

/// The sign-in view: the sign-in form, or the registration form while registration mode is
/// on, centred in a scrolling frame. Takes its services from the registry it is opened with,
/// which outlives it, and registers its controller there while it is shown.
class LoginView final : public QWidget
{
    Q_OBJECT

public:
    /// `inDialog`: the view is the content of a dialog, else of a page.
    LoginView(runtime::ServiceRegistry &registry,
              std::shared_ptr<LoginViewController> controller,
              bool inDialog,
              QWidget *parent = nullptr);
    ~LoginView() override;

    [[nodiscard]] bool inDialog() const { return m_inDialog; }

    [[nodiscard]] const std::shared_ptr<LoginViewController> &controller() const
    {
        return m_controller;
    }

    /// Runs the form's submission as its button does: registration while registration mode
    /// is on, else sign-in.
    void submitShownForm();

    /// The whole form: the dialog grows to it and scrolls only when the window is too low.
    [[nodiscard]] QSize sizeHint() const override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showForm();
    /// Builds the sign-in form again when the window crossed the mobile size (the heading).
    void followWindowSize();
    void closeView();
    void fitDialogToForm();
    static QCoro::Task<void> signIn(QPointer<LoginView> view,
                                    std::shared_ptr<LoginViewController> controller);
    static QCoro::Task<void> registerAccount(QPointer<LoginView> view,
                                             std::shared_ptr<RegisterViewController> controller);

    runtime::ServiceRegistry &m_registry;
    std::shared_ptr<LoginViewController> m_controller;
    internal::ScopedRegistration<LoginViewController> m_registration;
    bool m_inDialog;
    QWidget *m_formHost;
    QHBoxLayout *m_formRow;
    QPointer<QWidget> m_form;
    bool m_formForWideWindow = false;
    bool m_fitPending = false;
};

/// Opens the sign-in view from the context over the registry: a dialog 500 to 600 wide on a
/// window at least 850 wide, else a page on the context's navigator (the root navigator when it
/// has none). Returns at once.
void showLoginView(QWidget *context, runtime::ServiceRegistry &registry);

} // namespace tavrolo::sign_in
