/*
 * Rewrites a stored name as sentence-case text, trimming outer whitespace before underscores turn
 * into blanks.
 */
#include "common/display_words.h"

namespace tavrolo::common {

QString displayWords(const QString &stored)
{
    QString shown = stored.trimmed();
    shown.replace(u'_', u' ');
    if (shown.isEmpty())
        return shown;
    return shown.left(1).toUpper() + shown.mid(1).toLower();
}

} // namespace tavrolo::common
