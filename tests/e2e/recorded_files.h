#pragma once

#include <QDate>
#include <QString>

namespace tavrolo::e2e {

/// A copy of a recorded FIT file with every date-time moved by whole days so that it starts on
/// `day`, written to `target`; as if the ride had been recorded then. Empty when the file could
/// not be read or written.
[[nodiscard]] QString recordedFitMovedTo(const QString &fixture, QDate day, const QString &target);

} // namespace tavrolo::e2e
