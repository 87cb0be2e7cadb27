/*
 * Reads and writes text through Qt's clipboard, behind an interface that a registered service can
 * replace.
 */
#include "platform/clipboard.h"

#include "runtime/service_registry.h"

#include <QClipboard>
#include <QGuiApplication>

namespace tavrolo::platform {

void SystemClipboard::setText(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString SystemClipboard::text() const
{
    return QGuiApplication::clipboard()->text();
}

std::shared_ptr<Clipboard> clipboard()
{
    // Looked up on every call, so a clipboard registered later is used from the next call on.
    if (auto registered = runtime::ServiceRegistry::instance().tryFind<Clipboard>())
        return registered;
    return std::make_shared<SystemClipboard>();
}

} // namespace tavrolo::platform
