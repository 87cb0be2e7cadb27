#include "shell/store_failure.h"

#include "common/keyed_rows.h"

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

} // namespace tavrolo::shell
