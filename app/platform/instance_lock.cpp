#include "platform/instance_lock.h"

#include "config/tavrolo_config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tavrolo::platform {

struct InstanceLock::Private
{
    int descriptor = -1;
    QString path;
};

InstanceLock::InstanceLock()
    : d(std::make_unique<Private>())
{}

InstanceLock::~InstanceLock()
{
    unlock();
}

bool InstanceLock::tryLock(const QString &path)
{
    if (isHeld() && d->path == path)
        return true;
    unlock();
    if (path.isEmpty())
        return false;
    QDir().mkpath(QFileInfo(path).absolutePath());
    // flock, not a lock file with a process id: the system lets go of it when the process ends,
    // so a crash leaves nothing stale, and two processes starting at once cannot both take it.
    const int descriptor =
        ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0)
        return false;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) {
        ::close(descriptor);
        return false;
    }
    d->descriptor = descriptor;
    d->path = path;
    return true;
}

bool InstanceLock::isHeld() const
{
    return d->descriptor >= 0;
}

QString InstanceLock::path() const
{
    return d->path;
}

void InstanceLock::unlock()
{
    if (d->descriptor < 0)
        return;
    ::flock(d->descriptor, LOCK_UN);
    ::close(d->descriptor);
    d->descriptor = -1;
    d->path.clear();
}

QString defaultInstanceLockPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QLatin1Char('/') + config::tavroloStorageDirectoryName() + QLatin1Char('/')
           + config::namespacedStorageName(QStringLiteral("tavrolo.instance.lock"));
}

} // namespace tavrolo::platform
