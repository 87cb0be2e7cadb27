/*
 * Supplies the text logic behind the expression field, free of widgets: which names complete the
 * last word, where variables stand in a text, and which colour a variable gets. The catalogue is
 * built once and shared, and its set and longest length feed the span search. Highlighting and
 * whole-name deletion both rest on findVariableSpans, so what is deleted as a unit is what is
 * recognised as a variable.
 */
#include "screens/custom_metrics/ui/expression_suggestions.h"

#include "core/metric_query/queryable_metric_catalogue.h"
#include "ui_kit/kit/brightness.h"
#include "ui_kit/kit/theme_accessors.h"

namespace tavrolo::custom_metrics_ui {

namespace {

// The dot is not a word character, so a name such as sleep.sleepScore has word boundaries inside
// it as well as at its ends.
bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

void appendMatches(QStringList &out,
                   QSet<QString> &seen,
                   const QString &prefix,
                   const QStringList &catalogue,
                   const QStringList &customNames)
{
    for (const QStringList *names : {&catalogue, &customNames}) {
        for (const QString &name : *names) {
            // Completion ignores case while the span search does not, so a name typed in the wrong
            // case is offered but not coloured. An empty prefix matches every name; seen keeps a
            // name from being listed twice across both lists and both passes.
            if (name.startsWith(prefix, Qt::CaseInsensitive) && !seen.contains(name)) {
                seen.insert(name);
                out << name;
            }
        }
    }
}

/// Whether a whole-word match may start at `start` and end before `end`.
bool boundedAt(QStringView text, int start, int end)
{
    // Guards the reads of text[start] and text[end - 1] below; start must not be negative.
    if (start >= end || end > text.size())
        return false;
    const bool startsWord = isWordChar(text[start]);
    const bool endsWord = isWordChar(text[end - 1]);
    // A boundary lies between a word character and a non-word one, as in a regular expression.
    const bool before = start == 0 ? startsWord : startsWord != isWordChar(text[start - 1]);
    const bool after = end == text.size() ? endsWord : endsWord != isWordChar(text[end]);
    return before && after;
}

} // namespace

const ExpressionCatalogue &expressionCatalogue()
{
    // The static gives the set a fixed address for the whole run, which the highlighter's stored
    // pointer relies on.
    static const ExpressionCatalogue catalogue = [] {
        ExpressionCatalogue built;
        built.variables = metric_query::kAllQueryableVariables();
        for (const QString &variable : std::as_const(built.variables)) {
            built.set.insert(variable);
            built.longest = std::max(built.longest, int(variable.size()));
        }
        return built;
    }();
    return catalogue;
}

QStringList expressionSuggestions(const QString &text,
                                  const QStringList &catalogue,
                                  const QStringList &customNames)
{
    if (text.isEmpty())
        return catalogue;
    // Only a space separates words here: "2 * (sl" gives the prefix "(sl", while "a+sl" is taken
    // as one word.
    const qsizetype space = text.lastIndexOf(u' ');
    const QString prefix = space < 0 ? text : text.mid(space + 1);
    QString bare = prefix;
    bare.remove(u'(').remove(u')');
    QStringList out;
    QSet<QString> seen;
    appendMatches(out, seen, prefix, catalogue, customNames);
    // The second pass finds names behind a bracket: "(sl" matches through "sl". Matches of the
    // unstripped prefix stay first.
    if (bare != prefix)
        appendMatches(out, seen, bare, catalogue, customNames);
    return out;
}

ChosenSuggestion applyExpressionSuggestion(const QString &text, const QString &suggestion)
{
    // Splits at the same last space as expressionSuggestions, so the replaced part is the one that
    // was completed. For "2 + sl" the first 4 characters stay, and a 16-character name puts the
    // caret at 20.
    const qsizetype space = text.lastIndexOf(u' ');
    const QString result = space < 0 ? suggestion : text.left(space + 1) + suggestion;
    return {result, int(result.size())};
}

std::vector<VariableSpan>
findVariableSpans(QStringView text, const QSet<QString> &variables, int longestVariable)
{
    std::vector<VariableSpan> spans;
    const int size = int(text.size());
    int start = 0;
    while (start < size) {
        int found = 0;
        if (isWordChar(text[start]) && (start == 0 || !isWordChar(text[start - 1]))) {
            const int last = std::min(size, start + longestVariable);
            // Tries the longest candidate first, so a variable that begins with another variable's
            // full name wins over the shorter one.
            for (int end = last; end > start; --end) {
                if (boundedAt(text, start, end)
                    && variables.contains(text.mid(start, end - start).toString())) {
                    found = end - start;
                    break;
                }
            }
        }
        if (found > 0) {
            spans.push_back({start, found});
            // Jumps past the match, so spans never overlap and come out in ascending order.
            start += found;
        } else {
            ++start;
        }
    }
    return spans;
}

// Searches the whole text, so a word character right after the caret prevents a match there. A
// length of 0 means no variable ends at the position.
VariableSpan variableEndingAt(QStringView text,
                              int position,
                              const QSet<QString> &variables,
                              int longestVariable)
{
    if (position <= 0 || position > text.size())
        return {};
    // Only a variable the highlight shows counts: the spans of the text up to the caret.
    for (const VariableSpan &span : findVariableSpans(text, variables, longestVariable)) {
        if (span.start + span.length == position)
            return span;
        if (span.start >= position)
            break;
    }
    return {};
}

// The prefixes include the dot and are case sensitive. An unlisted domain yields an invalid
// colour, which callers must test for.
QColor variableHighlightColor(QStringView variable, bool dark)
{
    if (variable.startsWith(u"sleep."))
        return QColor(0x00, 0xBC, 0xD4);
    if (variable.startsWith(u"activity."))
        // Yellow on white is unreadable: the light theme takes a deeper amber.
        return dark ? QColor(0xFF, 0xFF, 0x00) : QColor(0xB2, 0x8F, 0x00);
    if (variable.startsWith(u"training."))
        return kit::getRed(dark ? kit::Brightness::Dark : kit::Brightness::Light);
    return {};
}

} // namespace tavrolo::custom_metrics_ui
