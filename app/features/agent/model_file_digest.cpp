#include "features/agent/model_file_digest.h"

#include <QCryptographicHash>
#include <QFile>

namespace tavrolo::agent {

FileDigest sha256OfFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {QString(), file.error() == QFileDevice::PermissionsError, file.errorString()};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    constexpr qint64 chunkBytes = 4 * 1024 * 1024;
    QByteArray buffer(chunkBytes, Qt::Uninitialized);
    for (;;) {
        const qint64 read = file.read(buffer.data(), chunkBytes);
        if (read < 0)
            return {QString(), file.error() == QFileDevice::PermissionsError, file.errorString()};
        if (read == 0)
            break;
        hash.addData(QByteArrayView(buffer.constData(), read));
    }
    return {QString::fromLatin1(hash.result().toHex()), false, QString()};
}

} // namespace tavrolo::agent
