#pragma once

#include <QColor>
#include <QSet>
#include <QString>
#include <QStringList>

#include <vector>

namespace tavrolo::custom_metrics_ui {

/// The catalogue of queryable variables in its order, as a set, and its longest name.
struct ExpressionCatalogue
{
    QStringList variables;
    QSet<QString> set;
    int longest = 0;
};

/// Built once from the metric query catalogue.
[[nodiscard]] const ExpressionCatalogue &expressionCatalogue();

/// The names offered while an expression is typed: with an empty text every catalogue variable;
/// otherwise the catalogue variables and then the custom names that start (in any case) with the
/// text's last word, followed by those that start with that word without its brackets, each
/// name once.
[[nodiscard]] QStringList expressionSuggestions(const QString &text,
                                                const QStringList &catalogue,
                                                const QStringList &customNames);

struct ChosenSuggestion
{
    QString text;
    int caret = 0;
};

/// The text after a pick: the last word (after the last space) becomes the suggestion, the
/// caret at the end.
[[nodiscard]] ChosenSuggestion applyExpressionSuggestion(const QString &text,
                                                         const QString &suggestion);

/// A variable found in a text, standing as a whole word.
struct VariableSpan
{
    int start = 0;
    int length = 0;

    bool operator==(const VariableSpan &) const = default;
};

/// The known variables of the text, each with a word boundary before and after it (a letter,
/// digit or "_" on neither side), case sensitive, left to right; the longest at a place wins.
[[nodiscard]] std::vector<VariableSpan>
findVariableSpans(QStringView text, const QSet<QString> &variables, int longestVariable);

/// The variable that ends right at `position` as a whole word, for a Backspace that removes it
/// whole; none (length 0) otherwise.
[[nodiscard]] VariableSpan variableEndingAt(QStringView text,
                                            int position,
                                            const QSet<QString> &variables,
                                            int longestVariable);

/// The highlight of a variable: cyan for sleep, yellow for activity, the theme's red for
/// training; none (invalid) for the rest.
[[nodiscard]] QColor variableHighlightColor(QStringView variable, bool dark);

} // namespace tavrolo::custom_metrics_ui
