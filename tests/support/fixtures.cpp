#include "fixtures.h"

#include <QDir>

namespace tavrolo::testing {

QString fixturePath(const QString &relative)
{
    const QString root = qEnvironmentVariableIsSet("TAVROLO_FIXTURES")
                             ? qEnvironmentVariable("TAVROLO_FIXTURES")
                             : QStringLiteral(TAVROLO_FIXTURES_DIR);
    return QDir(root).filePath(relative);
}

} // namespace tavrolo::testing
