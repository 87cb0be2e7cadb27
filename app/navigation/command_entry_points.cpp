/*
 * Looks up a screen by its tag in the service registry and runs it, so a caller needs only the tag
 * and not the screen's owner.
 */
#include "navigation/command_entry_points.h"

#include "logging/log_manager.h"

#include <QWidget>

namespace tavrolo::navigation {

bool isEntryPointRegistered(const QString &tag, runtime::ServiceRegistry &registry)
{
    if (tag.isEmpty())
        return false;
    const auto entry = registry.tryFind<CommandEntryPoint>(tag);
    // An entry whose run function is empty counts as absent, just as in runEntryPoint().
    return entry && entry->run;
}

QCoro::Task<void> runEntryPoint(QString tag,
                                QPointer<QWidget> context,
                                QStringList arguments,
                                runtime::ServiceRegistry &registry)
{
    if (tag.isEmpty())
        co_return;
    const auto entry = registry.tryFind<CommandEntryPoint>(tag);
    if (!entry || !entry->run) {
        logging::getLogger().info(QStringLiteral("Command entry point not available: ") + tag);
        co_return;
    }
    // The pointer is null if the widget is already gone, so a run function has to be ready for
    // null.
    co_await entry->run(context.data(), std::move(arguments));
}

QCoro::Task<void>
runEntryPoint(QString tag, QPointer<QWidget> context, runtime::ServiceRegistry &registry)
{
    return runEntryPoint(std::move(tag), std::move(context), {}, registry);
}

} // namespace tavrolo::navigation
