/*
 * Words a map-reading failure and extends its path outward, one enclosing key at a time.
 */
#include "features/training/model/map_read_failure.h"

namespace tavrolo::training {

QString MapReadFailure::message() const
{
    return QStringLiteral("Type failure at ") + (path.isEmpty() ? QStringLiteral("<root>") : path)
           + QStringLiteral(": expected ") + expected;
}

MapReadFailure MapReadFailure::under(const QString &parent) const
{
    if (path.isEmpty()) {
        return {parent, expected};
    }
    // An index attaches without a dot: "[2].id" under "laps" becomes "laps[2].id".
    const QString separator = path.startsWith(u'[') ? QString() : QStringLiteral(".");
    return {parent + separator + path, expected};
}

} // namespace tavrolo::training
