/*
 * Decides from the field's text alone which kind of suggestion fits, and filters the lists that
 * are offered. The functions keep no state, so the same input gives the same result.
 */
#include "screens/common_components/filter_editor/filter_suggestions.h"

#include "screens/common_components/filter_editor/filter_text_syntax.h"

#include <QSet>

namespace tavrolo::filter_editor {

// "training.type" asks for names, "training.type " for operators, and "training.type = ru" for the
// values of "training.type". "x >= 5" splits into three parts and asks for nothing.
SuggestionRequest suggestionRequestFor(const QString &text)
{
    using Kind = SuggestionRequest::Kind;
    if (!containsFilterOperator(text)) {
        // The empty test comes first because back() needs at least one character; an empty text
        // asks for names.
        const bool afterField = !text.isEmpty() && text.back().isSpace();
        return {.kind = afterField ? Kind::Operators : Kind::MetricNames, .metric = {}};
    }
    const QStringList parts = splitAtFilterOperators(text);
    if (parts.size() != 2)
        return {.kind = Kind::Nothing, .metric = {}};
    return {.kind = Kind::Values, .metric = parts.front().trimmed()};
}

QStringList matchingVariableNames(const QString &text, const QStringList &variables)
{
    // The text is not trimmed and may match anywhere in a name: "dist" finds "training.distance".
    // An empty text matches every variable.
    const QString wanted = text.toLower();
    QStringList matches;
    for (const QString &variable : variables) {
        if (variable.toLower().contains(wanted))
            matches << variable;
    }
    return withoutDuplicates(matches);
}

QStringList withoutDuplicates(const QStringList &texts)
{
    QStringList unique;
    // The set answers whether a text was seen, the list keeps the order: b, a, b gives b, a.
    QSet<QString> seen;
    for (const QString &text : texts) {
        if (!seen.contains(text)) {
            seen.insert(text);
            unique << text;
        }
    }
    return unique;
}

QStringList shownSuggestions(const QStringList &suggestions)
{
    QStringList shown;
    for (const QString &suggestion : suggestions) {
        if (suggestion != QLatin1String("null"))
            shown << suggestion;
    }
    return shown;
}

} // namespace tavrolo::filter_editor
