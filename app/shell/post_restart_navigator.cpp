/*
 * Shows the home view without margins and then follows a pending return, if there is one. The
 * constructor takes that return from RestartWidget and defers the navigation to the event loop,
 * where SettingsBackup opens the settings through their registered entry point.
 */
#include "shell/post_restart_navigator.h"

#include "logging/log_manager.h"
#include "navigation/command_entry_points.h"
#include "runtime/tasks.h"
#include "shell/restart_widget.h"

#include <QTimer>
#include <QVBoxLayout>

namespace tavrolo::shell {

// The builder ignores its parent argument; adding the widget to the layout is what reparents it
// here.
PostRestartNavigator::PostRestartNavigator(QWidget *home, QWidget *parent)
    : PostRestartNavigator([home](QWidget *) { return home; }, parent)
{}

PostRestartNavigator::PostRestartNavigator(
    const std::function<QWidget *(QWidget *parent)> &buildHome, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("postRestartNavigator"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(buildHome(this));
    // Reading also clears the value, so a navigator built later does not repeat the navigation.
    // The timer below has this widget as its context and does not fire once the widget is gone.
    const AppRestartReturnTo returnTo = RestartWidget::consumePendingReturn();
    if (returnTo == AppRestartReturnTo::None)
        return;
    // After the first frame of the rebuilt tree.
    QTimer::singleShot(0, this, [this, returnTo] { performPostRestartNavigation(returnTo); });
}

void PostRestartNavigator::performPostRestartNavigation(AppRestartReturnTo returnTo)
{
    if (returnTo != AppRestartReturnTo::SettingsBackup)
        return;
    const QString settings = QString::fromLatin1(navigation::entry_points::settingsNavigation);
    runtime::ServiceRegistry &registry = runtime::ServiceRegistry::instance();
    if (!navigation::isEntryPointRegistered(settings, registry)) {
        logging::getLogger().warning(
            QStringLiteral("Post-restart navigation to settingsBackup skipped: no settings"));
        return;
    }
    runtime::fireAndForget(navigation::runEntryPoint(settings, this, registry),
                           QStringLiteral("post-restart settings"));
}

} // namespace tavrolo::shell
