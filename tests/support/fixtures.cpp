/*
 * Resolves recorded test files by trying the carried copies before the corpus folder, and reports
 * what is missing as an optional that is empty on success. The environment variable is read on
 * each lookup that reaches the corpus, so a change takes effect at once.
 */
#include "fixtures.h"

#include "support/build_paths.h"

#include <QDir>
#include <QFileInfo>

namespace tavrolo::testing {

namespace {
const QString corpusUnset = QStringLiteral("$TAVROLO_FIXTURES_DIR (not set)");
} // namespace

QString corpusDir()
{
    const QString configured = qEnvironmentVariable("TAVROLO_FIXTURES_DIR");
    return configured.isEmpty() ? QString() : QDir::cleanPath(configured);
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
    const QString corpus = corpusDir();
    // With the variable unset, "a/b.fit" gives "$TAVROLO_FIXTURES_DIR (not set)/a/b.fit", a path
    // meant to be read in a skip message.
    return QDir(corpus.isEmpty() ? corpusUnset : corpus).filePath(relative);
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
    const QString corpus = corpusDir();
    if (corpus.isEmpty())
        return corpusUnset;
    if (QFileInfo(corpus).isDir())
        return std::nullopt;
    return corpus;
}

} // namespace tavrolo::testing
