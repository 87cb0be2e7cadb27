/*
 * Two independent string helpers: a single-pass scanner that drops comments from JSON-like text,
 * and a filter that takes the time of day out of a date-time pattern.
 */
#include "features/agent_chat/chat_text_utils.h"

#include <QRegularExpression>

namespace tavrolo::agent_chat {

QString stripJsonComments(const QString &text)
{
    QString out;
    out.reserve(text.size());
    const qsizetype size = text.size();
    qsizetype i = 0;
    while (i < size) {
        const QChar c = text.at(i);
        const QChar next = i + 1 < size ? text.at(i + 1) : QChar();
        if (c == u'/' && next == u'/') {
            const qsizetype lineEnd = text.indexOf(u'\n', i + 2);
            // A line comment that ends the text has no line feed to keep, so the output simply
            // stops before it.
            if (lineEnd < 0)
                break;
            out += u'\n';
            i = lineEnd + 1;
        } else if (c == u'/' && next == u'*') {
            const qsizetype close = text.indexOf(QStringLiteral("*/"), i + 2);
            const qsizetype end = close < 0 ? size : close;
            // An unclosed block comment runs to the end of the text, and its line feeds are still
            // kept.
            for (qsizetype j = i + 2; j < end; ++j) {
                if (text.at(j) == u'\n')
                    out += u'\n';
            }
            i = close < 0 ? size : close + 2;
        } else if (c == u'"') {
            out += c;
            ++i;
            while (i < size) {
                const QChar s = text.at(i);
                out += s;
                ++i;
                // The character after a backslash is copied unseen, so an escaped quote does not
                // end the string.
                if (s == u'\\' && i < size) {
                    out += text.at(i);
                    ++i;
                } else if (s == u'"') {
                    break;
                }
            }
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

QString chatDateOnlyFormat(const QString &pattern)
{
    static const QRegularExpression twoDigitHour(QStringLiteral("\\s*HH:mm"));
    static const QRegularExpression oneDigitHour(QStringLiteral("\\s*H:mm"));
    QString result = pattern;
    // The two-digit form must go first: removing H:mm from "dd.MM HH:mm" would match from the
    // second H and leave "dd.MM H".
    result.remove(twoDigitHour);
    result.remove(oneDigitHour);
    return result.trimmed();
}

} // namespace tavrolo::agent_chat
