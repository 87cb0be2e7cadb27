/*
 * Splits source text in one pass over its lines, tracking the half-open range [first, end) of
 * directives and the blanks and comments that follow them, and stops at the first line of code.
 */
#include "interpreter/leading_directives.h"

#include <QRegularExpression>
#include <QStringList>

namespace tavrolo::interpreter {
namespace {

bool isDirectiveLine(const QString &line)
{
    static const QRegularExpression directive(
        QStringLiteral("^\\s*(import|library|part|export)\\s"));
    return directive.match(line).hasMatch();
}

bool isBlankOrComment(const QString &line)
{
    const QString trimmed = line.trimmed();
    return trimmed.isEmpty() || trimmed.startsWith(QStringLiteral("//"));
}

} // namespace

LeadingDirectives splitLeadingDirectives(const QString &code)
{
    const QStringList lines = code.split(u'\n');
    qsizetype first = -1;
    qsizetype end = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (isBlankOrComment(lines[i])) {
            // Before the first directive a blank or comment stays with the code; after it,
            // it goes along with the directives.
            if (first >= 0)
                end = i + 1;
            continue;
        }
        if (!isDirectiveLine(lines[i]))
            break;
        if (first < 0)
            first = i;
        end = i + 1;
    }
    if (first < 0)
        return {QString(), code};
    // For the lines "// a", "import 'b';", "" and "main() {}" the scan ends with first 1 and end
    // 3, so indices 1 and 2 become the directives and 0 and 3 the rest.
    return {lines.mid(first, end - first).join(u'\n') + u'\n',
            (lines.mid(0, first) + lines.mid(end)).join(u'\n')};
}

} // namespace tavrolo::interpreter
