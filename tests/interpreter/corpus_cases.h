#pragma once

// The interpreter's conformance corpus, for the tests that run it in-process and in the
// sandbox process: a folder per case with its script and what running the script gives.

#include "support/build_paths.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace tavrolo::interpreter::testing {

struct CorpusCase
{
    QString folder;
    /// case.json: the mode, the tools' answers and the result, error or logs expected.
    nlohmann::ordered_json expected;
    /// script.dart
    QString script;
};

inline QString corpusFileText(const QString &path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return QString::fromUtf8(file.readAll());
}

/// Every case, in the order of the folders' names.
inline std::vector<CorpusCase> corpusCases()
{
    const QDir corpus(QString::fromUtf8(tavrolo::testing::build_paths::interpreterCorpus));
    std::vector<CorpusCase> cases;
    for (const QString &folder : corpus.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
        cases.push_back({folder,
                         nlohmann::ordered_json::parse(
                             corpusFileText(corpus.filePath(folder + QStringLiteral("/case.json")))
                                 .toStdString()),
                         corpusFileText(corpus.filePath(folder + QStringLiteral("/script.dart")))});
    }
    return cases;
}

/// Lines one per row, so that a failure shows them readably.
inline std::string linesOf(const nlohmann::ordered_json &list)
{
    std::string lines;
    for (const auto &text : list)
        lines += text.get<std::string>() + '\n';
    return lines;
}

inline std::string linesOf(const QStringList &list)
{
    std::string lines;
    for (const QString &text : list)
        lines += text.toStdString() + '\n';
    return lines;
}

} // namespace tavrolo::interpreter::testing
