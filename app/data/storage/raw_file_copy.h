#pragma once

#include "data/storage/file_system_error.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <qcoro/qcorotask.h>

namespace tavrolo::storage {

/// The sub-folder of a raw copy for a day: "yyyy-MM-dd".
[[nodiscard]] QString rawCopySubFolder(QDate day);

/// Keeps the received bytes unchanged as "files/<subFolder>/<fileName>" in the application
/// folder, replacing an earlier copy of the same name atomically; completes with the file's
/// path. A name that is not a plain file name ("", ".", "..", separators, NUL) is refused, and
/// the file must stay inside its sub-folder.
[[nodiscard]] QCoro::Task<FileResult<QString>>
saveTavroloFile(QString fileName, QByteArray bytes, QString subFolder);

/// The same, on the calling thread, in the given application folder.
[[nodiscard]] FileResult<QString> saveTavroloFileIn(const QString &appDirectory,
                                                    const QString &fileName,
                                                    const QByteArray &bytes,
                                                    const QString &subFolder);

} // namespace tavrolo::storage
