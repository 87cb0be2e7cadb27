/*
 * Gives code that knows only the navigation context access to one window through a guarded pointer
 * to its root widget. Once that widget is destroyed, the context reports itself unmounted with
 * width 0, and snackbars and restarts do nothing.
 */
#include "shell/window_navigation_context.h"

#include "http_api/http_api_server.h"
#include "shell/app_restart_coordinator.h"
#include "ui_kit/kit/notice/tavrolo_snackbar.h"

namespace tavrolo::shell {

namespace {

// Wraps the plain stop call in a coroutine, the form in which the control below takes its stop
// function.
QCoro::Task<void> stopLocalApi()
{
    http_api::stopHttpApiServer();
    co_return;
}

// The restart stops the local API before the stores it reads close.
HttpApiServerControl localApiControl()
{
    return {&http_api::isHttpApiServerRunning, &stopLocalApi};
}

} // namespace

WindowNavigationContext::WindowNavigationContext(QWidget *root)
    : m_root(root)
{}

bool WindowNavigationContext::isMounted() const
{
    return m_root && m_root->isVisible();
}

double WindowNavigationContext::logicalWidth() const
{
    // Measures the top-level window, which can be wider than the root view itself.
    return m_root ? m_root->window()->width() : 0.0;
}

QCoro::Task<void> WindowNavigationContext::showErrorSnackbar(QString title, QString message)
{
    if (m_root)
        kit::showTavroloErrorSnackbar(m_root, kit::formatTavroloSnackbarMessage(title, message));
    // Nothing is awaited here, so the task does not wait for the user to dismiss the snackbar.
    co_return;
}

QCoro::Task<void> WindowNavigationContext::showSuccessSnackbar(QString title, QString message)
{
    if (m_root)
        kit::showTavroloSuccessSnackbar(m_root, kit::formatTavroloSnackbarMessage(title, message));
    co_return;
}

QCoro::Task<void> WindowNavigationContext::showInfoSnackbar(QString title, QString message)
{
    if (m_root)
        kit::showTavroloInfoSnackbar(m_root, kit::formatTavroloSnackbarMessage(title, message));
    co_return;
}

QCoro::Task<void> WindowNavigationContext::softRestart(AppRestartReturnTo returnTo)
{
    if (!m_root)
        co_return;
    // The coordinator lives in this coroutine's frame, so it stays alive until the awaited restart
    // finishes.
    AppRestartCoordinator coordinator(localApiControl());
    co_await coordinator.softRestart(m_root.data(), returnTo);
}

} // namespace tavrolo::shell
