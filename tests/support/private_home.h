#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

namespace tavrolo::testing {

/// Points the process's home and its configuration, data, cache and state folders into the
/// folder, for everything the process reads or writes there from now on.
inline void useHomeFolder(const QString &folder)
{
    const QByteArray home = QFile::encodeName(folder);
    qputenv("HOME", home);
    qputenv("XDG_CONFIG_HOME", home + "/.config");
    qputenv("XDG_DATA_HOME", home + "/.local/share");
    qputenv("XDG_CACHE_HOME", home + "/.cache");
    qputenv("XDG_STATE_HOME", home + "/.local/state");
}

/// A home folder of the test process's own, made before anything reads the user's folders and
/// removed when the process ends: a test that forgets its temporary application folder then
/// writes under it, never into the user's own documents, settings or application data.
class PrivateHome final
{
public:
    PrivateHome() { useHomeFolder(m_dir.path()); }

    PrivateHome(const PrivateHome &) = delete;
    PrivateHome &operator=(const PrivateHome &) = delete;

private:
    QTemporaryDir m_dir{QDir::tempPath() + QStringLiteral("/tavrolo-test-home-XXXXXX")};
};

} // namespace tavrolo::testing
