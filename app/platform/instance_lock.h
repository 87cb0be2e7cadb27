#pragma once

#include <QString>

#include <memory>

namespace tavrolo::platform {

/// The lock that makes one instance of the application per home: held for the life of the
/// process that took it, and let go by the system when that process ends, however it ends.
class InstanceLock final
{
public:
    InstanceLock();
    ~InstanceLock();
    InstanceLock(const InstanceLock &) = delete;
    InstanceLock &operator=(const InstanceLock &) = delete;

    /// Takes the lock of the file at `path` (its folder made when missing) unless another
    /// process holds it; taking another path lets go of the one held. True when held.
    bool tryLock(const QString &path);

    [[nodiscard]] bool isHeld() const;
    [[nodiscard]] QString path() const;

    void unlock();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// "tavrolo.instance.lock" in the application's settings folder of the user's configuration
/// folder, beside the preferences: one per home.
[[nodiscard]] QString defaultInstanceLockPath();

} // namespace tavrolo::platform
