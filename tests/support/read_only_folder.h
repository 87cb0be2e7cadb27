#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <vector>

namespace tavrolo::testing {

/// Makes a folder and the files in it unwritable while it lives, as a read-only mount would:
/// nothing may be created, replaced or written there. The write bits are taken away; where the
/// process writes all the same (it runs as root), the folder and its files are made immutable.
/// `isReadOnly()` tells whether either worked (a test skips otherwise).
class ReadOnlyFolder final
{
public:
    explicit ReadOnlyFolder(const QString &folder)
        : m_folder(folder)
    {
        for (const QFileInfo &entry : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden))
            m_paths.push_back(entry.absoluteFilePath());
        m_paths.push_back(QFileInfo(folder).absoluteFilePath());
        for (const QString &path : m_paths)
            QFile::setPermissions(path, QFile::permissions(path) & ~writeBits);
        if (folderTakesFiles()) {
            for (const QString &path : m_paths)
                m_immutable.push_back(setImmutable(path, true));
        }
        m_readOnly = !folderTakesFiles();
    }

    ~ReadOnlyFolder()
    {
        for (std::size_t i = 0; i < m_immutable.size(); ++i) {
            if (m_immutable[i])
                setImmutable(m_paths[i], false);
        }
        for (const QString &path : m_paths)
            QFile::setPermissions(path, QFile::permissions(path) | QFile::WriteOwner);
    }

    ReadOnlyFolder(const ReadOnlyFolder &) = delete;
    ReadOnlyFolder &operator=(const ReadOnlyFolder &) = delete;

    [[nodiscard]] bool isReadOnly() const { return m_readOnly; }

private:
    static constexpr QFile::Permissions writeBits =
        QFile::WriteOwner | QFile::WriteUser | QFile::WriteGroup | QFile::WriteOther;

    [[nodiscard]] bool folderTakesFiles() const
    {
        QFile probe(QDir(m_folder).filePath(QStringLiteral(".write-probe")));
        if (!probe.open(QIODevice::WriteOnly))
            return false;
        probe.close();
        probe.remove();
        return true;
    }

    /// Sets or clears the immutable flag; whether it was changed.
    static bool setImmutable(const QString &path, bool on)
    {
        const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
        if (descriptor < 0)
            return false;
        int flags = 0;
        bool changed = ::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) == 0;
        if (changed) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            changed = ::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) == 0;
        }
        ::close(descriptor);
        return changed;
    }

    QString m_folder;
    std::vector<QString> m_paths;
    std::vector<bool> m_immutable;
    bool m_readOnly = false;
};

} // namespace tavrolo::testing
