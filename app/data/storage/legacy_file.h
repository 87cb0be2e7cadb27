#pragma once

#include <QByteArray>
#include <QString>
#include <qcoro/qcorotask.h>

// The legacy JSON file of a store, as its one-time import finds and reads it.
namespace tavrolo::storage {

/// The legacy file or folder `name` in `folder`; empty without a folder, which leaves nothing to
/// import.
[[nodiscard]] QString legacyPathIn(const QString &folder, const QString &name);

/// Whether the legacy file exists and holds more than white space; an empty path holds
/// nothing. Throws std::runtime_error when the file cannot be checked or read.
QCoro::Task<bool> legacyFileHasData(QString path);

/// The bytes of the legacy file; throws std::runtime_error when it cannot be read.
QCoro::Task<QByteArray> readLegacyFile(QString path);

} // namespace tavrolo::storage
