#pragma once

#include <QByteArray>
#include <QString>

namespace tavrolo::settings::storage_transition {

/// Replaces the file with `bytes` through "<path>.tmp", keeping the old file as "<path>.bak"
/// until the new one is in place, so that either the old or the new file is there, never a
/// partial one. A ".bak" left alone by an interrupted write first takes the file's name again.
/// Throws std::runtime_error naming the path when a step fails.
void writeTextFileAtomically(const QString &path, const QByteArray &bytes);

/// Takes back the file's name for a ".bak" left without its file; drops a ".bak" beside a file.
void repairInterruptedWrite(const QString &path);

} // namespace tavrolo::settings::storage_transition
