/*
 * Turns "show this file" into one detached system command, started through the shared process
 * runner. An existing file goes to the file manager over D-Bus as an encoded URL, while a folder
 * or a missing file becomes a folder opened with xdg-open. The result tells only whether that
 * command started, not whether a window appeared.
 */
#include "platform/share_sheet.h"

#include "runtime/process_runner.h"
#include "runtime/service_registry.h"

#include <QFileInfo>
#include <QUrl>

namespace tavrolo::platform {

DesktopShareSheet::DesktopShareSheet(std::shared_ptr<runtime::ProcessRunner> runner)
    : m_runner(std::move(runner))
{}

bool DesktopShareSheet::revealFile(const QString &path)
{
    const QFileInfo file(path);
    // A folder is opened itself; for a missing "/a/b/c.txt" this opens "/a/b", which is not
    // checked for existence.
    if (!file.exists() || file.isDir()) {
        const QString folder = file.isDir() ? file.absoluteFilePath() : file.absolutePath();
        return m_runner->startDetached(QStringLiteral("xdg-open"), {folder});
    }
    // dbus-send splits array items at commas.
    const QString url = QUrl::fromLocalFile(file.absoluteFilePath())
                            .toString(QUrl::FullyEncoded)
                            .replace(QLatin1Char(','), QStringLiteral("%2C"));
    return m_runner->startDetached(QStringLiteral("dbus-send"),
                                   {QStringLiteral("--session"),
                                    QStringLiteral("--dest=org.freedesktop.FileManager1"),
                                    QStringLiteral("--type=method_call"),
                                    QStringLiteral("/org/freedesktop/FileManager1"),
                                    QStringLiteral("org.freedesktop.FileManager1.ShowItems"),
                                    QStringLiteral("array:string:") + url,
                                    QStringLiteral("string:")});
}

std::shared_ptr<ShareSheet> shareSheet()
{
    if (auto registered = runtime::ServiceRegistry::instance().tryFind<ShareSheet>())
        return registered;
    // Built anew for each call, so a share sheet registered later is picked up by the next call.
    return std::make_shared<DesktopShareSheet>(runtime::processRunner());
}

} // namespace tavrolo::platform
