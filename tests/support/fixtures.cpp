#include "fixtures.h"

#include "support/build_paths.h"

#include <QDir>
#include <QFileInfo>

namespace tavrolo::testing {

QString corpusDir()
{
    const QString configured = qEnvironmentVariable("TAVROLO_FIXTURES_DIR");
    return QDir::cleanPath(configured.isEmpty() ? QString::fromUtf8(build_paths::corpus)
                                                : configured);
}

QString carriedFixturesDir()
{
    return QString::fromUtf8(build_paths::carriedFixtures);
}

QString fixturePath(const QString &relative)
{
    if (!relative.isEmpty()) {
        const QString carried = QDir(carriedFixturesDir()).filePath(relative);
        if (QFileInfo(carried).isFile())
            return carried;
    }
    return QDir(corpusDir()).filePath(relative);
}

std::optional<QString> missingFixture(const QString &relative)
{
    const QString path = fixturePath(relative);
    if (QFileInfo(path).isFile())
        return std::nullopt;
    return path;
}

std::optional<QString> missingCorpus()
{
    if (QFileInfo(corpusDir()).isDir())
        return std::nullopt;
    return corpusDir();
}

} // namespace tavrolo::testing
