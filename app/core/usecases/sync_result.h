#pragma once

namespace tavrolo::usecases {

/// The outcome of a list-loading sync use case: whether the items were synced with a cloud
/// copy, and how many there are.
struct SyncResult
{
    bool synced = false;
    int count = 0;

    bool operator==(const SyncResult &) const = default;
};

} // namespace tavrolo::usecases
