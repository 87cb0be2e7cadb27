#pragma once

#include "core/usecases/versionable.h"

#include <QSet>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <vector>

namespace tavrolo::usecases {

/// What to choose when no timestamp decides between a local and a cloud copy.
enum class MissingVersionResolution { PreferLocal, PreferCloudWhenBothVersioned };

template<typename T>
struct VersionMergeOptions
{
    /// A further time to compare when the update times do not decide.
    std::function<std::optional<common::DateTime>(const T &)> secondaryTimestamp;
    MissingVersionResolution missingVersionResolution = MissingVersionResolution::PreferLocal;
};

namespace detail {
// Some(true) when cloud wins, Some(false) when local wins, nothing when one side lacks the time.
inline std::optional<bool> cloudIsLater(const std::optional<common::DateTime> &local,
                                        const std::optional<common::DateTime> &cloud)
{
    if (!local || !cloud) {
        return std::nullopt;
    }
    return cloud->isAfter(*local);
}
} // namespace detail

/// The newer of two copies of one item (the very object passed in). Equal times keep local.
template<Versionable T>
[[nodiscard]] const T &selectNewestVersionedItem(const T &local,
                                                 const T &cloud,
                                                 const VersionMergeOptions<T> &options = {})
{
    if (const auto decided = detail::cloudIsLater(local.updatedAt, cloud.updatedAt)) {
        return *decided ? cloud : local;
    }
    if (options.secondaryTimestamp) {
        const auto decided = detail::cloudIsLater(options.secondaryTimestamp(local),
                                                  options.secondaryTimestamp(cloud));
        if (decided) {
            return *decided ? cloud : local;
        }
    }
    if (const auto decided = detail::cloudIsLater(local.createdAt, cloud.createdAt)) {
        return *decided ? cloud : local;
    }
    if (options.missingVersionResolution == MissingVersionResolution::PreferLocal) {
        return local;
    }
    // A version label counts by its presence only; its content is never compared.
    return cloud.fileVersion.has_value() ? cloud : local;
}

/// Local items in local order, each replaced by its newer cloud copy, followed by the cloud
/// items whose key is missing locally, in cloud order. Duplicate keys are kept.
template<Versionable T>
[[nodiscard]] std::vector<T>
mergeVersionedCollectionsByKey(const std::vector<T> &local,
                               const std::vector<T> &cloud,
                               const std::function<QString(const T &)> &keyOf,
                               const VersionMergeOptions<T> &options = {})
{
    QSet<QString> localKeys;
    for (const T &item : local) {
        localKeys.insert(keyOf(item));
    }

    std::vector<T> merged;
    merged.reserve(local.size() + cloud.size());
    for (const T &item : local) {
        const QString key = keyOf(item);
        const auto found = std::find_if(cloud.begin(), cloud.end(), [&](const T &candidate) {
            return keyOf(candidate) == key;
        });
        if (found != cloud.end() && &*found != &item) {
            merged.push_back(selectNewestVersionedItem(item, *found, options));
        } else {
            merged.push_back(item);
        }
    }
    for (const T &item : cloud) {
        if (!localKeys.contains(keyOf(item))) {
            merged.push_back(item);
        }
    }
    return merged;
}

/// Whether the local copy changed (or was created) strictly after the cloud copy.
template<Versionable T>
[[nodiscard]] bool isLocalVersionNewerThanCloud(const T &local, const T &cloud)
{
    if (local.updatedAt && cloud.updatedAt) {
        return local.updatedAt->isAfter(*cloud.updatedAt);
    }
    if (local.createdAt && cloud.createdAt) {
        return local.createdAt->isAfter(*cloud.createdAt);
    }
    return false;
}

} // namespace tavrolo::usecases
