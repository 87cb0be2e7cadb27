/*
 * Derives the account block's texts and font size from plain values, without state or widgets.
 */
#include "screens/common_components/display_blocks/account_texts.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace tavrolo::display_blocks {

QString userInitials(const QString &displayName, const QString &email)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = displayName.split(blanks, Qt::SkipEmptyParts);
    // Further words are ignored: "anna maria berg" gives "AM". A name of blanks only has no words
    // and falls through to the email.
    if (words.size() >= 2)
        return (words[0].left(1) + words[1].left(1)).toUpper();
    if (words.size() == 1)
        return words[0].left(1).toUpper();
    if (!email.isEmpty())
        return email.left(1).toUpper();
    return QStringLiteral("?");
}

QString accountTitle(const QString &displayName, const QString &email)
{
    return displayName.isEmpty() ? email : displayName;
}

double avatarInitialsFontSize(double size)
{
    // A size of 58 gives 22.04, while 20 would give 7.6 and is raised to 14.
    return std::clamp(size * 0.38, 14.0, 28.0);
}

} // namespace tavrolo::display_blocks
