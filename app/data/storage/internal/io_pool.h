#pragma once

class QThreadPool;

namespace tavrolo::storage::internal {

/// The storage's own threads for blocking file-system calls.
[[nodiscard]] QThreadPool &ioThreadPool();

} // namespace tavrolo::storage::internal
