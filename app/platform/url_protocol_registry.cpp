/*
 * Makes the desktop start this executable for tavrolo links by writing a desktop entry and naming
 * it the default handler through xdg-mime. Registration first asks whether both already hold, and
 * does the work only if not. The check compares the entry's Exec line with a freshly built one, so
 * writing and checking have to share the same quoting function. Both operations are coroutines
 * that copy what they need from the options before they first wait.
 */
#include "platform/url_protocol_registry.h"

#include "logging/log_manager.h"
#include "runtime/process_runner.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace tavrolo::platform {

namespace {
const QString xdgMime = QStringLiteral("xdg-mime");

void logRegistryError(const QString &message, const QString &error = {})
{
    logging::getLogger().error(QStringLiteral("[UrlProtocolRegistry] ") + message,
                               error.isEmpty() ? std::nullopt : std::optional<QString>(error));
}

void logRegistryInfo(const QString &message)
{
    logging::getLogger().info(QStringLiteral("[UrlProtocolRegistry] ") + message);
}

// Inside an AppImage the application's file path lies in a temporary mount that is gone after
// exit, so the image's own path is preferred. The canonical path is empty when the file cannot be
// resolved, and then the plain path serves.
QString runningExecutable()
{
    const QString appImage = qEnvironmentVariable("APPIMAGE");
    if (!appImage.isEmpty())
        return appImage;
    const QString path = QCoreApplication::applicationFilePath();
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

// The Exec line must stay byte for byte what isProtocolRegistered looks for, and the MimeType must
// name the same type as schemeMimeType.
QByteArray desktopEntry(const QString &exec)
{
    return "[Desktop Entry]\n"
           "Type=Application\n"
           "Name=Tavrolo\n"
           "Exec="
           + exec.toUtf8()
           + "\n"
             "NoDisplay=true\n"
             "MimeType=x-scheme-handler/tavrolo;\n";
}
} // namespace

// The quotes keep a path with spaces as one argument, and the link's placeholder stays outside
// them. For example, /opt/50% off/app becomes "/opt/50%% off/app" %u.
std::optional<QString> desktopExecValue(const QString &executable)
{
    if (executable.isEmpty())
        return std::nullopt;
    QString quoted;
    for (const QChar c : executable) {
        // A line break or other control character would end or bend the entry's line.
        if (c.category() == QChar::Other_Control)
            return std::nullopt;
        if (c == u'"' || c == u'`' || c == u'$')
            quoted += u'\\';
        if (c == u'\\') {
            // Escaped for the quoting, then each backslash again for the string value.
            quoted += QStringLiteral("\\\\\\\\");
            continue;
        }
        // A single percent sign would start a field code such as %u.
        if (c == u'%') {
            quoted += QStringLiteral("%%");
            continue;
        }
        quoted += c;
    }
    return u'"' + quoted + QStringLiteral("\" %u");
}

DesktopUrlProtocolRegistry::DesktopUrlProtocolRegistry()
    : DesktopUrlProtocolRegistry(Options{})
{}

// Empty options are resolved once, here, so the folder, executable and runner stay the same for
// later calls.
DesktopUrlProtocolRegistry::DesktopUrlProtocolRegistry(Options options)
    : m_options(std::move(options))
{
    if (m_options.applicationsFolder.isEmpty())
        m_options.applicationsFolder =
            QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    if (m_options.executable.isEmpty())
        m_options.executable = runningExecutable();
    if (!m_options.runner)
        m_options.runner = runtime::processRunner();
}

QString DesktopUrlProtocolRegistry::desktopFilePath() const
{
    return QDir(m_options.applicationsFolder).filePath(QLatin1String(desktopFileName));
}

QCoro::Task<bool> DesktopUrlProtocolRegistry::isProtocolRegistered()
{
    // Copies: the registry may be gone when the query ends.
    const auto runner = m_options.runner;
    const QString path = desktopFilePath();
    // Built before the wait because it reads a member; a path that cannot be quoted is turned into
    // a plain false after the query.
    const std::optional<QString> exec = desktopExecValue(m_options.executable);
    auto query = runner->run(
        xdgMime,
        {QStringLiteral("query"), QStringLiteral("default"), QLatin1String(schemeMimeType)});
    const runtime::ProcessResult result = co_await std::move(query);
    if (!result.finished()) {
        logRegistryError(QStringLiteral("Error checking protocol registration"), result.failure);
        co_return false;
    }
    // xdg-mime prints the entry's name with a line break, hence the trimming. These mismatches are
    // a normal "not registered" and are not logged, unlike a query that did not finish.
    if (result.exitCode != 0
        || QString::fromUtf8(result.standardOutput).trimmed() != QLatin1String(desktopFileName)
        || !exec)
        co_return false;
    // The default handler must be our entry, and it must start this very executable.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        co_return false;
    const QByteArray expected = "Exec=" + exec->toUtf8();
    const QList<QByteArray> lines = file.readAll().split('\n');
    // The whole line has to match. After the application has moved, the old entry still has the
    // right name but another path, so this gives false and registerProtocol writes it again.
    co_return std::any_of(
        lines.begin(), lines.end(), [&](const QByteArray &line) { return line == expected; });
}

QCoro::Task<bool> DesktopUrlProtocolRegistry::registerProtocol()
{
    const auto runner = m_options.runner;
    const QString folder = m_options.applicationsFolder;
    const QString path = desktopFilePath();
    const QString executable = m_options.executable;
    // The task runs up to its own first wait inside this call, so it too has taken its copies
    // before this coroutine suspends.
    auto check = isProtocolRegistered();
    if (co_await std::move(check)) {
        logRegistryInfo(QStringLiteral("Protocol already registered, skipping"));
        co_return true;
    }
    logRegistryInfo(QStringLiteral("Registering tavrolo:// protocol for the desktop"));
    const std::optional<QString> exec = desktopExecValue(executable);
    if (!exec) {
        logRegistryError(QStringLiteral("The executable's path cannot be written as a command"));
        co_return false;
    }
    if (!QDir().mkpath(folder)) {
        logRegistryError(QStringLiteral("Could not create the applications folder"), folder);
        co_return false;
    }
    // The content goes to a temporary file that replaces the entry only on commit, so a failed
    // write leaves an earlier entry as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(desktopEntry(*exec)) < 0 || !file.commit()) {
        logRegistryError(QStringLiteral("Failed to write the URL handler entry: ")
                         + file.errorString());
        co_return false;
    }
    // The entry is written first because xdg-mime is given only its file name. If this step fails
    // the entry stays on disk, and the next call finds the scheme unregistered and tries again.
    auto setDefault = runner->run(
        xdgMime,
        {QStringLiteral("default"), QLatin1String(desktopFileName), QLatin1String(schemeMimeType)});
    const runtime::ProcessResult result = co_await std::move(setDefault);
    if (!result.finished()) {
        logRegistryError(QStringLiteral("Error registering protocol"), result.failure);
        co_return false;
    }
    if (result.exitCode != 0) {
        logRegistryError(QStringLiteral("Failed to register the URL handler: ")
                         + QString::fromUtf8(result.standardError).trimmed());
        co_return false;
    }
    logRegistryInfo(QStringLiteral("Successfully registered tavrolo:// protocol"));
    co_return true;
}

} // namespace tavrolo::platform
