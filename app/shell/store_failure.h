#pragma once

#include <QString>

#include <vector>

namespace tavrolo::shell {

enum class FailedStore { trainingDatabase, sampleStore };

/// A store whose file could not be opened at start-up. The file is left as it is and the
/// writes that need the store fail until a later start-up opens it.
struct StoreFailure
{
    FailedStore store;
    /// What the store reported ("file is not a database", ...).
    QString reason;
    QString path;

    bool operator==(const StoreFailure &) const = default;
};

/// "training database" or "sample store", as the log and the errors name it.
[[nodiscard]] QString storeName(FailedStore store);

/// Each failure as "<store> (<path>): <reason>", separated by "; ", for the log.
[[nodiscard]] QString describeStoreFailures(const std::vector<StoreFailure> &failures);

/// The texts of a failure's notice on the home.
struct StoreFailureNoticeTexts
{
    QString title;
    QString reason;
    QString path;
    QString consequence;
    QString revealLabel;
};

[[nodiscard]] StoreFailureNoticeTexts storeFailureNoticeTexts(const StoreFailure &failure);

} // namespace tavrolo::shell
