#pragma once

#include <QByteArray>
#include <QFile>

namespace tavrolo::testing {

/// The process's resident bytes now ("VmRSS" of /proc/self/status); 0 where it cannot be read.
inline qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    }
    return 0;
}

} // namespace tavrolo::testing
