/*
 * Turns store failures into text: a joined one-line description, the parts of a notice, and the
 * message about staged samples that were set aside. The store names and notice titles come from
 * one table keyed by FailedStore.
 */
#include "shell/store_failure.h"

#include "common/keyed_rows.h"

#include <QFileInfo>
#include <QStringList>

#include <array>

namespace tavrolo::shell {

namespace {
struct StoreTexts
{
    FailedStore store;
    const char *name;
    const char *title;
};

// The first row doubles as the fallback for a store without a row of its own, so the table must
// not be empty.
constexpr std::array storeTexts{
    StoreTexts{FailedStore::trainingDatabase,
               "training database",
               "Your training database could not be opened"},
    StoreTexts{
        FailedStore::sampleStore, "sample store", "Your sample database could not be opened"},
};

const StoreTexts &textsOf(FailedStore store)
{
    return common::rowWithKey<StoreTexts>(
        storeTexts, &StoreTexts::store, store, storeTexts.front());
}
} // namespace

QString storeName(FailedStore store)
{
    return QString::fromUtf8(textsOf(store).name);
}

QString describeStoreFailures(const std::vector<StoreFailure> &failures)
{
    QStringList parts;
    for (const StoreFailure &failure : failures) {
        // One arg call fills all three places in a single pass, so a path that contains something
        // like %3 is left as it is. Two failures read "training database (a): x; sample store (b):
        // y", and an empty list gives an empty string.
        parts << QStringLiteral("%1 (%2): %3")
                     .arg(storeName(failure.store), failure.path, failure.reason);
    }
    return parts.join(QStringLiteral("; "));
}

StoreFailureNoticeTexts storeFailureNoticeTexts(const StoreFailure &failure)
{
    return {
        .title = QString::fromUtf8(textsOf(failure.store).title),
        .reason = QStringLiteral("Reason: ") + failure.reason,
        .path = QStringLiteral("File: ") + failure.path,
        .consequence = QStringLiteral("The file is kept as it is and nothing is written to it. "
                                      "Saving what needs it fails until it opens."),
        .revealLabel = QStringLiteral("Show in folder"),
    };
}

QString stagedRowsSetAsideMessage(const StagedRowsSetAside &setAside)
{
    const QString file = QFileInfo(setAside.path).fileName();
    // Stays empty when no session lacks samples, so the message then ends after its second
    // sentence. Both variants begin with a space because they are appended directly.
    QString missing;
    if (setAside.sessionsMissingSamples == 1)
        missing = QStringLiteral(" 1 session is missing its samples: importing its file again "
                                 "restores them.");
    else if (setAside.sessionsMissingSamples > 1)
        missing = QStringLiteral(" %1 sessions are missing their samples: importing their files "
                                 "again restores them.")
                      .arg(setAside.sessionsMissingSamples);
    // The file name is filled in before the session sentence is appended, which keeps the two %1
    // places apart.
    return QStringLiteral("The file of training samples waiting to be stored could not be read. "
                          "It was set aside as %1, and every other sample is there.")
               .arg(file)
           + missing;
}

} // namespace tavrolo::shell
