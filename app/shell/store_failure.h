#pragma once

#include <QString>

#include <cstddef>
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

/// The sample store's side file of staged rows, found damaged at start-up and set aside.
struct StagedRowsSetAside
{
    /// Where the file went.
    QString path;
    /// The sessions found without samples once the store opened without it.
    std::size_t sessionsMissingSamples = 0;

    bool operator==(const StagedRowsSetAside &) const = default;
};

/// The one notice of a side file set aside: where it went, that every other sample is there,
/// and what brings the missing ones back.
[[nodiscard]] QString stagedRowsSetAsideMessage(const StagedRowsSetAside &setAside);

} // namespace tavrolo::shell
