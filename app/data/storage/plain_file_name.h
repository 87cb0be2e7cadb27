#pragma once

#include <QChar>
#include <QString>

namespace tavrolo::storage {

/// A bare file name, safe to join to a folder: not empty, no folder part, nothing that walks up.
[[nodiscard]] inline bool isPlainFileName(const QString &name)
{
    return !name.isEmpty() && name != u"." && name != u".." && !name.contains(u'/')
           && !name.contains(u'\\') && !name.contains(QChar(0));
}

} // namespace tavrolo::storage
