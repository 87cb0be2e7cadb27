/*
 * Adds the preview prefix to a widget id and takes it off again; an id without it comes back
 * unchanged.
 */
#include "screens/home/widget_add/preview_tag.h"

namespace tavrolo::home_widget_add {

QString previewControllerTag(const QString &id)
{
    return QString::fromLatin1(previewTagPrefix) + id;
}

QString withoutPreviewPrefix(const QString &id)
{
    const QString prefix = QString::fromLatin1(previewTagPrefix);
    return id.startsWith(prefix) ? id.mid(prefix.size()) : id;
}

} // namespace tavrolo::home_widget_add
