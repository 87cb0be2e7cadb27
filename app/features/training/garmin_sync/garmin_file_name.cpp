/*
 * Turns a backend file name into its download path, refusing names that could not stand as one
 * path segment.
 */
#include "features/training/garmin_sync/garmin_file_name.h"

#include <QUrl>

#include <algorithm>

namespace tavrolo::garmin_sync {

std::optional<QString> garminDataFilePath(const QString &fileName)
{
    const bool hasControl = std::any_of(fileName.begin(), fileName.end(), [](QChar character) {
        return character.category() == QChar::Other_Control;
    });
    if (fileName.isEmpty() || hasControl || fileName.contains(u'/') || fileName.contains(u'\\')
        || fileName.contains(u".."))
        return std::nullopt;
    // The encoded name is plain ASCII, so fromLatin1 loses nothing: "a b.fit" becomes "a%20b.fit".
    return u"/api/garmin/data/" + QString::fromLatin1(QUrl::toPercentEncoding(fileName));
}

} // namespace tavrolo::garmin_sync
